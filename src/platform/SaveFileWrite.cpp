#include "platform/SaveFileWrite.h"

#include <QSaveFile>

bool writeWhole(QFileDevice &file, const char *data, qint64 size, QString &reason)
{
    // A write the disk cut short sets no error: trying the rest again gives the reason.
    for (qint64 done = 0; done < size;) {
        const qint64 n = file.write(data + done, size - done);
        if (n <= 0) {
            reason = file.errorString();
            return false;
        }
        done += n;
    }
    return true;
}

bool commitWhole(QSaveFile &file, QString &reason)
{
    if (!file.flush() || file.error() != QFileDevice::NoError) {
        reason = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        reason = file.errorString();
        return false;
    }
    return true;
}

bool saveWhole(QSaveFile &file, const QByteArray &bytes, QString &reason)
{
    // Unbuffered: a write the disk cuts short is seen at once, with the system's reason (a
    // buffer flushed only at the end fails without one).
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        reason = file.errorString();
        return false;
    }
    if (!writeWhole(file, bytes, reason)) {
        file.cancelWriting();
        return false;
    }
    return commitWhole(file, reason);
}

WholeWriteDevice::WholeWriteDevice(QFileDevice &file) : m_file(file)
{
    QIODevice::open(QIODevice::WriteOnly);
}

qint64 WholeWriteDevice::writeData(const char *data, qint64 size)
{
    if (m_failed)
        return -1;
    if (!writeWhole(m_file, data, size, m_reason)) {
        m_failed = true;
        return -1;
    }
    return size;
}
