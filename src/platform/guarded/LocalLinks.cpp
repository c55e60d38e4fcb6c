#include "platform/guarded/LocalLinks.h"

#include "platform/guarded/StallFreeMounts.h"

#include <QList>

#include <algorithm>
#include <climits>
#include <unistd.h>

namespace {

constexpr int MostLinks = 40; // as many as the kernel follows in one path

QList<QByteArray> partsOf(const QByteArray &path)
{
    QList<QByteArray> parts = path.split('/');
    parts.removeIf([](const QByteArray &part) { return part.isEmpty() || part == "."; });
    return parts;
}

// The target of the link at `path`; empty when it is no link (or cannot be read).
QByteArray linkTarget(const QByteArray &path)
{
    char target[PATH_MAX];
    const ssize_t size = ::readlink(path.constData(), target, sizeof target);
    if (size <= 0 || size >= qsizetype(sizeof target))
        return {};
    return QByteArray(target, size);
}

} // namespace

QByteArray followLocalLinks(const QByteArray &path)
{
    if (!path.startsWith('/'))
        return path;
    QByteArray reached; // followed so far, without links; empty for the root
    QList<QByteArray> left = partsOf(path);
    int links = 0;
    while (!left.isEmpty()) {
        const QByteArray part = left.takeFirst();
        if (part == "..") {
            reached.truncate(std::max<qsizetype>(reached.lastIndexOf('/'), 0));
            continue;
        }
        QByteArray next = reached + '/' + part;
        if (!StallFreeMounts::stallingDeviceOf(next).isEmpty()) {
            for (const QByteArray &rest : std::as_const(left))
                next += '/' + rest;
            return next;
        }
        const QByteArray target = links < MostLinks ? linkTarget(next) : QByteArray();
        if (target.isEmpty()) {
            reached = next;
            continue;
        }
        ++links;
        if (target.startsWith('/'))
            reached.clear();
        left = partsOf(target) + left;
    }
    return reached.isEmpty() ? QByteArrayLiteral("/") : reached;
}
