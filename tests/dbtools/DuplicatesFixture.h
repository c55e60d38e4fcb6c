/*
 * Extends DbToolsFixture with what the duplicate tests need: MIDI files with chosen bytes under
 * the temporary root, helpers that insert songs and read single values by SQL, and openDialog.
 * openDialog builds frmMidiUtil with the fixture's file actions and short-path resolver, then runs
 * its load and its start timer, so the search is finished when a test gets the dialog. SetUp hooks
 * the recording player into neighbours(), and TearDown removes it before the base TearDown runs.
 * Two small doubles supply moves that fail and short path forms taken from a table.
 */
#pragma once

#include "DbToolsFixture.h"

#include "core/neighbours/Neighbours.h"
#include "dbtools/DbEngine.h"
#include "dbtools/SongFileActions.h"
#include "dbtools/duplicates/ShortNameRepair.h"
#include "dbtools/duplicates/frmMidiUtil.h"
#include "support/FakeBeeper.h"
#include "support/SmfWriter.h"
#include "support/fakes/FakeNeighbours.h"
#include "support/fakes/FakePlayer.h"

#include <QDirIterator>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>

#include <map>

// Trash and backup moves that always fail; the checks stay real.
class FailingSongFileActions : public ShellSongFileActions {
public:
    // Any non-zero result counts as a failed move; the failing-trash test shows the row is then
    // kept and the failure reported.
    long moveToTrash(const QString &) override { return 5; }
    long moveToBackup(const QString &) override { return 5; }
};

// Short forms from a table; paths not in it have none.
class MappedShortPathResolver : public ShortPathResolver {
public:
    QString shortPath(const QString &path) override
    {
        const auto it = forms.find(path);
        // A path that is not in the table gets an empty string.
        return it == forms.end() ? QString() : it->second;
    }
    std::map<QString, QString> forms;
};

// The duplicate search on a real song database, its song files below the temporary root,
// the player a recording fake.
class DuplicatesFixture : public DbToolsFixture {
protected:
    void SetUp() override
    {
        DbToolsFixture::SetUp();
        neighbours().player = &player;
    }
    void TearDown() override
    {
        neighbours().player = nullptr;
        DbToolsFixture::TearDown();
    }

    // A small MIDI file whose bytes depend on `n`.
    static QByteArray midi(int n)
    {
        SmfWriter writer(0);
        SmfTrack &t = writer.addTrack();
        // The text "song n" makes every n give different bytes. For example, midi(1) and midi(8)
        // both hold 2 notes (n % 7 + 1) but still differ.
        t.text(0, "song " + QByteArray::number(n));
        for (int i = 0; i <= n % 7; ++i)
            t.noteOn(0, 0, 60 + i, 100).noteOff(120, 0, 60 + i);
        return writer.toBytes();
    }

    QString songFile(const QString &name, const QByteArray &bytes)
    {
        return touch("songs/" + name, bytes);
    }

    qint64 addSong(const QVariant &name, const QVariant &author, const QString &path,
                   const QVariant &codes = {})
    {
        // Each song is inserted over its own new connection. Quality is fixed at 0.
        auto db = connect();
        EXPECT_FALSE(db->exec("INSERT INTO [All Songs] (Name, Author, Codes, Quality, MidiFile) "
                              "VALUES (?, ?, ?, 0, ?)",
                              {name, author, codes, path}));
        QVariant id;
        // The new song's ID is the highest ID after the insert.
        db->scalar("SELECT max(ID) FROM [All Songs]", {}, id);
        return id.toLongLong();
    }

    QVariant scalar(const QString &sql, const QVariantList &values = {})
    {
        QVariant out;
        DbError e = connect()->scalar(sql, values, out);
        // On failure the error text is shown and an empty QVariant is returned.
        EXPECT_FALSE(e) << e.description.toStdString();
        return out;
    }
    qint64 songCount() { return scalar("SELECT count(*) FROM [All Songs]").toLongLong(); }
    bool workTableExists()
    {
        // SQLite's catalogue lists the work table only while it exists.
        return scalar("SELECT count(*) FROM sqlite_master WHERE name = 'DUP_DONTUSEIT'")
                   .toLongLong() > 0;
    }

    // The dialog after its start timer ran the search; yields are counted, `onYield` runs at
    // each (its argument is the 1-based count).
    std::unique_ptr<frmMidiUtil> openDialog(SongFileActions *fileActions = nullptr)
    {
        auto dialog =
            std::make_unique<frmMidiUtil>(library, fileActions ? *fileActions : files, resolver);
        // The count is shared with tests that install their own hook and read yields directly.
        dialog->yield = [this] {
            ++yields;
            if (onYield)
                onYield(yields);
        };
        dialog->Form_Load();
        dialog->timWB_Timer();
        return dialog;
    }

    QString groupCell(frmMidiUtil &dialog, int row, int column)
    {
        const QTableWidgetItem *item = dialog.grdDop->item(row, column);
        // A cell that was never filled reads as an empty string.
        return item ? item->text() : QString();
    }

    QStringList trashed()
    {
        QStringList names;
        // Trashed files land in the fake home's Trash/files folder. The names are sorted so
        // comparisons do not depend on directory order.
        QDirIterator it(home.root() + "/home/.local/share/Trash/files", QDir::Files);
        while (it.hasNext())
            names << QFileInfo(it.next()).fileName();
        names.sort();
        return names;
    }

    CallLog calls;
    FakePlayer player{calls};
    FakeBeeper beeper;
    // Real file actions; a test can pass its own to openDialog.
    ShellSongFileActions files;
    MappedShortPathResolver resolver;
    int yields = 0;
    std::function<void(int)> onYield;
};
