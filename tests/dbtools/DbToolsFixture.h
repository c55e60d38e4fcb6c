/*
 * Shared setup for the database-tool tests. FakeLibraryLink stands in for the library window: it
 * counts each grid, caption and query-list call, and it keeps a real RecordSource that is bound to
 * whichever song database the shared state names at call time. DbToolsFixture builds on
 * LibraryFixture. Its SetUp marks the first two of the 30 extension flags active and points the
 * shared library state at a fresh songs.db. Its TearDown resets that state. Tests create files
 * with touch, open the database with connect, and then check the fake's counters and
 * FakeMessageBoxes.
 */
#pragma once

#include "support/LibraryFixture.h"

#include "core/Settings.h"
#include "core/ZelLocalize.h"
#include "core/neighbours/SharedState.h"
#include "dbtools/LibraryLink.h"
#include "library/RecordSource.h"
#include "support/FakeMessageBoxes.h"

#include <QDir>
#include <QFile>

// The library as the tools see it: a real record source (the grid's rows) and the calls made.
class FakeLibraryLink : public LibraryLink {
public:
    void OpenRecordSource() override
    {
        // Counts resets of the grid to the full song table; the duplicate tests expect exactly one
        // when the dialog closes.
        ++reopened;
        // The database name is read on every call, so the source follows a test that switches
        // databases mid-way.
        data1.setDatabaseName(sharedState().library.DatabaseName);
        data1.setRecordSource(QStringLiteral("SELECT * FROM [All Songs]"));
        data1.refresh();
    }
    DbError setRecordSource(const QString &sql) override
    {
        ++sourcesSet;
        data1.setDatabaseName(sharedState().library.DatabaseName);
        data1.setRecordSource(sql);
        // The refresh result is handed back, so a caller that passes bad SQL sees the error.
        return data1.refresh();
    }
    void RifaiCaptionDB() override { ++captions; }
    void resetGrid() override { ++gridResets; }
    bool databaseView() const override { return dbView; }
    void setDatabaseView() override { dbView = true; }
    RecordSource *dataControl() override { return &data1; }
    int currentRow() const override { return row; }
    void refillQueryList() override { ++queryListRefills; }

    // A real record source, so tests can count the grid's rows after an import.
    RecordSource data1;
    int reopened = 0;
    int captions = 0;
    int sourcesSet = 0;
    int queryListRefills = 0;
    int gridResets = 0;
    bool dbView = false;
    // -1 means no row is current.
    int row = -1;
};

class DbToolsFixture : public LibraryFixture {
protected:
    void SetUp() override
    {
        LibraryFixture::SetUp();
        // One character per file type, where '*' marks the type as active. With positions 0 and 1
        // on, BuildFilePattern gives "*.MID;*.MIDI;*.KAR", which is why .txt files are not listed.
        Settings::instance().display.ActiveExtensions = QString(30, QLatin1Char('-'));
        Settings::instance().display.ActiveExtensions[0] = QLatin1Char('*');
        Settings::instance().display.ActiveExtensions[1] = QLatin1Char('*');
        sharedState().library.DatabaseName = makeDatabase("songs.db");
    }
    // Resets the shared library state so the database name and current folder do not carry over
    // into the next test.
    void TearDown() override { sharedState().library = LibraryState(); }

    // An empty file below the temporary root; returns its path.
    QString touch(const QString &relative, const QByteArray &contents = "x")
    {
        const QString path = home.root() + "/" + relative;
        // Parent folders are created first because opening the file for writing does not create
        // them.
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        // A failed open is recorded as a test failure, but the path is still returned.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contents);
        return path;
    }

    std::unique_ptr<DbConnection> connect()
    {
        DbError error;
        // Each call opens a new connection. The opening error is not looked at here.
        return openSongDatabase(sharedState().library.DatabaseName, error);
    }

    FakeMessageBoxes boxes;
    FakeLibraryLink library;
};
