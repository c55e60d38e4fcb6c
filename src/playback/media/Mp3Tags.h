#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QtGlobal>

// A picture of a media song's lyrics: shown behind them from `timeMs` on.
struct Mp3Picture {
    QString file;
    qint32 timeMs = 0;
};

// What the ID3 v1 tag (the last 128 bytes) and the Lyrics3 v2 block before it say about an
// MP3 file. Sizes in the block are ASCII digits read only inside the block; a block or field
// that does not add up gives no Lyrics3 fields at all, and the ID3 fields stay.
struct Mp3Tags {
    static constexpr int Id3Size = 128;
    static constexpr int FooterSize = 15;    // six size digits and the end mark
    static constexpr int BeginMarkSize = 11; // the begin mark, not compared
    static constexpr int MaxPictures = 256;

    bool hasId3 = false;
    QString title, artist, album, year, author, info;
    bool hasLyrics = false;      // IND byte 0 is "1"
    bool timedLyrics = false;    // IND byte 1 is "1"
    bool hasLyricsField = false; // a LYR field was read
    QByteArray lyrics;           // its bytes, an LRC text
    QList<Mp3Picture> pictures;
    qint64 fileLength = 0;

    // The 1-based position of the ID3 tag, as the reader reports it.
    qint64 tagPosition() const { return fileLength - 127; }
    // One "Title: ...", "Album: ...", ... line, each ending in CR LF, per field that is set.
    QString infoText() const;
    // The MP3 information box: "No Info" without a tag, else the lines and the lyric size.
    QString infoBoxText() const;

    // `tail` holds the last bytes of a file `fileLength` long (all of it when shorter);
    // picture names without a folder get `songFolder`.
    static Mp3Tags parse(QByteArrayView tail, qint64 fileLength, const QString &songFolder);
    // Reads the file's tail: the tag and, when its footer asks for it, the block.
    static Mp3Tags read(const QString &path);
    // Appends the entries of an IMG field ("file||description||time" per line).
    void SplitImageLinks(const QString &text, const QString &songFolder);
};
