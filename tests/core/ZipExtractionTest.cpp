/*
 * Tests that unpacking the selected archives of the library's file list writes their entries into
 * the list's folder and keeps files that are already there. It also checks that the walk goes on
 * past a damaged archive and ends with a single report box. ZipRoad puts a recording main frame
 * and a file list with a chosen selection into the shared neighbours and state, and
 * ExtractSelectedZips reaches them through those globals. The second test lets the real
 * QMessageBox come up and closes it from a timer, measuring it against the screen first.
 */
#include "core/ZipExtraction.h"
#include "core/CoreState.h"
#include "core/MessageNumbers.h"
#include "core/ZelLocalize.h"
#include "core/ZelRegistry.h"
#include "core/neighbours/MainFrame.h"
#include "support/FakeMessageBoxes.h"
#include "support/FileBytes.h"
#include "support/TempAppHome.h"
#include "support/ZipWriter.h"
#include "support/fakes/FakeLibrary.h"
#include "support/fakes/FakeNeighbours.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QMessageBox>
#include <QScreen>
#include <QSet>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A main window that notes every change of its enabled state.
class RecordingFrame : public QWidget, public MainFrame {
public:
    // One entry per EnabledChange, holding the state after the change; the first test expects
    // {false, true}, so the frame is disabled once for the walk and enabled once afterwards.
    QList<bool> enabledChanges;
    double frameWidth() const override { return 0; }
    double frameHeight() const override { return 0; }
    WindowState frameState() const override { return WindowState::Normal; }
    double statusBarHeight() const override { return 0; }
    QString panelText(int) const override { return QString(); }
    void setPanelText(int, const QString &) override {}
    QMdiArea *mdiArea() override { return nullptr; }

protected:
    void changeEvent(QEvent *event) override
    {
        if (event->type() == QEvent::EnabledChange)
            enabledChanges << isEnabled();
        QWidget::changeEvent(event);
    }
};

class SelectableFileList : public FakeLibrary {
public:
    using FakeLibrary::FakeLibrary;
    QSet<int> selected;
    // Selection is by position counted from 1: with files {"first.zip", …} and selected {1, 2, 3,
    // 4}, first.zip is extracted and the fifth entry, unselected.zip, is not.
    bool ListView1Selected(int item) const override { return selected.contains(item); }
};

// The library's file list over the folder `songs` of a private program folder, in English.
struct ZipRoad {
    // Languages are loaded before a catalogue is picked, so that GetMessageText and the English
    // phrases the tests search for both come from the same catalogue.
    ZipRoad()
    {
        InitLanguages();
        useLanguageCatalogue(0);
        neighbours().library = &list;
        neighbours().frame = &frame;
        sharedState().library.CurrentFolder = folder;
        QDir().mkpath(folder);
    }
    // Declaration order matters: `home` must exist before `folder` uses home.root(), and `fakes`
    // before `list` takes fakes.log; all of them are built before the constructor body runs.
    TempAppHome home;
    FakeNeighbours fakes;
    SelectableFileList list{fakes.log};
    RecordingFrame frame;
    const QString folder = home.root() + "/songs";
};

} // namespace

TEST(ZipExtractionRoad, SelectedArchivesUnpackIntoTheListsFolderWithOneReport)
{
    ZipRoad road;
    FakeMessageBoxes boxes;
    auto &[home, fakes, list, frame, folder] = road;

    ZipWriter first;
    first.add("a.kar", "from the archive");
    first.add("sub/b.mid", "B");
    ASSERT_TRUE(first.write(folder + "/first.zip"));
    TempAppHome::writeFileAt(folder + "/damaged.zip", "not a zip at all");
    ZipWriter last;
    last.add("c.kar", "C");
    ASSERT_TRUE(last.write(folder + "/last.ZIP"));
    TempAppHome::writeFileAt(folder + "/a.kar", "mine");

    // other.kar is selected but is not an archive, " damaged.zip " carries padding around its
    // name, and last.ZIP has an upper-case extension that must still be taken as an archive (c.kar
    // is expected from it).
    list.files = {"first.zip", "other.kar", " damaged.zip ", "last.ZIP", "unselected.zip"};
    list.selected = {1, 2, 3, 4};
    // The test needs a real unzip program on this machine; an empty path fails the expectation
    // below.
    coreState().ZipProgramPath = FindZipProgram();
    EXPECT_FALSE(coreState().ZipProgramPath.isEmpty());
    // Saved so the test can check that extraction gives the working directory back unchanged.
    const QString current = QDir::currentPath();

    ExtractSelectedZips();

    // The existing a.kar ("mine") is not overwritten by the archive's copy; instead the report
    // names it with ZipEntryKept.
    EXPECT_EQ(readAll(folder + "/a.kar"), "mine");
    EXPECT_EQ(readAll(folder + "/sub/b.mid"), "B");
    EXPECT_EQ(readAll(folder + "/c.kar"), "C") << "the archive after a damaged one";
    EXPECT_EQ(QDir::currentPath(), current);
    EXPECT_EQ(frame.enabledChanges, QList<bool>({false, true}));
    EXPECT_TRUE(frame.isEnabled());
    ASSERT_EQ(boxes.shown.size(), 1);
    const QString report = boxes.shown[0].text;
    EXPECT_TRUE(report.startsWith(GetMessageText(MessageNumber::ExtractionReport)));
    EXPECT_TRUE(report.contains(GetMessageText(MessageNumber::ZipEntryKept).arg("a.kar")));
    EXPECT_TRUE(report.contains("damaged.zip was not extracted")) << report.toStdString();
    EXPECT_FALSE(report.contains("last.ZIP")) << "an archive without remarks is not named";
}

TEST(ZipExtractionRoad, AReportOfManyRefusedEntriesIsABoxThatFitsTheScreen)
{
    ZipRoad road;
    auto &[home, fakes, list, frame, folder] = road;
    ZipWriter zip;
    // 400 entries, each starting with "../" and carrying a 300-character name, so every one points
    // outside the folder and the report runs very long.
    for (int i = 0; i < 400; ++i)
        zip.add(QByteArray("../") + QByteArray(300, 'n') + QByteArray::number(i) + ".kar", "x");
    ASSERT_TRUE(zip.write(folder + "/hostile.zip"));
    list.files = {"hostile.zip"};
    list.selected = {1};

    // The real message box: measured once it is up, then closed with its OK button.
    QSize boxSize;
    QRect screen;
    QString text;
    QTimer closer;
    // Fires every 50 ms while ExtractSelectedZips is blocked in the box's modal loop; it does
    // nothing until a visible modal QMessageBox exists, and clicking OK ends that loop so the call
    // returns.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        boxSize = box->frameGeometry().size();
        screen = box->screen()->availableGeometry();
        text = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    closer.start(50);
    ExtractSelectedZips();

    // A default QSize is invalid, so this fails if the box never came up.
    ASSERT_TRUE(boxSize.isValid()) << "a report was shown";
    EXPECT_LE(boxSize.height(), screen.height());
    EXPECT_LE(boxSize.width(), screen.width());
    // The "more" line is expected to carry 400 + 1 - 9 = 392.
    EXPECT_TRUE(text.contains(GetMessageText(MessageNumber::ZipReportMore).arg(400 + 1 - 9)))
        << text.toStdString();
    // Since folder is home.root() + "/songs", a "../" entry would land in home.root(); no name
    // there starting with n means none escaped.
    EXPECT_TRUE(QDir(home.root()).entryList({"n*"}).isEmpty());
}
