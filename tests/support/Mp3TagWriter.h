#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Writes the tail of an MP3 file: some audio bytes, a Lyrics3 v2 block when it has fields,
// and an ID3 v1 tag. Sizes can be given as text to make damaged blocks.
struct Mp3TagWriter {
    QByteArray audio = QByteArray(300, char(0xFF));
    bool id3 = true;
    QByteArray title, artist, album, year, comment;
    QList<QByteArray> fields; // raw fields, see field()
    QByteArray sizeText;      // the footer's size digits; empty: the block's real size
    QByteArray endMark = "LYRICS200";

    static QByteArray field(const QByteArray &id, const QByteArray &data)
    {
        return id + QByteArray::number(data.size()).rightJustified(5, '0') + data;
    }
    static QByteArray padded(const QByteArray &text, int size)
    {
        QByteArray out = text.left(size);
        out.append(QByteArray(size - out.size(), '\0'));
        return out;
    }
    QByteArray block() const
    {
        QByteArray b = "LYRICSBEGIN";
        for (const QByteArray &f : fields)
            b += f;
        return b;
    }
    QByteArray bytes() const
    {
        QByteArray out = audio;
        if (!fields.isEmpty()) {
            const QByteArray b = block();
            out += b;
            out += (sizeText.isEmpty() ? QByteArray::number(b.size()).rightJustified(6, '0')
                                       : sizeText) +
                   endMark;
        }
        if (id3) {
            out += "TAG" + padded(title, 30) + padded(artist, 30) + padded(album, 30) +
                   padded(year, 4) + padded(comment, 30) + QByteArray(1, char(12));
        }
        return out;
    }
};
