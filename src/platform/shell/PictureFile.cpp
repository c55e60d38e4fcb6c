/*
 * Reads a picture file whole and decodes it, either at once on the calling thread or on a pool
 * thread under GuardedLook. readPictureFile checks that the path is a regular file, reads at most
 * 256 MiB through readRegularFileHere and passes the bytes to decode. PictureRead wraps the same
 * read in GuardedLook inside an OffWindowCall and hands the result, or nothing, to the caller's
 * answer.
 */
#include "platform/shell/PictureFile.h"

#include "platform/guarded/GuardedLook.h"
#include "platform/guarded/SongFileStatus.h"
#include "platform/shell/RegularFileRead.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <memory>

namespace {

constexpr qint64 MaxPictureBytes = 256LL * 1024 * 1024;

// The picture `bytes` hold, told by their content, else by the file's extension.
std::optional<QImage> decode(const QByteArray &bytes, const QString &path)
{
    // The first pass has an empty format, so the reader judges by content. The file's extension is
    // tried only when content gives no readable format.
    for (const QByteArray &format : {QByteArray(), QFileInfo(path).suffix().toLatin1()}) {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, format);
        if (!reader.canRead())
            continue;
        const QSize size = reader.size();
        // A format that is recognised but has no valid size gives nothing, without trying the
        // extension.
        if (!size.isValid())
            return std::nullopt;
        // The check runs before decoding at 4 bytes per pixel. For example, 10000×10000 is
        // 400,000,000 bytes, which is over a 256 MiB limit (268,435,456 bytes), so the picture is
        // refused.
        const qint64 pixelBytes = qint64(size.width()) * size.height() * 4;
        if (pixelBytes > qint64(QImageReader::allocationLimit()) * 1024 * 1024)
            return std::nullopt;
        QImage picture = reader.read();
        if (picture.isNull())
            return std::nullopt;
        return picture;
    }
    return std::nullopt;
}

} // namespace

std::optional<QImage> readPictureFile(const QString &path)
{
    // Only a regular file is read.
    if (!SongFileStatus::unguarded(path).isFile())
        return std::nullopt;
    const std::optional<QByteArray> bytes = readRegularFileHere(path, MaxPictureBytes);
    if (!bytes)
        return std::nullopt;
    return decode(*bytes, path);
}

void PictureRead::start(const QString &path, Answer answer)
{
    const bool started = m_call.start([path, answer] {
        // The pool's thread owns what it reads: a read given up finishes later into nothing.
        auto read = std::make_shared<std::optional<QImage>>();
        std::optional<QImage> picture;
        // An empty path or a read that is given up leaves `picture` empty, and the answer then
        // receives nothing.
        if (!path.isEmpty() && GuardedLook::run(QFile::encodeName(path),
                                                [read, path] { *read = readPictureFile(path); }))
            picture = *read;
        // The returned function is what hands the picture to `answer`. The pool thread only builds
        // it.
        return std::function<void()>([answer, picture] { answer(picture); });
    });
    // When the call cannot be started, the answer comes at once with nothing.
    if (!started)
        answer(std::nullopt);
}
