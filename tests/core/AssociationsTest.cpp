/*
 * Tests the registration passes AssociateFiles and UnassociateFiles and the mask returned by
 * GetAssociationState. Most tests run with useXdgMimeStandIn in the temporary home; one fixture
 * uses the desktop's real xdg-mime. Each test runs a pass and reads the result back three ways:
 * through AssociationStore, from the user's mimeapps list, and with xdg-mime query. Masks are
 * strings of '*' and blanks by file-type table position. The first argument is true in the
 * take-over tests and false in the soft-pass ones, and an optional AssociationFailures collects
 * the paths that could not be written.
 */
#include "core/ZelRegistry.h"
#include "platform/IniFile.h"
#include "platform/associations/AssociationStore.h"
#include "platform/associations/DesktopAssociations.h"
#include "support/TempAppHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// Waits up to 30 seconds, then returns standard output followed by standard error, joined and
// trimmed. The exit code is stored only when a pointer is given.
QString run(const QString &program, const QStringList &arguments, int *exitCode = nullptr)
{
    QProcess p;
    p.start(program, arguments);
    p.waitForFinished(30000);
    if (exitCode)
        *exitCode = p.exitCode();
    return QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError()).trimmed();
}

// Returns the desktop entry that xdg-mime names as the default for a MIME type.
QString defaultOf(const QString &type)
{
    return run("xdg-mime", {"query", "default", type});
}

// Marks every position. After a take-over with it the state reads 14 '*' and a blank, so position
// 15 is never registered.
const QString All(30, '*');

// The passes on the quick stand-in of xdg-mime, which reads and writes the same lists.
class Associations : public ::testing::Test {
protected:
    // Unless the real xdg-mime is asked for, the replacement is set in the constructor, before the
    // members below and any test code use the home.
    explicit Associations(bool realXdgMime = false)
    {
        if (!realXdgMime)
            home.useXdgMimeStandIn();
    }

    TempAppHome home;
    DesktopAssociations desktop;
    // The fake home's config folder. Apart from .local/share, it is the only place a pass may
    // write.
    QString config = home.root() + "/home/.config";

    // The store as the program reads it, with the classes of the file-type table.
    QString read(const QString &key, const QString &name = QString())
    {
        // Both forms of a name share one class: MID and MIDI map to Zelvio.MID, and WAV and WAVE
        // to Zelvio.WAV.
        AssociationStore store(desktop, {{"MID", "Zelvio.MID"},
                                         {"MIDI", "Zelvio.MID"},
                                         {"RMI", "Zelvio.RMI"},
                                         {"RMID", "Zelvio.RMI"},
                                         {"WAV", "Zelvio.WAV"},
                                         {"WAVE", "Zelvio.WAV"}});
        return store.GetKeyValue(key, name);
    }
    // Reads the store file's section names directly, bypassing AssociationStore.
    QStringList storeSections() { return IniFile(AssociationStore::storePath()).sections(); }
};

// The mask with "*" at the table positions given (1-based).
QString maskOf(std::initializer_list<int> positions)
{
    QString mask(15, ' ');
    for (int p : positions)
        mask[p - 1] = '*';
    return mask;
}

// One pass on the desktop's real xdg-mime, end to end: its answers and its MIME database.
class AssociationsOnTheRealDesktop : public Associations {
protected:
    AssociationsOnTheRealDesktop() : Associations(true) {}
};

} // namespace

TEST_F(AssociationsOnTheRealDesktop, SoftPassAddsTheVerbToClaimedTypesAndTakesTheUnclaimed)
{
    // The soft pass leaves .MID on other.desktop with no backup but adds the playzelvio verb to
    // that class. audio/x-wav had no default, so it is taken and its forms get the Zelvio.WAV
    // class.
    ASSERT_TRUE(AssociateFiles(false, All));
    EXPECT_EQ(read("other.desktop"), "Other");
    EXPECT_EQ(read("other.desktop\\Shell\\playzelvio"), "&Play in Zelvio");
    EXPECT_EQ(read("other.desktop\\Shell\\playzelvio\\command"),
              DesktopAssociations::execValue(QCoreApplication::applicationFilePath()));
    EXPECT_EQ(read(".MID"), "other.desktop");
    EXPECT_EQ(read(".MID", "Zelvio.Bak"), "");
    EXPECT_EQ(defaultOf("audio/midi"), "other.desktop");

    EXPECT_EQ(defaultOf("audio/x-wav"), "zelvio.desktop");
    EXPECT_EQ(read(".WAVE"), "Zelvio.WAV");
    EXPECT_EQ(read(".WAV", "Zelvio.Bak"), "") << "nothing to give back";
    EXPECT_EQ(read("Zelvio.WAV"), "Wave Sound");

    // audio/basic names a desktop entry that does not exist: nothing is written for it.
    EXPECT_EQ(IniFile(DesktopAssociations::mimeAppsPath())
                  .readString("Default Applications", "audio/basic", "none"),
              "none");
    for (const QString &section : storeSections())
        EXPECT_FALSE(section.startsWith("gone.desktop", Qt::CaseInsensitive));

    // An empty .kar file checks that the real MIME database maps that extension to
    // audio/x-karaoke.
    const QString kar = home.root() + "/song.kar";
    QFile(kar).open(QIODevice::WriteOnly);
    EXPECT_EQ(run("xdg-mime", {"query", "filetype", kar}), "audio/x-karaoke");
}

