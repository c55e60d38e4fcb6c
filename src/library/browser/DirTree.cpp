/*
 * Builds and walks the library's folder tree in a QTreeWidget, each node holding its absolute path
 * under KeyRole. A node whose folder may hold sub-folders gets a keyless placeholder child;
 * readChildren swaps it for sorted real children the first time, and forgetChildren puts it back.
 * Every folder look goes through a LookBudget, so a folder that does not answer leaves the
 * placeholder instead of holding the caller. openPath picks the deepest starting node whose key
 * holds the path, then descends one name at a time, reading and expanding each level.
 */
#include "library/browser/DirTree.h"

#include "platform/guarded/GuardedLook.h"
#include "platform/guarded/SongFileStatus.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QIcon>
#include <QTreeWidget>

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>

namespace {

// The placeholder child has no key; a real node always has one.
bool isPlaceholder(const QTreeWidgetItem *node)
{
    return node->data(0, DirTree::KeyRole).toString().isEmpty();
}

QString childKey(const QString &parent, const QString &name)
{
    // Avoids a doubled slash under the root: "/" and "music" give "/music", while "/home" and
    // "music" give "/home/music".
    return parent.endsWith(QLatin1Char('/')) ? parent + name : parent + QLatin1Char('/') + name;
}

// Hidden folders are counted too; "." and ".." are left out so that an empty folder lists no
// names.
constexpr QDir::Filters SubFolders = QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden;

// The names of at most `most` sub-folders of `folder`; none when it is no folder.
QStringList subFolders(const QString &folder, qsizetype most)
{
    QStringList names;
    // Anything SongFileStatus does not report as a folder yields an empty list, which
    // addPlaceholder reads as holding no sub-folders.
    if (SongFileStatus::unguarded(folder).kind != SongFileStatus::Kind::Folder)
        return names;
    QDirIterator it(folder, SubFolders);
    // Stops once `most` names are collected; addPlaceholder passes 1, so only the first entry is
    // read.
    while (names.size() < most && it.hasNext()) {
        it.next();
        names << it.fileName();
    }
    return names;
}

// The sub-folders looked at within `budget`: nothing when the look was given up.
std::optional<QStringList> subFoldersWithin(const QString &folder, qsizetype most,
                                            LookBudget &budget)
{
    // The pool's thread owns the list: a look given up on finishes later into nothing.
    auto names = std::make_shared<QStringList>();
    // A look given up on returns nullopt, which callers must tell apart from an answered empty
    // list.
    if (!budget.run(QFile::encodeName(folder),
                    [names, folder, most] { *names = subFolders(folder, most); }))
        return std::nullopt;
    return *names;
}

// The expand sign, unless the folder answered that it holds no sub-folder.
void addPlaceholder(QTreeWidgetItem *node, LookBudget &budget)
{
    const std::optional<QStringList> first = subFoldersWithin(DirTree::nodeKey(node), 1, budget);
    // A folder that gave no answer in time still gets the placeholder, so a later opening can try
    // again; only an answered empty list leaves the node without an expand sign.
    if (!first || !first->isEmpty())
        new QTreeWidgetItem(node); // placeholder until the folder is read
}

QIcon folderIcon()
{
    // Built once, on the first call: the theme's "folder" icon, or the platform's folder icon when
    // the theme has none.
    static const QIcon icon = QIcon::fromTheme(QStringLiteral("folder"),
                                               QFileIconProvider().icon(QFileIconProvider::Folder));
    return icon;
}

QString normalized(const QString &path)
{
    QString clean = QDir::cleanPath(path);
    // An empty result from cleanPath becomes the root, so the root node can still match.
    return clean.isEmpty() ? QStringLiteral("/") : clean;
}

// True when `key` is `path` or one of its parent folders.
bool holds(const QString &key, const QString &path, Qt::CaseSensitivity cs)
{
    // The root holds every absolute path; the general test below would need a "//" prefix.
    if (key == QLatin1String("/"))
        return path.startsWith(QLatin1Char('/'));
    // Appending '/' keeps "/music" from holding "/musical".
    return path.compare(key, cs) == 0 || path.startsWith(key + QLatin1Char('/'), cs);
}

QTreeWidgetItem *childNamed(QTreeWidgetItem *node, const QString &name)
{
    // An exact name returns at once; otherwise a caseless match counts only when it is the only
    // one, so "Rock" and "ROCK" together leave "rock" unmatched.
    QTreeWidgetItem *caseless = nullptr;
    int caselessCount = 0;
    for (int i = 0; i < node->childCount(); ++i) {
        QTreeWidgetItem *child = node->child(i);
        // The name comes from the key, not the shown text, because displayName changes the case.
        const QString childName = QFileInfo(DirTree::nodeKey(child)).fileName();
        if (childName == name)
            return child;
        if (childName.compare(name, Qt::CaseInsensitive) == 0) {
            caseless = child;
            ++caselessCount;
        }
    }
    return caselessCount == 1 ? caseless : nullptr;
}

} // namespace

