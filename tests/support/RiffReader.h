#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

// Reads a RIFF file (an AVI) into its chunk tree, checking every size on the way.
struct RiffChunk {
    QByteArray id;       // "RIFF", "LIST" or a leaf's four letters
    QByteArray listType; // of RIFF and LIST chunks
    QByteArray data;     // of leaves
    std::vector<RiffChunk> children;

    // The first descendant (depth first) with this id or list type; null when none.
    const RiffChunk *find(const QByteArray &idOrType) const;
    std::vector<const RiffChunk *> findAll(const QByteArray &idOrType) const;
};

struct RiffFile {
    bool ok = false;
    QString error;
    std::uint32_t riffSize = 0; // the size the header states
    std::int64_t fileSize = 0;
    std::vector<RiffChunk> chunks; // top level: RIFF (and AVIX) chunks

    static RiffFile read(const QString &path);
    const RiffChunk *find(const QByteArray &idOrType) const;
};

// The streams of an AVI as its headers and its movi list hold them.
struct AviStream {
    QByteArray type;                                     // "vids" or "auds"
    QByteArray handler;                                  // of a video stream, e.g. "MJPG"
    int width = 0, height = 0;                           // vids
    int formatTag = 0, channels = 0, rate = 0, bits = 0; // auds
    std::vector<QByteArray> chunks;                      // the stream's data chunks in file order
    std::int64_t dataBytes = 0;
};

struct AviContents {
    std::vector<AviStream> streams;
    int indexEntries = -1; // idx1 entries, -1 without idx1
    int moviChunks = 0;    // data chunks in movi
    const AviStream *stream(const QByteArray &type) const;
};

AviContents readAvi(const RiffFile &file);
