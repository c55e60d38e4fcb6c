#include "ProgramRig.h"

#include "core/MessageNumbers.h"
#include "core/mainwindow/frmMain.h"
#include "library/DatabaseSettings.h"
#include "library/FakeLibraryDialogs.h"
#include "library/LibraryWindowServices.h"
#include "library/frmDataGrid.h"
#include "platform/IniFile.h"
#include "platform/db/SqliteFileGuard.h"
#include "support/MountTableFile.h"
#include "support/ReadTimeLimit.h"
#include "support/StalledDatabase.h"
#include "support/WindowTimer.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

constexpr int LimitMs = 1500;
// A share that answers within the limit: longer than a start on a busy machine takes.
constexpr int LongLimitMs = 10000;
// The window's thread waits for a database call at most GuardedCall::WindowPatience (0.2 s);
// the rest is the margin of a busy machine.
constexpr int LongestHoldMs = 400;

// The song database on a server's share that stops answering, the program as main() assembles
// it.
struct ProgramOnAShare {
    ProgramOnAShare()
    {
        const QString written =
            rig.writeDatabase({{"One", "one.kar"}, {"Two", "two.kar"}, {"Three", "three.kar"}});
        QDir().mkpath(share);
        QFile::rename(written, database);
        rig.writeDatabaseSettings(database);
    }

    frmDataGrid *window() { return rig.program->library().window(); }
    int rowsShown() { return window()->grdDataGrid->model()->rowCount(); }
    QStringList titlesShown()
    {
        QStringList titles;
        for (int row = 0; row < rowsShown(); ++row)
            titles << window()->grdDataGrid->model()->index(row, 1).data().toString();
        titles.sort();
        return titles;
    }
    // Real time passes, the program taking its events, until `done` or `ms`.
    void runUntil(const std::function<bool()> &done, int ms) { rig.runUntil(done, ms); }
    void waitForAnswers()
    {
        runUntil([this] { return !SqliteFileGuard::callsOut(database); }, 5000);
        ASSERT_FALSE(SqliteFileGuard::callsOut(database)) << "a call never answered";
    }
    QString message(int number) { return GetMessageText(number).arg(database); }

    ProgramRig rig;
    QString share = rig.home.appFolder() + "share";
    QString database = share + "/songs.zdb";
    MountTableFile mounts{mountLine("/", "ext4") + mountLine(share.toUtf8(), "nfs4")};
};

} // namespace

// The song database's share stops answering at the start, or while it is open under a sort of
// the library's grid. The window's thread answers throughout; the status bar names the database
// that does not answer; once the read time limit has passed the database is let go with a
// message naming it, and the library goes on as with no database. When the share answers again
// the host opens it and finds every row written before. (At the start, a share that answers
// within the limit has the database open by itself.)
TEST(DatabaseOnAStalledShare, TheWindowAnswersAndTheDatabaseOpensAgainOnceItsShareAnswers)
{
    enum class Road { AtTheStart, UnderASort };
    struct Case {
        const char *name;
        Road road;
        int answersAfterMs; // 0: not within the limit
    };
    const Case cases[] = {
        {"at the start", Road::AtTheStart, 0},
        {"at the start, answering within the limit", Road::AtTheStart, 300},
        {"under a sort", Road::UnderASort, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeLibraryDialogs dialogs;
        ProgramOnAShare share;
        ProgramRig &rig = share.rig;
        ReadTimeLimit limit(c.answersAfterMs ? LongLimitMs : LimitMs);
        StalledDatabase stalled(share.share.toUtf8());
        if (c.road == Road::AtTheStart)
            stalled.stall();
        QElapsedTimer starting;
        starting.start();
        rig.start({});
        EXPECT_LT(starting.elapsed(), 10000) << "the start waited for the share";
        WindowTimer window(10);
        if (c.road == Road::UnderASort) {
            ASSERT_EQ(share.rowsShown(), 3);
            // A row the program writes while the share answers.
            ASSERT_FALSE(share.window()->Data1().database()->connection().exec(
                "UPDATE [All Songs] SET Name = 'Uno' WHERE Name = 'One'"));
            stalled.stall();
            QTimer::singleShot(0, share.window(), [&share] {
                emit share.window()->grdDataGrid->horizontalHeader()->sectionClicked(1);
            });
            share.runUntil([&stalled] { return stalled.held() > 0; }, 2000);
            share.runUntil([] { return false; }, 300);
            EXPECT_EQ(rig.program->core().panelText(3),
                      share.message(MessageNumber::DatabaseNotAnswering));
            EXPECT_EQ(share.rowsShown(), 3) << "the rows shown stay while the share is awaited";
        } else {
            EXPECT_EQ(rig.program->core().panelText(3),
                      share.message(MessageNumber::DatabaseOpensWhenAnswered));
        }

        if (c.answersAfterMs) {
            share.runUntil([] { return false; }, c.answersAfterMs);
            stalled.release();
            share.runUntil([&] { return share.rowsShown() == 3; }, 3000);
            EXPECT_LT(window.longestGapMs(), LongestHoldMs) << "the window held its events";
            EXPECT_EQ(share.titlesShown(), QStringList({"One", "Three", "Two"}));
            EXPECT_TRUE(share.window()->optDBFile->isChecked()) << "the database view";
            EXPECT_TRUE(rig.boxes.shown.isEmpty());
            continue;
        }

        share.runUntil([&rig] { return !rig.boxes.shown.isEmpty(); }, LimitMs + 3000);
        EXPECT_LT(window.longestGapMs(), LongestHoldMs) << "the window held its events";
        ASSERT_EQ(rig.boxes.shown.size(), 1);
        EXPECT_EQ(rig.boxes.shown[0].text,
                  share.message(c.road == Road::AtTheStart
                                    ? MessageNumber::DatabaseNotOpenedUnanswered
                                    : MessageNumber::DatabaseClosedUnanswered));
        EXPECT_EQ(share.rowsShown(), 0);
        EXPECT_FALSE(share.window()->optDBFile->isEnabled()) << "as with no database";
        EXPECT_FALSE(rig.program->mainWindow()->menuItem("mnuDataBase", 18)->isEnabled());
        IniFile settings(AppFolder::settingsFile());
        EXPECT_EQ(DatabaseSettings(settings).database(), share.database)
            << "the next start opens it again";

        stalled.release();
        share.waitForAnswers();
        dialogs.openAnswer = share.database;
        share.window()->setDialogs(&dialogs);
        share.window()->cmdOpenDB->click();
        EXPECT_EQ(share.titlesShown(),
                  QStringList(c.road == Road::UnderASort ? QStringList{"Three", "Two", "Uno"}
                                                         : QStringList{"One", "Three", "Two"}));
        EXPECT_EQ(rig.boxes.shown.size(), 1);
    }
}
