/*
 * Assembles a ZIP archive in memory in one pass: for each entry a local header and its data go to
 * the output, while a matching central-directory record carrying that header's offset collects in
 * a second buffer. The central directory and the end record follow all entries, and write only
 * saves the result of bytes.
 */
#include "support/ZipWriter.h"

#include <QFile>
#include <QtEndian>

#include <array>

namespace {

quint32 crc32(const QByteArray &data)
{
    // Built once, on first use, for the byte-at-a-time loop below.
    static const auto table = [] {
        std::array<quint32, 256> t{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    quint32 c = 0xFFFFFFFFu;
    for (char byte : data)
        c = table[(c ^ quint8(byte)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void put16(QByteArray &out, quint32 v)
{
    out.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF));
}

void put32(QByteArray &out, quint32 v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// Raw deflate data: qCompress gives a 4-byte length, a 2-byte zlib header, the data and a
// 4-byte checksum.
QByteArray deflateRaw(const QByteArray &data)
{
    const QByteArray z = qCompress(data, 6);
    // Drops the 6 leading bytes and the 4 trailing ones: a 30-byte result keeps its 20 bytes from
    // offset 6.
    return z.mid(6, z.size() - 10);
}

} // namespace

QByteArray ZipWriter::bytes() const
{
    QByteArray out, central;
    for (const Entry &e : entries) {
        const QByteArray stored = e.deflate ? deflateRaw(e.data) : e.data;
        // The checksum is always over the uncompressed data; XOR with a nonzero mask makes a
        // badCrc value always differ from the real one.
        const quint32 crc = crc32(e.data) ^ (e.badCrc ? 0x5A5A5A5Au : 0u);
        const quint32 size = quint32(e.declaredSize >= 0 ? e.declaredSize : e.data.size());
        const quint16 flags = 0x0800 | (e.encrypted ? 1 : 0); // UTF-8 names
        const quint16 method = e.deflate ? 8 : 0;
        const quint32 offset = quint32(out.size());

        put32(out, 0x04034b50);
        put16(out, 20);
        put16(out, flags);
        put16(out, method);
        put32(out, 0); // time and date
        put32(out, crc);
        // The compressed size is always the real stored length; only the uncompressed size can be
        // declared falsely.
        put32(out, quint32(stored.size()));
        put32(out, size);
        put16(out, quint32(e.name.size()));
        put16(out, 0);
        out += e.name;
        out += stored;

        put32(central, 0x02014b50);
        put16(central, (3 << 8) | 20); // made by Unix
        put16(central, 20);
        put16(central, flags);
        put16(central, method);
        put32(central, 0);
        put32(central, crc);
        put32(central, quint32(stored.size()));
        put32(central, size);
        put16(central, quint32(e.name.size()));
        put16(central, 0); // extra
        put16(central, 0); // comment
        put16(central, 0); // disk
        put16(central, 0); // internal attributes
        // With the Unix "made by" value above, readers take the high half of the external
        // attributes as the file mode.
        put32(central, e.unixMode << 16);
        put32(central, offset);
        central += e.name;
    }
    const quint32 centralOffset = quint32(out.size());
    out += central;
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    // The entry count appears twice, for this disk and in total; counts and sizes are cut to 16 or
    // 32 bits.
    put16(out, quint32(entries.size()));
    put16(out, quint32(entries.size()));
    put32(out, quint32(central.size()));
    put32(out, centralOffset);
    put16(out, 0);
    return out;
}

bool ZipWriter::write(const QString &path) const
{
    QFile f(path);
    // False when the file cannot be opened or the write reports an error.
    return f.open(QIODevice::WriteOnly) && f.write(bytes()) >= 0;
}
