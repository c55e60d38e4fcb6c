#include "platform/SaveImageFile.h"

#include "platform/SaveFileWrite.h"

#include <QImage>
#include <QSaveFile>

bool saveImageWhole(QSaveFile &file, const QImage &image, const char *format, QString &reason)
{
    if (image.isNull())
        return false;
    // Unbuffered: a write the disk cuts short is seen at once, not lost in a final flush.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        reason = file.errorString();
        return false;
    }
    WholeWriteDevice whole(file);
    if (!image.save(&whole, format) || whole.failed()) {
        reason = whole.reason();
        file.cancelWriting();
        return false;
    }
    return commitWhole(file, reason);
}
