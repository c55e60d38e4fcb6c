/*
 * Tests the browser's folder tree: how folder names are shown, how a node's children are read on
 * its first opening, and how a typed path is opened level by level. The FolderTree fixture builds
 * folders under a temporary directory and adds a "Top" node for that directory to a QTreeWidget.
 * Each test that reads or opens nodes first calls top(). Until a node with sub-folders is read, it
 * carries one placeholder child, so a childCount() of 1 means "expandable but not read yet".
 */
#include "library/browser/DirTree.h"
#include "platform/guarded/GuardedLook.h"
#include "support/MountTableFile.h"
#include "support/ReadTimeLimit.h"
#include "support/StalledFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

class FolderTree : public ::testing::Test {
protected:
    // Creates the folder and every missing parent under the temporary directory, then returns its
    // full path; a folder that already exists is left as it is.
    QString make(const QString &relative)
    {
        const QString path = dir.path() + "/" + relative;
        QDir().mkpath(path);
        return path;
    }
    // Returns the column-0 texts of the node's direct children in tree order, so comparing the
    // list also checks the sort.
    QStringList childTexts(const QTreeWidgetItem *node)
    {
        QStringList out;
        for (int i = 0; i < node->childCount(); ++i)
            out << node->child(i)->text(0);
        return out;
    }
    QTreeWidgetItem *top()
    {
        // A fresh budget for each root node, so no earlier call has spent any of it.
        LookBudget budget;
        return DirTree::addNode(&tree, nullptr, dir.path(), QStringLiteral("Top"), budget);
    }

    // Removed with its contents when the fixture ends; every path in these tests lies under it.
    QTemporaryDir dir;
    QTreeWidget tree;
};

} // namespace

// Each space-separated word gets a capital first letter and lower-case rest: "MY MUSIC" gives "My
// Music". After a hyphen the letter stays lower, as in "Rock-n". A name starting with a dot is
// kept as it is, and an empty name stays empty.
TEST(DirTreeNames, FolderNamesShowInWordCapitals)
{
    const struct {
        const char *name, *shown;
    } cases[] = {{"MY MUSIC", "My Music"},
                 {"karaoke", "Karaoke"},
                 {".hidden", ".hidden"},
                 {"rock-n roll", "Rock-n Roll"},
                 {"", ""}};
    for (const auto &c : cases)
        EXPECT_EQ(DirTree::displayName(c.name), c.shown) << c.name;
}

TEST_F(FolderTree, AFolderIsReadOnceOnItsFirstOpening)
{
    make("empty");
    make("full/MY MUSIC/inner");
    make("full/.hidden");
    make("full/alpha");
    QDir().mkpath(dir.path() + "/full/zeta");
    // An ordinary file: only folders may show as children, so it must never appear.
    QFile(dir.path() + "/full/file.kar").open(QIODevice::WriteOnly);

    QTreeWidgetItem *root = top();
    DirTree::readChildren(root);
    ASSERT_EQ(childTexts(root), QStringList({"Empty", "Full"}));
    QTreeWidgetItem *empty = root->child(0);
    QTreeWidgetItem *full = root->child(1);
    EXPECT_EQ(empty->childCount(), 0) << "no sub-folder, no expand sign";
    // full has sub-folders, so before its read it holds only the placeholder; empty has none and
    // gets no placeholder.
    EXPECT_EQ(full->childCount(), 1) << "the placeholder gives the expand sign";

    DirTree::readChildren(full);
    EXPECT_EQ(childTexts(full), QStringList({".hidden", "Alpha", "My Music", "Zeta"}))
        << "folders only, hidden ones too, sorted by text";
    // Index 2 is My Music, after .hidden and Alpha in text order.
    QTreeWidgetItem *music = full->child(2);
    EXPECT_EQ(DirTree::nodeKey(music), dir.path() + "/full/MY MUSIC");
    // MY MUSIC holds the unread folder inner, so its node keeps a placeholder of its own.
    EXPECT_EQ(music->childCount(), 1) << "still expandable";

    // Reading a node that was already read changes nothing: still four children, with no
    // duplicates and no placeholder.
    DirTree::readChildren(full);
    EXPECT_EQ(full->childCount(), 4) << "a second opening adds nothing";
}

TEST_F(FolderTree, OpeningAPathReadsEachLevelAndMatchesOtherCapitals)
{
    make("Music/Karaoke/deep");
    make("Music/Other");
    // Two folders that differ only in letter case; both can exist only on a case-sensitive file
    // system.
    make("Twin/Case");
    make("Twin/CASE");
    QTreeWidgetItem *root = top();

    // The trailing slash is dropped: the returned node's key has none.
    QTreeWidgetItem *karaoke = DirTree::openPath(&tree, dir.path() + "/Music/Karaoke/");
    ASSERT_NE(karaoke, nullptr);
    EXPECT_EQ(DirTree::nodeKey(karaoke), dir.path() + "/Music/Karaoke");
    // Every level on the way is expanded, the root included.
    EXPECT_TRUE(root->isExpanded());
    EXPECT_TRUE(karaoke->parent()->isExpanded());
    // Karaoke's own sub-folder deep is not read, so its one child is still the placeholder.
    EXPECT_EQ(karaoke->childCount(), 1) << "the last level is not read";

    // When no exact name exists, each level falls back to a caseless match, so this reaches the
    // same node.
    EXPECT_EQ(DirTree::openPath(&tree, dir.path() + "/music/KARAOKE"), karaoke);
    EXPECT_EQ(DirTree::nodeKey(DirTree::openPath(&tree, dir.path() + "/Twin/CASE")),
              dir.path() + "/Twin/CASE")
        << "the exact name wins";
    // twin matches Twin only without case, and case then matches both Case and CASE with neither
    // exact, so the path fails.
    EXPECT_EQ(DirTree::openPath(&tree, dir.path() + "/twin/case"), nullptr)
        << "two caseless matches lead nowhere";
    EXPECT_EQ(DirTree::openPath(&tree, dir.path() + "/Music/gone"), nullptr);
    // A path under no root node gives nullptr.
    EXPECT_EQ(DirTree::openPath(&tree, "/elsewhere"), nullptr);
}

// Opening a path waits one read time limit in all for the folders on its way: a stalled folder
// met at one level spends it, and the levels after it are not looked at (they would add a
// limit of their own).
TEST_F(FolderTree, OpeningAPathWaitsOneReadTimeLimitInAll)
{
    make("Music/Karaoke/deep/inner");
    make("Music/Karaoke/stalled");
    top();
    MountTableFile table(MountTableFile::withNetworkFolder());
    const ReadTimeLimit limit(50);
    // stalled lies beside deep, so it is met while Karaoke's children are read.
    StalledFolder stalled(QFile::encodeName(dir.path() + "/Music/Karaoke/stalled"));

    // Reading Karaoke meets stalled, which spends the whole limit, so deep and inner are never
    // read and the path fails.
    EXPECT_EQ(DirTree::openPath(&tree, dir.path() + "/Music/Karaoke/deep/inner/"), nullptr);
    EXPECT_EQ(stalled.asked(), 1);
}
