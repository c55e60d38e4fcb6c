#pragma once

#include "lyrics/window/SongInfoText.h"

#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QPrinter;

// The song information window: the song file's information lines, its chords, and the whole
// lyrics with the word-box lines. It fills itself at every activation; a double click copies
// the lyrics and "Print Lyrics" prints them on the default printer.
class frmMidiInfo : public QWidget {
public:
    struct Sources {
        // The song as the window shows it now; read at every fill.
        std::function<SongInfoText::Source()> song;
        // The song's file, the printed heading when the song has no title.
        std::function<QString()> songFile;
        QString lyricsFont;
    };
    // The printer to print on; null when none is set up.
    using PrinterProvider = std::function<std::unique_ptr<QPrinter>()>;

    explicit frmMidiInfo(Sources sources);
    ~frmMidiInfo() override;

    void FillSongInfo();
    void cmdPrint_Click();
    // Sets the closing flag and closes; the window is deleted once a running fill returns.
    void closeWindow();
    bool filling() const { return m_filling; }

    void setPrinterProvider(PrinterProvider provider) { m_printer = std::move(provider); }
    // The message of the last print that failed; empty after a good one.
    QString printProblem() const { return m_printProblem; }

    QPushButton *cmdPrint = nullptr;
    QPlainTextEdit *txtChords = nullptr;
    QPlainTextEdit *txtLyrics = nullptr;
    QPlainTextEdit *txtInfo = nullptr;
    QLabel *lblLyric = nullptr;
    QLabel *lblChord = nullptr;
    QLabel *lblInfo = nullptr;

    // Lyrics text as filled, lines joined by CR LF (what the clipboard receives).
    QString lyricsText() const { return m_text.lyrics(); }

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void CaricaCaptionEMenu();
    void applyLyricsFont();
    void reportPrintProblem(const QString &text);

    Sources m_sources;
    PrinterProvider m_printer;
    SongInfoText m_text;
    QString m_printProblem;
    bool m_closing = false;
    bool m_filling = false;
    bool m_deleteAfterFill = false;
    bool m_placed = false;
};
