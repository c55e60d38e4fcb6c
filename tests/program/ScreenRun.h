#pragma once

#include "support/TempAppHome.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <gtest/gtest.h>

// The offscreen platform takes its screens from a configuration fixed when the process
// starts, so a test of given screens runs this binary once more with them: the tests of one
// suite, which find the screens named in ScreenRun::Variable and skip themselves elsewhere.
namespace ScreenRun {

inline const char *const Variable = "ZELVIO_TEST_SCREENS"; // "1280x1024" or "1280x1024,1920x1080"

// The screens of this run ("" outside one).
inline QString screens()
{
    return qEnvironmentVariable(Variable);
}

// Runs the tests of `suite` on `screens` ("WxH" each, side by side from x 0) and expects
// `tests` of them to pass.
inline void expectPassing(const QStringList &screens, const QString &suite, int tests)
{
    TempAppHome home;
    QStringList entries;
    int x = 0;
    for (const QString &screen : screens) {
        const QStringList size = screen.split('x');
        entries << QStringLiteral(R"({"name": "Screen%1", "x": %2, "y": 0, "width": %3,)"
                                  R"( "height": %4, "logicalDpi": 96, "logicalBaseDpi": 96,)"
                                  R"( "dpr": 1})")
                       .arg(entries.size())
                       .arg(x)
                       .arg(size[0], size[1]);
        x += size[0].toInt();
    }
    const QString config = TempAppHome::writeFileAt(
        home.root() + "/screens.json", (R"({"screens": [)" + entries.join(", ") + "]}").toUtf8());
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + config);
    env.insert(Variable, screens.join(','));
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=" + suite + ".*"});
    ASSERT_TRUE(run.waitForFinished(120000));
    const QString output = QString::fromLocal8Bit(run.readAll());
    EXPECT_EQ(run.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] %1 test").arg(tests)))
        << output.toStdString();
}

} // namespace ScreenRun
