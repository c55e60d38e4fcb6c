// The library's file view as a host reads it on the screens hosts use, each in a run of its own
// (ScreenRun): whole song names beside their type, date and size, and a column the host drags
// keeping its width while folders and views change.

#include "ProgramRig.h"
#include "ScreenRun.h"

#include "library/LibraryWindowServices.h"
#include "library/browser/DirTree.h"
#include "library/frmDataGrid.h"

#include <QCheckBox>
#include <QDir>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

namespace {

const QString LongName = QStringLiteral("KV_2026_11_Summer_Party_Medley_Final.kar"); // 40 letters

// A host with a song database who looks at `songs/` in the file view; `more/` beside it holds
// files of other types and sizes.
frmDataGrid &startInFileView(ProgramRig &rig)
{
    const QString song = rig.writeSong(LongName, 60);
    rig.writeSong("Song_0002.mid", 62);
    rig.home.writeFile("songs/Intro.mp3", QByteArray(3000, 'x'));
    rig.home.writeFile("more/Encore.kar", QByteArray(100, 'x'));
    for (int i = 1; i <= 40; ++i) // more than the list shows: a scroll bar takes its part
        rig.home.writeFile(QStringLiteral("more/Track %1.mid").arg(i), QByteArray(i * 900, 'x'));
    rig.home.writeFile("more/Backing track.wav", QByteArray(1'200'000, '\0'));
    const QString database = rig.writeDatabase({{"Medley", song}});
    rig.home.writeFile("ZELVIO.INI",
                       ("[SETUP]\nLanguage=0\nRegistryUpdate=0\n[DATABASE]\nCurDB=" + database +
                        "\nDBorFiles=0\nCurDir=" + rig.home.appFolder() + "songs/\n")
                           .toUtf8());
    rig.start({});
    rig.runFor(100);
    return *rig.program->library().window();
}

int columnsWidth(const QTreeWidget &list)
{
    int width = 0;
    for (int column = 0; column < list.columnCount(); ++column)
        width += list.header()->sectionSize(column);
    return width;
}

// Every column lies inside the list's viewport, under a heading shown whole, and each column
// but those named in `heldColumns` is as wide as its cells ask: no text is cut.
void expectReadable(const QTreeWidget &list, const QList<int> &heldColumns = {})
{
    const QHeaderView &header = *list.header();
    for (int column = 0; column < list.columnCount(); ++column) {
        SCOPED_TRACE(list.headerItem()->text(column).toStdString());
        const int left = header.sectionViewportPosition(column);
        EXPECT_GE(left, 0);
        EXPECT_LE(left + header.sectionSize(column), list.viewport()->width())
            << "the column shows inside the list";
        if (heldColumns.contains(column))
            continue;
        EXPECT_GE(header.sectionSize(column), header.sectionSizeHint(column));
        for (int row = 0; row < list.topLevelItemCount(); ++row)
            EXPECT_GE(header.sectionSize(column),
                      list.sizeHintForIndex(list.model()->index(row, column)).width())
                << list.topLevelItem(row)->text(column).toStdString();
    }
}

// The host drags the right border of `column`'s heading by `dx` pixels.
void dragBorder(QHeaderView &header, int column, int dx)
{
    const int y = header.height() / 2;
    const QPoint from(header.sectionViewportPosition(column) + header.sectionSize(column) - 1, y);
    const QPoint to = from + QPoint(dx, 0);
    QWidget *target = header.viewport();
    QMouseEvent press(QEvent::MouseButtonPress, from, target->mapToGlobal(from), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent move(QEvent::MouseMove, to, target->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, to, target->mapToGlobal(to), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    QCoreApplication::sendEvent(target, &move);
    QCoreApplication::sendEvent(target, &release);
}

// The host clicks `folder` in the folder tree.
void clickFolder(frmDataGrid &window, const QString &folder)
{
    QTreeWidget &tree = *window.tvwDirTree;
    QTreeWidgetItem *node = nullptr;
    for (QTreeWidgetItemIterator it(&tree); *it && !node; ++it)
        if (QDir::cleanPath(DirTree::nodeKey(*it)) == QDir::cleanPath(folder))
            node = *it;
    ASSERT_TRUE(node) << folder.toStdString();
    tree.scrollToItem(node);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(node).center());
}

QStringList names(const QTreeWidget &list)
{
    QStringList out;
    for (int row = 0; row < list.topLevelItemCount(); ++row)
        out << list.topLevelItem(row)->text(0);
    return out;
}

} // namespace

TEST(FileList, OnEachScreenNamesShowWholeAndADraggedWidthStays)
{
    for (const QString screen : {"1280x1024", "1920x1080"}) {
        SCOPED_TRACE(screen.toStdString());
        ScreenRun::expectPassing({screen}, "FileListOnThisScreen", 2);
    }
}

// The name takes the width the type, date and size leave it: a 40-letter name shows whole.
TEST(FileListOnThisScreen, ALongNameShowsWholeBesideTypeDateAndSize)
{
    if (ScreenRun::screens().isEmpty())
        GTEST_SKIP() << "runs inside FileList, on a screen of a given size";
    ProgramRig rig;
    frmDataGrid &window = startInFileView(rig);
    const QTreeWidget &list = *window.ListView1;
    ASSERT_TRUE(list.isVisible());
    ASSERT_TRUE(names(list).contains(LongName));
    expectReadable(list);
    EXPECT_EQ(columnsWidth(list), list.viewport()->width()) << "the name takes the rest";
}

// A width the host drags stays when the list is filled from another folder and after a visit to
// the database view; the columns the host left alone still fit what the list holds.
TEST(FileListOnThisScreen, ADraggedWidthStaysWhenTheFolderOrTheViewChanges)
{
    if (ScreenRun::screens().isEmpty())
        GTEST_SKIP() << "runs inside FileList, on a screen of a given size";
    struct Case {
        const char *name;
        int column;
        int dx;
    };
    const Case cases[] = {
        {"the name narrowed", 0, -120},
        {"the size widened", 3, 80},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ProgramRig rig;
        frmDataGrid &window = startInFileView(rig);
        QTreeWidget &list = *window.ListView1;
        QHeaderView &header = *list.header();
        const int before = header.sectionSize(c.column);
        dragBorder(header, c.column, c.dx);
        const int dragged = header.sectionSize(c.column);
        ASSERT_EQ(dragged, before + c.dx) << "the border follows the pointer";

        clickFolder(window, rig.home.appFolder() + "more");
        rig.runFor(10);
        ASSERT_TRUE(names(list).contains("Backing track.wav"));
        ASSERT_TRUE(list.verticalScrollBar()->isVisible());
        expectReadable(list, {c.column});
        window.optDBFile->click();
        ASSERT_FALSE(list.isVisible()) << "the database view";
        window.optDBFile->click();
        ASSERT_TRUE(list.isVisible()) << "the file view again";
        clickFolder(window, rig.home.appFolder() + "songs");
        rig.runFor(10);
        ASSERT_TRUE(names(list).contains(LongName));

        EXPECT_EQ(header.sectionSize(c.column), dragged);
        expectReadable(list, {c.column});
        if (c.column != 0) {
            EXPECT_EQ(columnsWidth(list), list.viewport()->width()) << "the name takes the rest";
        }
    }
}
