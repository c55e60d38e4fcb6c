#pragma once

#include <QDialog>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class SongTableModel;

// Stores the mixer's master level, key transposition and tempo into a song row of the grid:
// one line per value with the row's old value and the new one, ticked when the mixer is off
// its neutral setting; OK writes the ticked values in one update.
class frmSaveParam : public QDialog {
    Q_OBJECT
public:
    struct MixerValues {
        int master = 100; // the first master slider, 0..127, neutral 100
        int trans = 0;
        int tempo = 0;
    };

    frmSaveParam(SongTableModel &model, int row, MixerValues mixer, QWidget *parent = nullptr);

    void CaricaCaptionEMenu();
    void Form_Load();
    // Stores and closes; a refused update shows its error and leaves the dialog open.
    void cmdOK_Click();
    // Writes the ticked values into the row; false when the database refused them.
    bool AggiornaDB();

    QPlainTextEdit *txtSong = nullptr;
    QListWidget *lstParam = nullptr;
    QLabel *lblWarning = nullptr;
    QLabel *Label1 = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdAnnulla = nullptr;

private:
    void fitListToLines();

    SongTableModel &m_model;
    int m_row;
    MixerValues m_mixer;
};
