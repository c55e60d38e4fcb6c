#pragma once

#include <QString>

class LookBudget;
class QTreeWidget;
class QTreeWidgetItem;

// The folder tree of the library: nodes keyed by absolute paths (no trailing "/", the root
// "/"), each folder read the first time its node opens. A node whose folder holds
// sub-folders carries one placeholder child until then, so that it shows its expand sign.
// Folders are looked at with the guard of a song's read (GuardedLook): a folder on a stalled
// server holds the window no longer than a song's read would.
namespace DirTree {

constexpr int KeyRole = Qt::UserRole;
// The kind of a volume node: "hard", "net", "cdrom" or "floppy".
constexpr int ImageRole = Qt::UserRole + 1;

QString nodeKey(const QTreeWidgetItem *node);

// A folder's name as the tree shows it: each word with a capital first letter ("MY MUSIC"
// shows "My Music"); the key keeps the real case.
QString displayName(const QString &name);

// Appends a node for `key` under `parent` (nullptr: at the top of `tree`), with the
// placeholder child when the folder holds a sub-folder. The folder is looked at within
// `budget`; one that does not answer in time gets the placeholder without being asked.
QTreeWidgetItem *addNode(QTreeWidget *tree, QTreeWidgetItem *parent, const QString &key,
                         const QString &text, LookBudget &budget);

// Reads the node's folder on its first opening: the placeholder gives way to one node per
// sub-folder (hidden ones too), sorted by text. Later calls change nothing. The folder and
// its sub-folders are looked at within one read time limit. False when the folder did not
// answer in time: the placeholder stays, for a later opening to read.
bool readChildren(QTreeWidgetItem *node);
// As above, the looks made within `budget`, which the caller shares with looks of its own.
bool readChildren(QTreeWidgetItem *node, LookBudget &budget);

// Drops the node's sub-folder nodes, to be read again on its next opening (after a rename).
void forgetChildren(QTreeWidgetItem *node);

// The node of `path` under the top nodes of `tree`: the top node whose key holds the path
// most nearly, then down one folder at a time, reading each level. A name matches exactly,
// else without case when only one sub-folder matches so. Every node opened on the way is
// expanded. Returns nullptr when the path leads nowhere in the tree, or through a folder that
// did not answer. Every folder on the way is looked at within one read time limit, or within
// `budget` when given.
QTreeWidgetItem *openPath(QTreeWidget *tree, const QString &path);
QTreeWidgetItem *openPath(QTreeWidget *tree, const QString &path, LookBudget &budget);

} // namespace DirTree
