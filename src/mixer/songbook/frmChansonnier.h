#pragma once

#include "mixer/songbook/PagePrimitives.h"

#include <QDialog>
#include <QImage>
#include <QPageLayout>

#include <array>
#include <functional>

class PrinterList;
class QPagedPaintDevice;
class QPaintDevice;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTimer;
class SongBookEvents;

// The song book window: a preview of the first page at the chosen printer's printable size,
// the layout options, character size, printer and quality, and the command that prints the
// whole book. The options start from their defaults every time the window opens.
class frmChansonnier : public QDialog {
public:
    struct Services {
        PrinterList &printers;
        // The file for the "PDF file" entry; empty when the user chose none.
        std::function<QString()> choosePdfPath;
    };
    struct Song {
        SongBookEvents &events;
        qint32 chordTime = 0;
        QString title;
        QString fontName;
    };

    frmChansonnier(Services services, Song song, QWidget *parent = nullptr);

    void Form_Load();
    void Timer1_Timer();
    void cmbPrinters_Click();
    void CalcolaBarre();
    void cmdPrint_Click();
    void vsQuality_Change();
    void optChar_Click(int index);
    // Lays out page 1 again on the preview.
    void redraw();

    const QImage &preview() const { return m_preview; }
    const SongBookOptions &options() const { return m_options; }
    // The tiled page background; none by default.
    QImage picKar;

    QWidget *frmPic = nullptr;
    QLabel *picChans = nullptr;
    QScrollBar *vPic = nullptr;
    QScrollBar *hPic = nullptr;
    QCheckBox *chkColor = nullptr;
    QCheckBox *chkTwoCol = nullptr;
    QCheckBox *chkLowcase = nullptr;
    QCheckBox *chkSkipTitle = nullptr;
    QCheckBox *chkLyrBold = nullptr;
    QGroupBox *frmChar = nullptr;
    std::array<QRadioButton *, 5> optChar{};
    QComboBox *cmbPrinters = nullptr;
    QScrollBar *vsQuality = nullptr;
    QLabel *lblQuality = nullptr;
    QPushButton *cmdPrint = nullptr;
    QPushButton *cmdAnnulla = nullptr;
    QTimer *Timer1 = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void CaricaCaptionEMenu();
    void CaricaStampanti();
    void optionChanged(bool &option, bool value, bool redrawNow);
    QPageLayout selectedLayout() const;
    bool pdfEntrySelected() const;
    bool printOn(QPaintDevice &device, QPagedPaintDevice &paged);
    void layout(PagePrimitives &pages);
    QSize frameRoom();
    void fitToFrame();

    QGridLayout *m_pageBox = nullptr;
    Services m_services;
    Song m_song;
    SongBookOptions m_options;
    QImage m_preview;
    bool m_fillingControls = false;
};

class SongBookCollector;

// The song book window over a finished collection, shown modally: on the system's printers, or
// on the printers given.
void ShowSongBookWindow(SongBookCollector &collector);
void ShowSongBookWindow(SongBookCollector &collector, frmChansonnier::Services services);
