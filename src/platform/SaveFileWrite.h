#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

class QFileDevice;
class QSaveFile;

// Writing through QSaveFile without trusting it blindly: a write the disk cut short returns
// fewer bytes with no error set, and commit() puts the file in place even when the last
// buffered bytes could not be written (a full disk). These checks leave the old file as it
// was and give the system's reason instead.

// Writes all `size` bytes of `data`; false with the reason when the disk takes fewer.
bool writeWhole(QFileDevice &file, const char *data, qint64 size, QString &reason);
inline bool writeWhole(QFileDevice &file, const QByteArray &bytes, QString &reason)
{
    return writeWhole(file, bytes.constData(), bytes.size(), reason);
}

// Puts the file in place once every byte written has reached it; otherwise the work file is
// removed, the old file stays, and `reason` says why.
bool commitWhole(QSaveFile &file, QString &reason);

// Opens `file` (not yet open) unbuffered, writes `bytes` as its whole content and puts it in
// place; on failure the old file stays and `reason` says why.
bool saveWhole(QSaveFile &file, const QByteArray &bytes, QString &reason);

// A device that hands every write on whole to `file` (best opened unbuffered) and remembers the
// first that failed, for writers that never look at what a write returns (QPdfWriter).
class WholeWriteDevice : public QIODevice {
public:
    explicit WholeWriteDevice(QFileDevice &file);
    bool failed() const { return m_failed; }
    QString reason() const { return m_reason; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override;

private:
    QFileDevice &m_file;
    bool m_failed = false;
    QString m_reason;
};
