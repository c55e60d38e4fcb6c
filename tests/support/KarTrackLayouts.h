#pragma once

#include "support/SmfWriter.h"

#include <QStringList>

// KAR songs whose "@" information lines and syllables sit on tracks laid out in the ways
// found in the wild. Division 480 at 120 bpm: 14 syllables every half second from 1 s, the
// first line marked "\", the second "/", each syllable with a note on channel 1.
namespace KarTrackLayouts {

enum Layout {
    InfoWithWords,     // tempo on track 1; "@" lines and syllables on track 2
    InfoOnTempoTrack,  // tempo and "@" lines on track 1; syllables on track 2
    InfoOnItsOwnTrack, // tempo on track 1; "@" lines on track 2; syllables on track 3
};

inline const QStringList &syllables()
{
    static const QStringList s = {"\\Ev",   "ery ", "word ", "of ",  "this ", "song ", "shows",
                                  "/Here ", "is ",  "line ", "two ", "sung ", "to ",   "end"};
    return s;
}

inline QStringList lines()
{
    return {"Every word of this song shows", "Here is line two sung to end"};
}

// The track of the syllables, 1-based.
inline int syllableTrack(Layout layout)
{
    return layout == InfoOnItsOwnTrack ? 3 : 2;
}

inline QByteArray song(Layout layout)
{
    constexpr quint32 Beat = 480;
    SmfWriter file(1, Beat);
    auto info = [](SmfTrack &t) {
        t.text(0, "@KMIDI KARAOKE FILE").text(0, "@LENGL").text(0, "@TSome Song");
    };
    SmfTrack &first = file.addTrack();
    first.tempo(0, 500000);
    if (layout == InfoOnTempoTrack)
        info(first);
    if (layout == InfoOnItsOwnTrack)
        info(file.addTrack());
    SmfTrack &words = file.addTrack();
    if (layout == InfoWithWords)
        info(words);
    words.programChange(0, 0, 0);
    quint32 gap = 2 * Beat;
    for (const QString &s : syllables()) {
        words.text(gap, s.toLatin1()).noteOn(0, 0, 69, 100).noteOff(Beat - 80, 0, 69);
        gap = 80;
    }
    return file.toBytes();
}

} // namespace KarTrackLayouts
