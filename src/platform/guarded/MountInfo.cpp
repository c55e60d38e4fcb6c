/*
 * Reads the kernel's mountinfo text into one entry per line that is not empty, undoing the octal
 * escapes in the mount point and the source. folderHolds() compares paths by name alone, so it is
 * not misled by a shared prefix.
 */
#include "platform/guarded/MountInfo.h"

namespace {

// A field with its blanks and other specials written as octal escapes ("\040").
QByteArray unescaped(const QByteArray &field)
{
    QByteArray out;
    for (qsizetype i = 0; i < field.size(); ++i) {
        // The escape must have three characters after the backslash, for example "\040" read in
        // base 8 gives 32, a blank; a backslash that is too short or not octal is copied as it is.
        if (field[i] == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                out += char(code);
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

} // namespace

QList<MountInfoEntry> mountInfoEntries(const QByteArray &text)
{
    QList<MountInfoEntry> entries;
    for (const QByteArray &line : text.split('\n')) {
        if (line.isEmpty())
            continue;
        MountInfoEntry entry;
        // The optional fields before " - " vary in number, so the line is split there: before[2]
        // is "major:minor" and before[4] the mount point.
        const qsizetype dash = line.indexOf(" - ");
        if (dash >= 0) {
            const QList<QByteArray> before = line.left(dash).split(' ');
            const QList<QByteArray> after = line.mid(dash + 3).split(' ');
            if (before.size() >= 5) {
                entry.device = before[2];
                entry.point = unescaped(before[4]);
            }
            // split() always gives at least one part, so after[0] exists even when nothing follows
            // the dash.
            entry.type = after[0];
            if (after.size() >= 2)
                entry.source = unescaped(after[1]);
        }
        // A line without " - " still adds an entry, with every field empty.
        entries.append(entry);
    }
    return entries;
}

bool folderHolds(const QByteArray &folder, const QByteArray &path)
{
    if (folder.isEmpty())
        return false;
    if (folder == "/")
        return path.startsWith('/');
    // The character after the prefix must be '/': "/mnt/a" holds "/mnt/a/b" but not "/mnt/ab".
    // at() stays in range because a path that starts with the folder and is not equal to it is
    // longer.
    return path == folder || (path.startsWith(folder) && path.at(folder.size()) == '/');
}
