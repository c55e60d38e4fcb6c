#pragma once

#include "library/SongDb.h"
#include "platform/AppFolder.h"
#include "support/TempAppHome.h"

#include <QFile>

#include <gtest/gtest.h>

#include <memory>

// A song database made from the built template in a temporary program folder.
struct SongRow {
    QString name;
    QString author;
    QVariant transpose = 0;
    QString muted;
    QString midiFile;
};

class SongDbFixture : public ::testing::Test {
protected:
    // The template as seeded into the program folder.
    QString templatePath() const { return home.appFolder() + "Database.new"; }

    void SetUp() override { AppFolder::seed(); }

    // A copy of the template named `name` in the program folder, holding `rows`.
    QString makeDatabase(const QString &name, const QList<SongRow> &rows = {})
    {
        const QString path = home.appFolder() + name;
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(templatePath(), path)) << "template missing";
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        DbError error;
        auto db = openSongDatabase(path, error);
        EXPECT_TRUE(db) << error.description.toStdString();
        for (const SongRow &r : rows) {
            DbError e = db->exec("INSERT INTO [All Songs] (Name, Author, Transpose, MutedCh, "
                                 "MidiFile) VALUES (?, ?, ?, ?, ?)",
                                 {r.name, r.author, r.transpose, r.muted, r.midiFile});
            EXPECT_FALSE(e) << e.description.toStdString();
        }
        return path;
    }

    // A database of an older release: `All Songs` without the six parameter fields, the
    // side table of saved queries, the view `Old` over all fields and the view `~tmp`.
    QString makeOldDatabase(const QString &name)
    {
        const QString path = home.appFolder() + name;
        QFile::remove(path);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.close();
        DbError error;
        auto db = openSongDatabase(path, error);
        EXPECT_TRUE(db) << error.description.toStdString();
        const char *ddl[] = {
            "CREATE TABLE [All Songs] (ID INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT COLLATE "
            "NOCASE, Author TEXT COLLATE NOCASE, Transpose SMALLINT, Category TEXT, MidiFile "
            "TEXT)",
            "CREATE UNIQUE INDEX MidiFile ON [All Songs] (MidiFile)",
            "CREATE TABLE MSysZelQueries (Name TEXT NOT NULL PRIMARY KEY COLLATE NOCASE, SQL "
            "TEXT NOT NULL)",
            "CREATE VIEW Old AS SELECT * FROM [All Songs] WHERE Author='X'",
            "CREATE VIEW [~tmp] AS SELECT Name FROM [All Songs]",
            "INSERT INTO MSysZelQueries VALUES ('Old', 'SELECT * FROM [All Songs] WHERE "
            "Author=''X'''), ('~tmp', 'SELECT Name FROM [All Songs]')",
            "INSERT INTO [All Songs] (Name, Author, Transpose, Category, MidiFile) VALUES "
            "('Song', 'X', -3, 'Pop', '/s/song.kar'), ('Other', 'Y', 0, 'Rock', '/s/other.kar')",
        };
        for (const char *sql : ddl) {
            DbError e = db->exec(sql);
            EXPECT_FALSE(e) << sql << ": " << e.description.toStdString();
        }
        return path;
    }

    std::unique_ptr<SongDb> open(const QString &path)
    {
        DbError error;
        auto db = SongDb::open(path, error);
        EXPECT_TRUE(db) << error.description.toStdString();
        return db;
    }

    TempAppHome home;
};
