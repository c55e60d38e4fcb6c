#pragma once

#include <QString>
#include <QStringList>

#include <array>

// Window metrics noted by the main window on every accepted resize, in pixels.
struct WindowMetrics {
    long CaptionHeight = 0; // title bar of a child window
    long BorderHeight = 0;
    long MenuHeight = 0;
    long FrameHeight = 0; // sizing frame, vertical
    long FrameWidth = 0;  // sizing frame, horizontal

    // CaptionHeight + 4 x BorderHeight + 2 x FrameHeight + MenuHeight, in pixels.
    long frameAllowance() const
    {
        return CaptionHeight + 4 * BorderHeight + 2 * FrameHeight + MenuHeight;
    }
    bool operator==(const WindowMetrics &) const = default;
};

// Program-wide values of the application core that start-up sets and other parts read.
struct CoreState {
    bool ProgramClosing = false;         // the main window is closing; never reset
    bool BookingFromCommandLine = false; // start-up phases: no beeps, no arranging
    long OptionsCaller = 0;              // the window that opened the options dialog (2 mixer)
    WindowMetrics metrics;

    // Note names: English in the first two characters, then the Italian name.
    std::array<QString, 12> NoteNamesSharp;
    std::array<QString, 12> NoteNamesFlat;
    QStringList ProgramNames = QStringList(128); // General MIDI names from programs.txt
    QStringList DrumNames = QStringList(1);      // trimmed non-blank lines of Drums.txt

    QString ServiceFolder; // AppFolder/Service: play lists, desktops, recordings
    QString WebLanguageCode;
    QString ProductsPage;
    QString MailingListPage;
    QString ZipProgramPath;

    // The files selected in the library's file list, gathered by CollectSelectedSongs: each
    // full path followed by a NUL, and one more NUL at the end.
    QString SelectedSongList;
    long SelectedSongCount = 0;
    bool SelectionIsCut = false; // gathered to be moved rather than copied

    // Shortcut keys and presentation mode.
    bool ShortcutInProgress = false; // the dispatcher runs a command
    bool DrumsBassSolo = false;      // drums-and-bass solo is on; the mixer's solo button reads it
    bool PresentationMode = false;   // the self-running show is on
};

// The program's one instance.
CoreState &coreState();
