#pragma once

// TEMPORARY: what the library window needs of its neighbours until the main window's
// neighbour interfaces land in core; replaced by them then.

#include <QPoint>
#include <QString>

#include <array>

// Program-wide library state.
struct LibraryState {
    int QueueCount = 0;
    QString CurrentFolder;
    QString DatabaseName; // the open song database, empty when none
    QString CurrentSQL;   // the grid's record source
    QString SortOrder;    // "[name]" or "[name] desc", "" when unsorted
    // The current song's stored parameters.
    int SongTranspose = 0;
    int SongTempo = 0;
    int SongVolume = 0;
    int SongMelodyCh = 0;
    QString SongMutedChannels;
};

struct PlayerState {
    QString CurrentSongFile;
    QString CurrentSongTitle;
};

inline constexpr std::array<const char *, 16> FileTypeExtensions = {
    "",    "MID", "KAR", "RMI", "MP3", "WAV", "WMA", "AU",
    "SND", "WMV", "MPG", "MPE", "ASF", "AVI", "CDA", "ZIP"};

// The library window's upward calls.
class LibraryHost {
public:
    enum class DbTool { Import, Select, Report };

    virtual ~LibraryHost() = default;

    virtual LibraryState &library() = 0;
    virtual PlayerState &player() = 0;

    // Main window.
    virtual void setStatusPanel(int panel, const QString &text) = 0;
    virtual void setDatabaseMenuEnabled(int index, bool enabled) = 0;
    virtual void setSongPopupItem(int index, bool visible, bool enabled) = 0;
    virtual void setSongPopupItemEnabled(int index, bool enabled) = 0;
    virtual void showSongPopup(const QPoint &globalPos, int defaultItem) = 0;
    virtual void mnupData_Click(int index) = 0;
    virtual void ExecuteShortcut(int &code) = 0;
    virtual bool frameMaximized() const = 0;
    virtual bool frameMinimized() const = 0;
    virtual int frameHeightPx() const = 0;
    virtual int borderHeightPx() const = 0;
    virtual bool bookingFromCommandLine() const = 0;
    virtual bool karaokeEnlarged() const = 0;
    virtual void setLyricRelayout(bool on) = 0;

    // Player.
    virtual void PlaySong() = 0;
    virtual void setPlayerErrorLabel(const QString &text) = 0;

    // Lyrics.
    virtual void ShowSongScreen() = 0;

    // Database tools.
    virtual bool hasDbTool(DbTool tool) const = 0;
    virtual void showDbTool(DbTool tool) = 0;
};
