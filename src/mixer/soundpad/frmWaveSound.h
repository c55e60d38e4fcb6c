#pragma once

#include <QDialog>

class QLabel;
class QListWidget;
class QListWidgetItem;

// The sound-effects pad: the wave files of the program folder's WAV folder, read anew at
// every opening. Enter or a double click plays the chosen file over the music and closes the
// pad; Esc closes it without sound. Shown modally.
class frmWaveSound : public QDialog {
    Q_OBJECT
public:
    explicit frmWaveSound(QWidget *parent = nullptr);

    // The program folder's "WAV/".
    static QString folder();

    QListWidget *filWave() const { return m_filWave; }
    QLabel *Label1() const { return m_label1; }
    QLabel *lblLeg() const { return m_lblLeg; }

    // Plays the selected file and closes the pad.
    void SoundWave();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void CaricaCaptionEMenu();
    void fillList();

    QListWidget *m_filWave;
    QLabel *m_label1;
    QLabel *m_lblLeg;
};
