#pragma once

#include <QString>

class QTreeWidget;
class QTreeWidgetItem;

// The folder tree of the library: nodes keyed by absolute paths (no trailing "/", the root
// "/"), each folder read the first time its node opens. A node whose folder holds
// sub-folders carries one placeholder child until then, so that it shows its expand sign.
namespace DirTree {

constexpr int KeyRole = Qt::UserRole;
// The kind of a volume node: "hard", "net", "cdrom" or "floppy".
constexpr int ImageRole = Qt::UserRole + 1;

QString nodeKey(const QTreeWidgetItem *node);

// A folder's name as the tree shows it: each word with a capital first letter ("MY MUSIC"
// shows "My Music"); the key keeps the real case.
QString displayName(const QString &name);

// Appends a node for `key` under `parent` (nullptr: at the top of `tree`), with the
// placeholder child when the folder holds a sub-folder.
QTreeWidgetItem *addNode(QTreeWidget *tree, QTreeWidgetItem *parent, const QString &key,
                         const QString &text);

// Reads the node's folder on its first opening: the placeholder gives way to one node per
// sub-folder (hidden ones too), sorted by text. Later calls change nothing.
void readChildren(QTreeWidgetItem *node);

// Drops the node's sub-folder nodes, to be read again on its next opening (after a rename).
void forgetChildren(QTreeWidgetItem *node);

// The node of `path` under the top nodes of `tree`: the top node whose key holds the path
// most nearly, then down one folder at a time, reading each level. A name matches exactly,
// else without case when only one sub-folder matches so. Every node opened on the way is
// expanded. Returns nullptr when the path leads nowhere in the tree.
QTreeWidgetItem *openPath(QTreeWidget *tree, const QString &path);

} // namespace DirTree
