/*
 * Checks two ways of starting outside programs. ShellAndWait runs a program to its end while the
 * caller's timers still fire. startDesktopTool looks a tool up on PATH and starts it with its
 * arguments. Small shell scripts in a temporary home, named like the tools, write their arguments
 * to a file that the test reads.
 */
#include "platform/shell/DesktopTools.h"
#include "platform/shell/ShellAndWait.h"
#include "support/TempAppHome.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

TEST(ShellAndWait, WaitsForTheProgramWhileTimersRunAndFailsAtOnceWithoutOne)
{
    TempAppHome home;
    const QString flag = home.root() + "/f";
    bool fired = false;
    QTimer::singleShot(50, [&] { fired = true; });
    // With -c, the word after the script becomes $0, so flag is the file touched after 0.3 s. The
    // 50 ms timer can only fire if events run during the wait.
    EXPECT_TRUE(ShellAndWait("sh", {"-c", "sleep 0.3; touch \"$0\"", flag}));
    EXPECT_TRUE(QFile::exists(flag));
    EXPECT_TRUE(fired);

    // A program that cannot start fails at once: no wait, so no event ran meanwhile.
    bool ranMeanwhile = false;
    QTimer::singleShot(0, [&] { ranMeanwhile = true; });
    EXPECT_FALSE(ShellAndWait(home.root() + "/no-such-program", {}));
    EXPECT_FALSE(ranMeanwhile) << "waited for a program that never started";
}

TEST(DesktopTools, StartsTheFirstToolOnThePathWithItsArguments)
{
    TempAppHome home;
    const QString bin = home.root() + "/bin";
    const QString record = home.root() + "/args";
    QDir().mkpath(bin);
    QFile stub(bin + "/pavucontrol");
    ASSERT_TRUE(stub.open(QIODevice::WriteOnly));
    // printf '%s|' writes each argument followed by a bar, and a single bar when there are none.
    // The record is therefore non-empty even for a tool started without arguments.
    stub.write(QStringLiteral("#!/bin/sh\nprintf '%s|' \"$@\" > '%1'\n").arg(record).toUtf8());
    stub.close();
    stub.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile search(bin + "/kfind");
    search.open(QIODevice::WriteOnly);
    search.write(QStringLiteral("#!/bin/sh\nprintf '%s|' \"$@\" > '%1'\n").arg(record).toUtf8());
    search.close();
    search.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    const QByteArray path = qgetenv("PATH");
    // PATH holds only the folder of these scripts, so no tool installed on the system can be found
    // instead.
    qputenv("PATH", bin.toUtf8());
    EXPECT_TRUE(startDesktopTool(DesktopTool::Sound));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo(record).size() > 0; }, 5000));
    QFile::remove(record);
    EXPECT_TRUE(startDesktopTool(DesktopTool::FileSearch, "/songs/a b"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo(record).size() > 0; }, 5000));
    QFile args(record);
    args.open(QIODevice::ReadOnly);
    EXPECT_EQ(args.readAll(), "/songs/a b|") << "the folder is one argument";
    args.close();
    QFile::remove(record);
    EXPECT_TRUE(startDesktopTool(DesktopTool::RecordingMixer));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo(record).size() > 0; }, 5000));
    args.open(QIODevice::ReadOnly);
    EXPECT_EQ(args.readAll(), "--tab=4|") << "the recording page of the volume control";

    // With an empty PATH no tool is found and each start reports false. PATH is then put back for
    // the tests that follow.
    qputenv("PATH", "");
    EXPECT_FALSE(startDesktopTool(DesktopTool::Sound));
    EXPECT_FALSE(startDesktopTool(DesktopTool::Display));
    EXPECT_FALSE(startDesktopTool(DesktopTool::RecordingMixer));
    qputenv("PATH", path);
}
