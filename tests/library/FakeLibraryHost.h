/*
 * Stands in for the neighbours of the library window: each call is recorded in a public field, and
 * the frame questions get fixed answers. The library and player states are owned here and handed
 * out by reference, so a test can set them before a call and read them after it. PlaySong records
 * the player's CurrentSongFile at that moment. ShowSongScreen records the flag last passed to
 * setLyricRelayout, so those lists show the order of the calls.
 */
#pragma once

#include "library/LibraryDialogs.h"
#include "library/NeighbourSeams.h"

#include <QList>
#include <QMap>

// Records what the library window asks of its neighbours.
class FakeLibraryHost : public LibraryHost {
public:
    LibraryState &library() override { return libraryState; }
    PlayerState &player() override { return playerState; }

    void setStatusPanel(int panel, const QString &text) override { panels[panel] = text; }
    void setDatabaseMenuEnabled(int index, bool enabled) override { databaseMenu[index] = enabled; }
    // Sets both maps; setSongPopupItemEnabled below changes only the enabled state and leaves
    // visibility as it was.
    void setSongPopupItem(int index, bool visible, bool enabled) override
    {
        popupVisible[index] = visible;
        popupEnabled[index] = enabled;
    }
    void setSongPopupItemEnabled(int index, bool enabled) override
    {
        popupEnabled[index] = enabled;
    }
    // Only the default item is kept; the position is dropped.
    void showSongPopup(const QPoint &, int defaultItem) override { popupDefaults << defaultItem; }
    void mnupData_Click(int index) override { popupActions << index; }
    // Records the code and leaves the referenced value unchanged.
    void ExecuteShortcut(int &code) override { shortcuts << code; }
    bool frameMaximized() const override { return maximized; }
    bool frameMinimized() const override { return false; }
    int frameHeightPx() const override { return 4; }
    int borderHeightPx() const override { return 1; }
    bool bookingFromCommandLine() const override { return false; }
    bool karaokeEnlarged() const override { return false; }
    void setLyricRelayout(bool on) override { lyricRelayout = on; }

    void PlaySong() override { played << playerState.CurrentSongFile; }
    void setPlayerErrorLabel(const QString &text) override { lblErrore = text; }
    void ShowSongScreen() override { songScreens << lyricRelayout; }
    bool hasDbTool(DbTool) const override { return false; }
    void showDbTool(DbTool tool) override { toolsShown << tool; }

    LibraryState libraryState;
    PlayerState playerState;
    QMap<int, QString> panels;
    QMap<int, bool> databaseMenu;
    QMap<int, bool> popupVisible, popupEnabled;
    QList<int> popupDefaults, popupActions, shortcuts;
    QStringList played;
    QString lblErrore;
    // Starts true, so frameMaximized answers true until a test changes it.
    bool maximized = true;
    bool lyricRelayout = false;
    QList<bool> songScreens; // the LyricRelayout flag at each redraw of the idle screen
    QList<DbTool> toolsShown;
};

// Answers the file and choice dialogs.
class FakeLibraryDialogs : public LibraryDialogs {
public:
    QString openFile(const FileRequest &r) override
    {
        requests << r;
        return openAnswer;
    }
    QString saveFile(const FileRequest &r) override
    {
        requests << r;
        return saveAnswer;
    }
    std::optional<SortChoice> chooseSortColumn(const QString &prompt, const QString &,
                                               const QStringList &columns) override
    {
        sortPrompt = prompt;
        sortColumns = columns;
        return sortAnswer;
    }

    QString openAnswer, saveAnswer;
    std::optional<SortChoice> sortAnswer;
    QList<FileRequest> requests;
    QString sortPrompt;
    QStringList sortColumns;
};