namespace DirTree {

QString nodeKey(const QTreeWidgetItem *node)
{
    return node ? node->data(0, KeyRole).toString() : QString();
}

QString displayName(const QString &name)
{
    // A digit or punctuation also ends a word start, so "80S ROCK-POP" becomes "80s Rock-pop".
    QString text = name.toLower();
    bool wordStart = true;
    for (QChar &c : text) {
        if (wordStart && c.isLetter())
            c = c.toUpper();
        wordStart = c.isSpace();
    }
    return text;
}

QTreeWidgetItem *addNode(QTreeWidget *tree, QTreeWidgetItem *parent, const QString &key,
                         const QString &text, LookBudget &budget)
{
    auto *node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
    node->setText(0, text);
    node->setData(0, KeyRole, key);
    node->setIcon(0, folderIcon());
    addPlaceholder(node, budget);
    return node;
}

bool readChildren(QTreeWidgetItem *node)
{
    LookBudget budget;
    return readChildren(node, budget);
}

bool readChildren(QTreeWidgetItem *node, LookBudget &budget)
{
    // A node with no children, or with real ones, was read already or has no sub-folders: nothing
    // to do.
    if (node->childCount() != 1 || !isPlaceholder(node->child(0)))
        return true;
    const QString key = nodeKey(node);
    std::optional<QStringList> names =
        subFoldersWithin(key, std::numeric_limits<qsizetype>::max(), budget);
    // The placeholder stays when the folder did not answer, so a later opening reads it again.
    if (!names)
        return false;
    delete node->takeChild(0);
    // Sorted caselessly by shown text so the order matches what the tree displays.
    std::sort(names->begin(), names->end(), [](const QString &a, const QString &b) {
        return displayName(a).compare(displayName(b), Qt::CaseInsensitive) < 0;
    });
    for (const QString &name : std::as_const(*names))
        addNode(node->treeWidget(), node, childKey(key, name), displayName(name), budget);
    return true;
}

void forgetChildren(QTreeWidgetItem *node)
{
    qDeleteAll(node->takeChildren());
    // Collapsed before the placeholder returns, so the next expansion triggers a fresh read; that
    // look gets a budget of its own.
    node->setExpanded(false);
    LookBudget budget;
    addPlaceholder(node, budget);
}

QTreeWidgetItem *openPath(QTreeWidget *tree, const QString &path)
{
    LookBudget budget;
    return openPath(tree, path, budget);
}

QTreeWidgetItem *openPath(QTreeWidget *tree, const QString &path, LookBudget &budget)
{
    const QString target = normalized(path);
    QTreeWidgetItem *best = nullptr;
    // Top nodes and the children of the computer node are the starting points.
    QList<QTreeWidgetItem *> starts;
    // The starts are the top nodes and their direct children, such as volumes under the computer
    // node.
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *top = tree->topLevelItem(i);
        starts << top;
        for (int j = 0; j < top->childCount(); ++j)
            starts << top->child(j);
    }
    // The caseless pass runs only when no start holds the path with its exact case.
    for (const Qt::CaseSensitivity cs : {Qt::CaseSensitive, Qt::CaseInsensitive}) {
        for (QTreeWidgetItem *start : std::as_const(starts)) {
            const QString key = nodeKey(start);
            // Keys not starting with '/' are not paths and cannot hold one.
            if (!key.startsWith(QLatin1Char('/')) || !holds(key, target, cs))
                continue;
            // The longest holding key wins: with "/" and "/home" both holding "/home/a/b", "/home"
            // is chosen.
            if (!best || key.size() > nodeKey(best).size())
                best = start;
        }
        if (best)
            break;
    }
    if (!best)
        return nullptr;

    const QString bestKey = nodeKey(best);
    // With best "/home" and target "/home/a/b" the rest is "/a/b", giving the names "a" and "b";
    // the root skips just its one character.
    const QString rest = target.mid(bestKey == QLatin1String("/") ? 1 : bestKey.size());
    QTreeWidgetItem *node = best;
    for (const QString &name : rest.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (!readChildren(node, budget))
            return nullptr;
        // Expanded before the child is looked up, so nodes on the way stay open even when the walk
        // ends in nullptr.
        node->setExpanded(true);
        node = childNamed(node, name);
        if (!node)
            return nullptr;
    }
    return node;
}

} // namespace DirTree
