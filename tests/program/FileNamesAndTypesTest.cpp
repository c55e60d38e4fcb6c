// Files the program cannot play, given to it the ways a host gives files: a type it does not
// play is said so, naming the file, never passed over in silence.
#include "ProgramRig.h"
#include "SecondCopy.h"

#include "core/MessageNumbers.h"
#include "core/ZelLocalize.h"
#include "core/ZelUtilities.h"
#include "library/BookingQueuePanel.h"
#include "library/LibraryWindowServices.h"
#include "library/frmDataGrid.h"
#include "playback/player/SongPlayer.h"

#include <QMimeData>
#include <QUrl>

#include <functional>

#include <gtest/gtest.h>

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
            EXPECT_EQ(rig.program->core().panelText(2),
                      GetMessageText(MessageNumber::UnsupportedFileType) + FileNameOfPath(file));
            EXPECT_EQ(sharedState().player.CurrentFileType, 0);
            EXPECT_EQ(rig.program->library().window()->bookingQueue().queue().QueueCount(), 0);
        }
    }
}
