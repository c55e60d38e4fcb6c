#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Writes ZIP archives for tests, entry by entry and byte for byte as asked: names go in raw
// (hostile ones included), and an entry can lie about its size or checksum, or claim to be a
// link or encrypted.
class ZipWriter {
public:
    struct Entry {
        QByteArray name;
        QByteArray data;
        bool deflate = false;
        quint32 unixMode = 0100644; // 0120777 makes a symbolic link (data: its target)
        qint64 declaredSize = -1;   // the uncompressed size written, -1: the real one
        bool badCrc = false;        // write a wrong checksum
        bool encrypted = false;     // set the encryption flag
    };

    void add(const QByteArray &name, const QByteArray &data) { entries.append({name, data}); }
    void add(const Entry &entry) { entries.append(entry); }

    QByteArray bytes() const;
    // Writes the archive; false when the file cannot be written.
    bool write(const QString &path) const;

    QList<Entry> entries;
};
