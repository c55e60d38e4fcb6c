#include "ProgramRig.h"

#include "core/MessageNumbers.h"
#include "core/ZelLocalize.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <functional>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QStringList warnings;

void noteWarning(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type == QtWarningMsg)
        warnings << text;
}

} // namespace

// Without a runtime folder the copies meet in a folder of their own under the temporary
// folder. One that is not the user's own is refused: the program runs without the hand-over,
// writes nothing into it and says so once, naming it, in the status bar and on the terminal.
// The user's own folder open to others is closed and used, without a word.
TEST(SingleCopy, ASocketFolderThatIsNotTheUsersOwnIsRefusedAndNamedOnce)
{
    struct Case {
        const char *name;
        // Puts something at `folder`; false when this machine cannot.
        std::function<bool(const QString &folder, const QString &elsewhere)> make;
        bool refused;
    };
    const QList<Case> cases{
        {"a folder of another user",
         [](const QString &folder, const QString &) {
             return QDir().mkpath(folder) &&
                    ::chown(QFile::encodeName(folder).constData(), 65534, 65534) == 0;
         },
         true},
        {"a link to another folder",
         [](const QString &folder, const QString &elsewhere) {
             return QFile::link(elsewhere, folder);
         },
         true},
        {"the user's own folder open to others",
         [](const QString &folder, const QString &) {
             return QDir().mkpath(folder) &&
                    ::chmod(QFile::encodeName(folder).constData(), 0777) == 0;
         },
         false},
    };
    const QByteArray oldTemp = qgetenv("TMPDIR");
    const auto restore = qScopeGuard([&oldTemp] {
        qInstallMessageHandler(nullptr);
        qputenv("TMPDIR", oldTemp);
    });
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ProgramRig rig;
        qunsetenv("XDG_RUNTIME_DIR");
        qputenv("TMPDIR", QFile::encodeName(rig.home.root()));
        const QString name = QStringLiteral("zelvio-%1").arg(::geteuid());
        const QString folder = rig.home.root() + "/" + name;
        const QString elsewhere = rig.home.root() + "/elsewhere";
        QDir().mkpath(elsewhere);
        if (!c.make(folder, elsewhere))
            continue; // only root can give a folder to another user: the rest runs
        rig.writeSettings();
        rig.desktopSocket = true;
        warnings.clear();
        qInstallMessageHandler(noteWarning);
        rig.start({});
        rig.runFor(100);
        qInstallMessageHandler(nullptr);

        const QString told = GetMessageText(MessageNumber::SocketFolderRefused).arg(folder);
        EXPECT_EQ(rig.program->core().panelText(2) == told, c.refused)
            << rig.program->core().panelText(2).toStdString();
        EXPECT_EQ(warnings.count(told), c.refused ? 1 : 0) << warnings.join('\n').toStdString();
        if (c.refused) {
            EXPECT_TRUE(QDir(folder).isEmpty()) << "nothing is written into it";
            EXPECT_TRUE(QDir(elsewhere).isEmpty());
        } else {
            EXPECT_TRUE(QFileInfo::exists(folder + "/" + name)) << "the socket is there";
        }
    }
}
