// Files the program cannot play, given to it the ways a host gives files: a name that is not
// UTF-8 text (a Latin-1 name from an old disk) and a type it does not play are said so, naming
// the file, never passed over in silence or called missing.
#include "ProgramRig.h"
#include "SecondCopy.h"

#include "core/MessageNumbers.h"
#include "core/ZelLocalize.h"
#include "core/ZelUtilities.h"
#include "core/neighbours/DbToolsServices.h"
#include "library/BookingQueuePanel.h"
#include "library/LibraryWindowServices.h"
#include "library/frmDataGrid.h"
#include "playback/player/SongPlayer.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QMimeData>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>

#include <fstream>
#include <functional>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Settings of a host who looks at `folder` in the file view, with a song database open.
void writeFolderSettings(ProgramRig &rig, const QString &folder)
{
    const QString database = rig.writeDatabase({});
    rig.home.writeFile("ZELVIO.INI", ("[SETUP]\nLanguage=0\nRegistryUpdate=0\n[DATABASE]\nCurDB=" +
                                      database + "\nDBorFiles=0\nCurDir=" + folder + "\n")
                                         .toUtf8());
}

// A song in `folder` whose name holds the Latin-1 byte of "ó", for the object's life (Qt's
// listings leave such a file out, so it is removed here). `path` is as Qt reads it.
struct Latin1Song {
    explicit Latin1Song(const QString &folder)
        : raw(QFile::encodeName(folder) + "/Canci\xf3n.kar"), path(QFile::decodeName(raw))
    {
        QDir().mkpath(folder);
        KaraokeSong song;
        song.keys = {64};
        std::ofstream(raw.constData(), std::ios::binary) << song.toBytes().toStdString();
    }
    ~Latin1Song() { ::unlink(raw.constData()); }

    const QByteArray raw;
    const QString path;
};

QTreeWidgetItem *listed(ProgramRig &rig, const QString &name)
{
    QTreeWidget *list = rig.program->library().window()->ListView1;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(0) == name)
            return list->topLevelItem(i);
    return nullptr;
}

} // namespace

// On every road a host plays or imports a song by, a name that is not UTF-8 text is said to be
// so, naming the file; a UTF-8 name with the same letter plays.
TEST(FileNames, ANameThatIsNotUtf8IsSaidToBeSoOnEveryRoad)
{
    struct Road {
        const char *name;
        // Plays or imports `song` in `folder`; returns what the host was told.
        std::function<QString(ProgramRig &, const QString &folder, const QString &song)> run;
        int told; // the message, naming the file
    };
    const QList<Road> roads{
        {"the command line",
         [](ProgramRig &rig, const QString &, const QString &song) {
             rig.writeSettings();
             rig.start({song});
             rig.runFor(300);
             return rig.program->core().panelText(2);
         },
         MessageNumber::FileNameNotUtf8},
        {"the file list",
         [](ProgramRig &rig, const QString &folder, const QString &song) {
             writeFolderSettings(rig, folder);
             rig.start({});
             rig.runFor(100);
             QTreeWidgetItem *item = listed(rig, FileNameOfPath(song));
             if (!item)
                 return QStringLiteral("not listed");
             rig.program->library().window()->ListView1->setCurrentItem(item);
             rig.program->library().ListView1_DblClick();
             rig.runFor(300);
             return rig.program->core().panelText(2);
         },
         MessageNumber::FileNameNotUtf8},
        {"the import",
         [](ProgramRig &rig, const QString &folder, const QString &) {
             writeFolderSettings(rig, folder);
             rig.start({});
             rig.runFor(100);
             rig.boxes.shown.clear();
             // The import window closes as soon as it waits for the host.
             QTimer closer;
             QObject::connect(&closer, &QTimer::timeout, [] {
                 if (auto *window = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                     window->reject();
             });
             closer.start(10);
             neighbours().dbtools->frmImport_Show();
             return rig.boxes.shown.isEmpty() ? QString() : rig.boxes.shown.last().text;
         },
         MessageNumber::ImportNamesNotUtf8},
    };
    for (const Road &road : roads) {
        SCOPED_TRACE(road.name);
        ProgramRig rig;
        const QString folder = rig.home.appFolder() + "old";
        const Latin1Song latin1(folder);
        const QString &song = latin1.path;
        const QString told = road.run(rig, folder, song);
        // The import names the file by its path, the players by its name.
        const QString named =
            road.told == MessageNumber::ImportNamesNotUtf8 ? song : FileNameOfPath(song);
        EXPECT_EQ(told.toStdString(), GetMessageText(road.told).arg(named).toStdString());
        EXPECT_TRUE(rig.heard().isEmpty());
    }

    ProgramRig rig;
    rig.writeSettings();
    rig.start({rig.writeSong("Canción.kar", 67)});
    rig.runFor(1500);
    EXPECT_EQ(rig.songsHeard(), QList<int>{67}) << "a UTF-8 name plays as ever";
}

// An OGG, FLAC or M4A file given on the command line, handed over by a second copy or dropped
// on the player: the status bar says that files of its type are not played, naming it, and
// nothing plays or is booked.
TEST(FileTypes, AFileOfATypeThatIsNotPlayedIsSaidToBeSo)
{
    struct Road {
        const char *name;
        std::function<void(ProgramRig &, const QString &file)> give;
    };
    const QList<Road> roads{
        {"on the command line",
         [](ProgramRig &rig, const QString &file) {
             rig.start({file});
             rig.runFor(100);
         }},
        {"handed over by a second copy",
         [](ProgramRig &rig, const QString &file) {
             rig.start({});
             SecondCopy second(rig, file);
             rig.runUntil([&rig] { return !rig.program->core().panelText(2).isEmpty(); });
         }},
        {"dropped on the player",
         [](ProgramRig &rig, const QString &file) {
             rig.start({});
             QMimeData data;
             data.setUrls({QUrl::fromLocalFile(file)});
             rig.program->player().Form_OLEDragDrop(&data, 0, 0, 0, 0, 0);
             rig.runFor(100);
         }},
    };
    for (const char *type : {"ogg", "flac", "m4a"}) {
        for (const Road &road : roads) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(type, road.name).toStdString());
            ProgramRig rig;
            rig.writeSettings();
            const QString file = rig.home.writeFile(QStringLiteral("songs/song.%1").arg(type), "x");
            road.give(rig, file);
            EXPECT_EQ(rig.program->core().panelText(2).toStdString(),
                      (GetMessageText(MessageNumber::UnsupportedFileType) + FileNameOfPath(file))
                          .toStdString());
            EXPECT_EQ(sharedState().player.CurrentFileType, 0);
            EXPECT_EQ(rig.program->library().window()->bookingQueue().queue().QueueCount(), 0);
        }
    }
}