TEST_F(Associations, TakeOverKeepsEachFormsFormerDefaultOnce)
{
    // Taking over MID stores the former default once for each form in Zelvio.Bak, and the command
    // section is written exactly once.
    ASSERT_TRUE(AssociateFiles(true, maskOf({1})));
    for (const char *form : {".MID", ".MIDI"}) {
        EXPECT_EQ(read(form), "Zelvio.MID") << form;
        EXPECT_EQ(read(form, "Zelvio.Bak"), "other.desktop") << form;
    }
    EXPECT_EQ(defaultOf("audio/midi"), "zelvio.desktop");
    EXPECT_EQ(read("Zelvio.MID"), "Midi sequence");
    EXPECT_EQ(read("Zelvio.MID\\Shell"), "PlayZelvio");
    EXPECT_EQ(storeSections().filter("Zelvio.MID\\Shell\\playzelvio\\command").size(), 1);

    // After hand-editing the command, a second take-over keeps the backup on other.desktop rather
    // than on its own class, and keeps the edited command.
    IniFile(AssociationStore::storePath())
        .writeString("Zelvio.MID\\Shell\\playzelvio\\command", "@", "mine %F");
    ASSERT_TRUE(AssociateFiles(true, maskOf({1})));
    EXPECT_EQ(read(".MIDI", "Zelvio.Bak"), "other.desktop");
    EXPECT_EQ(read("Zelvio.MID\\Shell\\playzelvio\\command"), "mine %F");
    EXPECT_EQ(GetAssociationState(), maskOf({1, 3})) << "RMI shares audio/midi";
}

TEST_F(Associations, MasksWithoutAPlayableTypeRegisterNothing)
{
    // Position 15 alone and an all-blank mask both leave no store file and an all-blank state.
    for (const QString &mask : {maskOf({15}), QString(15, ' ')}) {
        ASSERT_TRUE(AssociateFiles(true, mask));
        EXPECT_FALSE(QFile::exists(AssociationStore::storePath()));
        EXPECT_EQ(GetAssociationState(), QString(15, ' '));
    }
}

TEST_F(Associations, RemovalGivesEveryTypeBack)
{
    EXPECT_EQ(GetAssociationState(), QString(15, ' '));
    ASSERT_TRUE(AssociateFiles(true, All));
    EXPECT_EQ(GetAssociationState(), QString(14, '*') + ' ');

    // Removal puts audio/midi back on other.desktop and drops audio/x-wav from the user's list,
    // since it had no former default. It also removes the backup, the Zelvio.MID sections and the
    // .MID section.
    EXPECT_TRUE(UnassociateFiles());
    EXPECT_EQ(defaultOf("audio/midi"), "other.desktop");
    EXPECT_EQ(IniFile(DesktopAssociations::mimeAppsPath())
                  .readString("Default Applications", "audio/x-wav", "none"),
              "none");
    EXPECT_EQ(read(".MID", "Zelvio.Bak"), "");
    const QStringList left = storeSections();
    EXPECT_TRUE(left.filter("Zelvio.MID", Qt::CaseInsensitive).isEmpty())
        << left.join(' ').toStdString();
    EXPECT_TRUE(left.filter(".MID").isEmpty());
    EXPECT_EQ(GetAssociationState(), QString(15, ' '));

    // Now most forms name no program: the result says so, and the rest is still done.
    ASSERT_TRUE(AssociateFiles(true, maskOf({1})));
    EXPECT_FALSE(UnassociateFiles());
    EXPECT_EQ(defaultOf("audio/midi"), "other.desktop");
}

