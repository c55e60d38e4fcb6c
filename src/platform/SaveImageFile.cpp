/*
 * Encodes the image into memory first, so a null image or a failed encoding never opens the file;
 * saveWhole then writes the bytes whole.
 */
#include "platform/SaveImageFile.h"

#include "platform/SaveFileWrite.h"

#include <QBuffer>
#include <QImage>

bool saveImageWhole(QSaveFile &file, const QImage &image, const char *format, QString &reason)
{
    QByteArray bytes;
    QBuffer encoded(&bytes);
    if (image.isNull() || !encoded.open(QIODevice::WriteOnly) || !image.save(&encoded, format))
        return false;
    return saveWhole(file, bytes, reason);
}
