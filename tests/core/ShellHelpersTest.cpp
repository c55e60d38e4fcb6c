/*
 * Tests four shell helpers against fakes: gathering the selected songs of the file list into one
 * NUL-separated string, cutting a string at its first NUL, opening a document through the desktop,
 * and opening the sound settings. SelectingLibrary decides per item whether it is selected.
 * OpenedFiles takes over the "file" URL scheme, so every document the code asks the desktop to
 * open is only recorded. The message box fake collects every refusal text, and each text is
 * compared with the message catalogue.
 */
#include "core/CoreState.h"
#include "core/MessageNumbers.h"
#include "core/ZelFunct.h"
#include "core/ZelLocalize.h"
#include "core/ZelRegistry.h"
#include "core/neighbours/DefaultCoreServices.h"
#include "core/neighbours/SharedState.h"
#include "support/FakeMessageBoxes.h"
#include "support/TempAppHome.h"
#include "support/fakes/FakeLibrary.h"
#include "support/fakes/FakeNeighbours.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// A file list whose items can be selected together.
class SelectingLibrary : public FakeLibrary {
public:
    using FakeLibrary::FakeLibrary;
    // Item numbers are 1-based here: with three files, {1, 3} selects "a.kar" and "b.kar".
    QSet<int> selected;
    bool ListView1Selected(int item) const override { return selected.contains(item); }
};

// Records the files the desktop is asked to open.
class OpenedFiles : public QObject {
    Q_OBJECT
public:
    // With a handler set for the "file" scheme, QDesktopServices::openUrl calls open() instead of
    // starting an application. The destructor removes the handler, so no later test inherits it.
    OpenedFiles() { QDesktopServices::setUrlHandler("file", this, "open"); }
    ~OpenedFiles() override { QDesktopServices::unsetUrlHandler("file"); }
    QStringList files;
public slots:
    // Qt invokes this by the name given to setUrlHandler, so it must stay a slot and keep that
    // exact name.
    void open(const QUrl &url) { files << url.toLocalFile(); }
};

} // namespace

TEST(Selection, CollectsTheSelectedPathsOrOnlyCountsThem)
{
    FakeNeighbours fakes;
    SelectingLibrary list(fakes.log);
    // CollectSelectedSongs and SelectionHasZip read the list through neighbours().library, so the
    // fake has to be installed before the first call.
    neighbours().library = &list;
    sharedState().library.CurrentFolder = "/songs";
    list.files = {"a.kar", "c.mid", "b.kar"};
    const QChar nul(0);

    // With nothing selected the count is 0 and the list is a lone NUL, the terminator of an empty
    // list.
    EXPECT_EQ(CollectSelectedSongs(false, false), 0);
    EXPECT_EQ(coreState().SelectedSongList, QString(nul));
    EXPECT_EQ(coreState().SelectedSongCount, 0);

    list.selected = {1, 3};
    // A false first argument collects the paths. The second argument is true here, and
    // SelectionIsCut is expected to be true afterwards.
    EXPECT_EQ(CollectSelectedSongs(false, true), 2);
    // Each entry is CurrentFolder + "/" + file name followed by one NUL, and a second NUL ends the
    // list: "/songs/a.kar", NUL, "/songs/b.kar", NUL, NUL.
    const QString both = "/songs/a.kar" + QString(nul) + "/songs/b.kar" + nul + nul;
    EXPECT_EQ(coreState().SelectedSongList, both);
    EXPECT_EQ(coreState().SelectedSongCount, 2);
    EXPECT_TRUE(coreState().SelectionIsCut);

    list.selected = {2};
    // A true first argument only counts the selection: the result is 1, but SelectedSongList and
    // SelectionIsCut keep the values of the previous call.
    EXPECT_EQ(CollectSelectedSongs(true, false), 1);
    EXPECT_EQ(coreState().SelectedSongList, both) << "counting leaves the selection alone";
    EXPECT_TRUE(coreState().SelectionIsCut);
    EXPECT_FALSE(SelectionHasZip());

    // The zip check ignores case, so both spellings of the extension count.
    for (const char *name : {"x.ZIP", "x.zip"}) {
        list.files = {"a.kar", name};
        list.selected = {2};
        EXPECT_TRUE(SelectionHasZip()) << name;
    }
}

// TrimNull returns the text before the first NUL and shortens its argument in place. Text without
// a NUL, and an empty string, come back unchanged.
TEST(TrimNullTest, CutsAtTheFirstNulAndCutsTheArgumentToo)
{
    QString text = "abc" + QString(QChar(0)) + "def";
    EXPECT_EQ(TrimNull(text), "abc");
    EXPECT_EQ(text, "abc");
    QString plain = "abc";
    EXPECT_EQ(TrimNull(plain), "abc");
    QString empty;
    EXPECT_EQ(TrimNull(empty), "");
}

TEST(OpenDocumentTest, OpensPlainDocumentsOnlyAndTellsTheUserOtherwise)
{
    // The machine's own MIME database tells scripts and desktop entries by their contents.
    QTemporaryDir home;
    // Catalogue 0 is loaded so that GetMessageText yields the same text the refusals are built
    // from.
    InitLanguages();
    useLanguageCatalogue(0);
    FakeMessageBoxes boxes;
    OpenedFiles opened;
    DefaultCoreServices core;
    // Writes a file into the temporary folder and returns its path. With executable set, it adds
    // the owner's execute bit.
    auto write = [&](const QString &name, const QByteArray &data, bool executable = false) {
        const QString path = home.path() + "/" + name;
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(data);
        f.close();
        if (executable)
            f.setPermissions(f.permissions() | QFile::ExeOwner);
        return path;
    };
    // Two plain data files: both reach the desktop handler, in order, and no message box appears.
    const QString kar = write("song.kar", "MThd");
    const QString zip = write("pack.zip", "PK\x05\x06");
    core.OpenDocument(kar);
    core.OpenDocument(zip);
    EXPECT_EQ(opened.files, QStringList({kar, zip}));
    EXPECT_TRUE(boxes.shown.isEmpty());

    // A script with the execute bit, the same script without the bit or an extension, a desktop
    // entry, a folder and a missing file are all refused. Each refusal shows one DocumentNotOpened
    // message with its path filled in, in the order the paths were tried.
    const QStringList refused{write("run.sh", "#!/bin/sh\necho\n", true),
                              write("runme", "#!/bin/sh\necho\n"),
                              write("app.desktop", "[Desktop Entry]\nType=Application\nExec=x\n"),
                              home.path(), home.path() + "/missing.kar"};
    for (const QString &path : refused)
        core.OpenDocument(path);
    EXPECT_EQ(opened.files.size(), 2);
    ASSERT_EQ(boxes.shown.size(), refused.size());
    for (int i = 0; i < refused.size(); ++i)
        EXPECT_EQ(boxes.shown[i].text,
                  GetMessageText(MessageNumber::DocumentNotOpened).arg(refused[i]));
}

TEST(SoundSettings, NoToolOnThePathGivesTheMessage)
{
    InitLanguages();
    useLanguageCatalogue(0);
    FakeMessageBoxes boxes;
    DefaultCoreServices core;
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", "");
    core.OpenSoundControlPanel();
    // PATH is restored before the ASSERT, which would otherwise return early and leave PATH empty
    // for later tests.
    qputenv("PATH", path);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, GetMessageText(MessageNumber::NoSoundSettingsTool));
}

#include "ShellHelpersTest.moc"