TEST_F(Associations, DesktopEntryIsValidAndNamesTheProgramExactly)
{
    // The user's list holds entries in both sections, and both must survive the take-over
    // unchanged.
    QFile list(DesktopAssociations::mimeAppsPath());
    QDir().mkpath(config);
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write("[Added Associations]\ntext/plain=editor.desktop;\n\n"
               "[Default Applications]\nimage/png=viewer.desktop\n");
    list.close();
    // desktop-file-validate must accept the written entry with exit code 0, and its Exec must
    // equal execValue for this program.
    ASSERT_TRUE(AssociateFiles(true, All));
    int code = -1;
    const QString report =
        run("desktop-file-validate", {DesktopAssociations::desktopEntryPath()}, &code);
    EXPECT_EQ(code, 0) << report.toStdString();
    EXPECT_EQ(
        IniFile(DesktopAssociations::desktopEntryPath()).readString("Desktop Entry", "Exec", ""),
        DesktopAssociations::execValue(QCoreApplication::applicationFilePath()));
    IniFile user(DesktopAssociations::mimeAppsPath());
    EXPECT_EQ(user.readString("Added Associations", "text/plain", ""), "editor.desktop;");
    EXPECT_EQ(user.readString("Default Applications", "image/png", ""), "viewer.desktop");

    // Collects every file written under the fake home outside .local/share and the config folder.
    QStringList outside;
    QDirIterator it(home.root() + "/home", QDir::Files | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        if (!f.startsWith(home.root() + "/home/.local/share/") && !f.startsWith(config + "/"))
            outside << f;
    }
    EXPECT_TRUE(outside.isEmpty()) << outside.join(' ').toStdString();

    // The Exec value read back as the desktop reads it: string escapes, then quoting, then %%.
    const QString odd = "/opt/my tools/100% \"zel\"$vio";
    QString value = DesktopAssociations::execValue(odd);
    ASSERT_TRUE(value.endsWith(" %F"));
    // Drops the %F field code before undoing the escapes.
    value.chop(3);
    // The string escape is undone first: each doubled backslash becomes one.
    value.replace("\\\\", "\\");
    ASSERT_TRUE(value.startsWith('"') && value.endsWith('"'));
    QString unquoted;
    // Inside the outer quotes, a backslash means the next character is kept as it is.
    for (int i = 1; i < value.size() - 1; ++i) {
        if (value[i] == '\\')
            ++i;
        unquoted += value[i];
    }
    // Last, %% becomes %, and the result must be the original path exactly.
    EXPECT_EQ(unquoted.replace("%%", "%"), odd);
}

TEST_F(Associations, AConfigFolderThatCannotBeWrittenFailsThePass)
{
    // With the store unwritable, the pass returns false and lists the store path in failures, yet
    // the desktop entry is still written.
    home.blockConfigHome();
    AssociationFailures failures;
    EXPECT_FALSE(AssociateFiles(false, All, &failures));
    EXPECT_TRUE(failures.files.contains(AssociationStore::storePath()))
        << failures.files.join(' ').toStdString();
    EXPECT_TRUE(QFile::exists(DesktopAssociations::desktopEntryPath())) << "the rest still ran";
}

// Giving back touches only what is still ours, and puts the user's own line back whole; a
// default only the system's lists named never lands in the user's file.
TEST_F(Associations, GivingBackKeepsLaterChoicesAndTheUsersWholeLine)
{
    struct Case {
        const char *name;
        QByteArray userLine;   // audio/midi in the user's list before the take-over, "" none
        QString laterChoice;   // made by the user after the take-over, "" none
        QString lineAfterward; // audio/midi in the user's list after giving back
    };
    // Three starting points: no user line, a user line naming two entries, or a later choice made
    // after the take-over.
    const Case cases[] = {
        {"system default", "", "", "none"},
        {"user's list", "audio/midi=mine.desktop;other.desktop;\n", "",
         "mine.desktop;other.desktop;"},
        {"chosen later", "", "later.desktop", "later.desktop"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QDir().mkpath(config);
        // Each case removes the store and rewrites the user list, so no backup from the case
        // before carries over.
        QFile::remove(AssociationStore::storePath());
        TempAppHome::writeFileAt(DesktopAssociations::mimeAppsPath(),
                                 "[Default Applications]\n" + c.userLine);
        ASSERT_TRUE(AssociateFiles(true, maskOf({1})));
        ASSERT_EQ(defaultOf("audio/midi"), "zelvio.desktop");
        if (!c.laterChoice.isEmpty())
            run("xdg-mime", {"default", c.laterChoice, "audio/midi"});
        // Its return value is not checked here; only the user's line and the removed backups are.
        UnassociateFiles();
        EXPECT_EQ(IniFile(DesktopAssociations::mimeAppsPath())
                      .readString("Default Applications", "audio/midi", "none"),
                  c.lineAfterward);
        EXPECT_EQ(read(".MID", "Zelvio.Bak"), "");
        EXPECT_TRUE(storeSections().filter("Zelvio.MID", Qt::CaseInsensitive).isEmpty());
    }
}
