/*
 * Reads a whole file into memory, checks its RIFF header, then parses its chunks recursively. Each
 * chunk's 8-byte header (four-letter id, little-endian size) must fit inside its parent's range.
 * RIFF and LIST chunks recurse into their bodies after a four-byte list type, and other chunks
 * keep their bytes. find and findAll search the resulting tree depth first by id or list type.
 * readAvi reads stream headers from the first top chunk's strl lists, then hands the movi data
 * chunks to streams by the number their ids begin with.
 */
#include "support/RiffReader.h"

#include <QFile>
#include <QtEndian>

namespace {

std::uint32_t u32(const QByteArray &bytes, int at)
{
    return qFromLittleEndian<std::uint32_t>(bytes.constData() + at);
}
std::uint16_t u16(const QByteArray &bytes, int at)
{
    return qFromLittleEndian<std::uint16_t>(bytes.constData() + at);
}

bool isList(const QByteArray &id)
{
    return id == "RIFF" || id == "LIST";
}

// Parses the chunks in bytes [from, to) of `file`.
bool parse(const QByteArray &file, std::int64_t from, std::int64_t to, std::vector<RiffChunk> &out,
           QString &error)
{
    // The loop reads a header only while 8 bytes remain in the range, so u32 never reads past
    // `to`.
    std::int64_t at = from;
    while (at + 8 <= to) {
        RiffChunk chunk;
        chunk.id = file.mid(at, 4);
        const std::uint32_t size = u32(file, int(at + 4));
        const std::int64_t body = at + 8;
        // The sum is taken in 64 bits, so a size near 4 GiB cannot wrap around and pass the check.
        if (body + size > to) {
            error = QStringLiteral("chunk %1 at %2 runs past its parent")
                        .arg(QString::fromLatin1(chunk.id))
                        .arg(at);
            return false;
        }
        if (isList(chunk.id)) {
            chunk.listType = file.mid(body, 4);
            // The first four body bytes are the list type, so the children span body+4 to the end
            // of the list's stated size.
            if (!parse(file, body + 4, body + size, chunk.children, error))
                return false;
        } else {
            chunk.data = file.mid(body, size);
        }
        out.push_back(std::move(chunk));
        // Bodies are padded to even length: a 5-byte chunk at offset 12 has its body at 20, and
        // the next header starts at 20+5+1 = 26.
        at = body + size + (size & 1);
    }
    // Fewer than 8 leftover bytes cannot hold a header and fail the parse. When `at` lands beyond
    // `to`, as when a last odd-sized chunk has no pad byte, the parse passes.
    if (at < to && to - at < 8 && at != to) {
        error = QStringLiteral("%1 stray bytes at %2").arg(to - at).arg(at);
        return false;
    }
    return true;
}

// Pre-order: a matching child is added before its own descendants are searched, so results come in
// file order. The chunk passed in is never tested itself.
void collect(const RiffChunk &chunk, const QByteArray &key, std::vector<const RiffChunk *> &out)
{
    for (const RiffChunk &child : chunk.children) {
        if (child.id == key || child.listType == key)
            out.push_back(&child);
        collect(child, key, out);
    }
}

} // namespace

const RiffChunk *RiffChunk::find(const QByteArray &key) const
{
    const auto all = findAll(key);
    return all.empty() ? nullptr : all.front();
}

std::vector<const RiffChunk *> RiffChunk::findAll(const QByteArray &key) const
{
    std::vector<const RiffChunk *> out;
    collect(*this, key, out);
    return out;
}

// Unlike RiffChunk::find, this tests each top-level chunk's own list type before searching inside
// it. Its id is not tested.
const RiffChunk *RiffFile::find(const QByteArray &key) const
{
    for (const RiffChunk &top : chunks) {
        if (top.listType == key)
            return &top;
        if (const RiffChunk *found = top.find(key))
            return found;
    }
    return nullptr;
}

RiffFile RiffFile::read(const QString &path)
{
    RiffFile result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = "cannot open " + path;
        return result;
    }
    const QByteArray bytes = file.readAll();
    result.fileSize = bytes.size();
    // Twelve bytes hold the RIFF id, its size and the form type.
    if (bytes.size() < 12 || bytes.left(4) != "RIFF") {
        result.error = "no RIFF header";
        return result;
    }
    result.riffSize = u32(bytes, 4);
    // The parse covers the whole file rather than the stated riffSize, so top-level chunks after
    // the first are read too.
    result.ok = parse(bytes, 0, bytes.size(), result.chunks, result.error);
    return result;
}

const AviStream *AviContents::stream(const QByteArray &type) const
{
    for (const AviStream &s : streams)
        if (s.type == type)
            return &s;
    return nullptr;
}

// Streams are numbered in the order of their strl lists. A strl without strh or strf, or with a
// strh shorter than 8 bytes, is left out, and later streams take its place in the numbering.
AviContents readAvi(const RiffFile &file)
{
    AviContents avi;
    if (file.chunks.empty())
        return avi;
    const RiffChunk &riff = file.chunks.front();
    for (const RiffChunk *strl : riff.findAll("strl")) {
        AviStream s;
        const RiffChunk *strh = strl->find("strh");
        const RiffChunk *strf = strl->find("strf");
        if (!strh || !strf || strh->data.size() < 8)
            continue;
        s.type = strh->data.left(4);
        s.handler = strh->data.mid(4, 4);
        // These offsets follow the bitmap info header (width at 4, height at 8) and the wave
        // format header (tag 0, channels 2, rate 4, bits 14).
        if (s.type == "vids" && strf->data.size() >= 12) {
            s.width = int(u32(strf->data, 4));
            s.height = int(u32(strf->data, 8));
        } else if (s.type == "auds" && strf->data.size() >= 16) {
            s.formatTag = u16(strf->data, 0);
            s.channels = u16(strf->data, 2);
            s.rate = int(u32(strf->data, 4));
            s.bits = u16(strf->data, 14);
        }
        avi.streams.push_back(s);
    }
    for (const RiffChunk &top : file.chunks) {
        for (const RiffChunk *movi : top.findAll("movi")) {
            std::vector<const RiffChunk *> leaves;
            // Data chunks inside rec lists are flattened one level into the same sequence.
            for (const RiffChunk &c : movi->children) {
                if (c.id == "LIST") // rec lists
                    for (const RiffChunk &inner : c.children)
                        leaves.push_back(&inner);
                else
                    leaves.push_back(&c);
            }
            for (const RiffChunk *c : leaves) {
                bool numbered = false;
                // The id's first two characters give the stream number: "01wb" gives 1. "ix00"
                // does not parse as a number and is skipped.
                const int index = c->id.left(2).toInt(&numbered);
                if (!numbered || index >= int(avi.streams.size()))
                    continue;
                avi.streams[index].chunks.push_back(c->data);
                avi.streams[index].dataBytes += c->data.size();
                ++avi.moviChunks;
            }
        }
    }
    // Each idx1 entry is 16 bytes, so 160 bytes give 10 entries. Without idx1 under the first top
    // chunk, indexEntries stays -1.
    if (const RiffChunk *idx1 = riff.find("idx1"))
        avi.indexEntries = int(idx1->data.size() / 16);
    return avi;
}
