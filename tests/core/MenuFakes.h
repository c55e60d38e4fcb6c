/*
 * Builds the recording neighbours for the menu tests. MenuFakes first makes a FakeNeighbours,
 * whose CallLog both MenuLibrary and MenuMixer write into, then points neighbours() at those two
 * in place of the plain fakes. Every overridden call adds its name and arguments to that one log,
 * so calls() gives a single ordered list across library and mixer. The folder-tree calls go
 * through a helper that can be made to throw after logging.
 */
#pragma once

// A library and a mixer that write every popup and menu call into the fakes' log, and a
// file list whose items can be selected together.

#include "support/FakeNeighbours.h"

#include <QHash>
#include <QSet>

#include <stdexcept>

class MenuLibrary : public FakeLibrary {
public:
    explicit MenuLibrary(CallLog &log) : FakeLibrary(log), m_log(log) {}

    QHash<int, QString> columns; // grid texts of the current row by column
    QSet<int> selected;          // selected list items (1-based)
    QString recordSource;
    bool throwing = false; // the tree's members fail with an exception

    QString grdDataGridText(int column) const override { return columns.value(column); }
    bool ListView1Selected(int item) const override { return selected.contains(item); }
    // The lowest selected item number, or 0 when none is selected.
    int ListView1SelectedItem() const override
    {
        return selected.isEmpty() ? 0 : *std::min_element(selected.begin(), selected.end());
    }

    void picFiles_Refresh() override { m_log.add("picFiles_Refresh"); }
    void ListView1_DblClick() override { m_log.add("ListView1_DblClick"); }
    void ListView1_StartLabelEdit() override { m_log.add("ListView1_StartLabelEdit"); }
    void tvwDirTree_StartLabelEdit() override { tree("tvwDirTree_StartLabelEdit"); }
    void Data1_Refresh() override { m_log.add("Data1_Refresh"); }
    QString Data1RecordSource() const override { return recordSource; }
    void FindInColumn(const QString &text) override { m_log.add("FindInColumn(" + text + ")"); }
    long FindInFolder(const QString &folder) override
    {
        m_log.add("FindInFolder(" + folder + ")");
        return 0;
    }
    void FindNext() override { m_log.add("FindNext"); }
    void CopyOrMoveFilesTo(const QString &path, const QString &name, bool move) override
    {
        m_log.add(QStringLiteral("CopyOrMoveFilesTo(%1,%2,%3)").arg(path, name).arg(move));
    }
    // The paths arrive separated by NUL characters; they are shown as | so the log entry compares
    // as a plain string.
    void DeleteSongs(const QString &paths, bool fromDatabase) override
    {
        QString shown = paths;
        shown.replace(QChar(0), u'|');
        m_log.add(QStringLiteral("DeleteSongs(%1,%2)").arg(shown).arg(fromDatabase));
    }
    void AddFilesToDB() override { m_log.add("AddFilesToDB"); }
    void FillFileList() override { m_log.add("FillFileList"); }
    void ReloadTreeView(const QString &folder) override { tree("ReloadTreeView(" + folder + ")"); }
    void NewFolder() override { tree("NewFolder"); }
    void DeleteFolder() override { tree("DeleteFolder"); }
    void cmdRefresh_Click() override { m_log.add("cmdRefresh_Click"); }
    void DB_New() override { m_log.add("DB_New"); }
    void DB_Open() override { m_log.add("DB_Open"); }
    void DB_Close() override { m_log.add("DB_Close"); }
    void CompactDatabaseFile() override { m_log.add("CompactDatabaseFile"); }
    void SetGridColumnWidths() override { m_log.add("SetGridColumnWidths"); }
    void PrintSelectedSongs(const QString &database, const QString &source, int mode) override
    {
        m_log.add(QStringLiteral("PrintSelectedSongs(%1,%2,%3)").arg(database, source).arg(mode));
    }

private:
    // Logs first and throws only afterwards, so a failing call still appears in the log.
    void tree(const QString &call)
    {
        m_log.add(call);
        if (throwing)
            throw std::runtime_error("folder gone");
    }
    CallLog &m_log;
};

class MenuMixer : public FakeMixer {
public:
    explicit MenuMixer(CallLog &log) : FakeMixer(log), m_log(log) {}
    void SetProgram(int program) override
    {
        m_log.add(QStringLiteral("SetProgram(%1)").arg(program));
    }
    void showBankDialog() override { m_log.add("showBankDialog"); }

private:
    CallLog &m_log;
};

// The fakes with the recording library and mixer in place.
struct MenuFakes {
    // fakes is declared first, so its log exists before library and mixer take references to it.
    FakeNeighbours fakes;
    MenuLibrary library{fakes.log};
    MenuMixer mixer{fakes.log};
    MenuFakes()
    {
        // The handlers under test reach library and mixer through neighbours(), so these two
        // recorders replace the plain fakes there.
        neighbours().library = &library;
        neighbours().mixer = &mixer;
        // The plain fake mixer no longer receives calls, so its chord-click hook is copied to keep
        // chord clicks behaving as before.
        mixer.onChordsClick = fakes.mixer.onChordsClick;
    }
    QStringList &calls() { return fakes.log.calls; }
};
