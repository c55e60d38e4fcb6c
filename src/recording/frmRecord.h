#pragma once

#include "core/neighbours/WidgetWindow.h"
#include "recording/Recorder.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QLabel;
class QPushButton;

// The recording window below the mixer: the view of a Recorder. It shows the recorder's boxes,
// buttons, status line and settings text, carries the capture window's preview, and hands the
// host's ticks, clicks and keys to the recorder.
class frmRecord : public QWidget {
public:
    explicit frmRecord(Recorder &recorder, QWidget *parent = nullptr);
    ~frmRecord() override;

    Recorder &recorder() { return m_recorder; }
    // The sub-window inside the main frame, as the arrangement places it.
    ChildWindow &childWindow() { return m_child; }

    QCheckBox *chkAudio, *chkVideo, *chkPreview, *chkKarView, *chkSync;
    QPushButton *cmdRec, *cmdStop, *cmdSave, *cmdPhoto, *cmdOptions;
    QLabel *lblStatus, *lblNote;

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // The capture drivers are counted when the host first sees the window.
    void showEvent(QShowEvent *event) override;

private:
    using Control = Recorder::Control;

    void connectRecorder();
    // Puts the window into the main frame (once) and registers it for the arrangement.
    void loadWindow();
    // The captions in the current language.
    void loadCaptions();
    void showControl(Control control);
    void showStatus();
    // The capture window inside this window, below the controls with the preview, out of
    // sight without it.
    void placeCaptureWindow(VidCap &device);
    void showPreview(bool shown);
    void showBusyCursor(bool busy);
    // The rows of boxes and buttons across the window's width, and the labels below them.
    void layoutControls();
    // The controls below the boxes, row by row, for the window's width.
    QList<QList<QWidget *>> buttonRows() const;
    void setWindowHeight(int pixels);
    // Gives the window the height its rows and status need, and lays it out.
    void fitHeight();
    // The status line's height, enough for all of its text; the window's height with it; the
    // capture window's top, below the window's foot without the preview.
    int statusHeight() const;
    int windowHeight() const;
    int controlsBottom() const;
    int previewStatusTop() const;
    int captureTop() const;

    Recorder &m_recorder;
    std::array<QWidget *, Recorder::ControlCount> m_controls; // in the order of Control
    bool m_busyCursor = false;
    WidgetWindow m_child;
};
