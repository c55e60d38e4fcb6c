/*
 * Builds the song as a type-1 standard MIDI file of three tracks: a conductor (tempo, 4/4, "@T"
 * title), the melody, and the words as text events. Each track gets a Timed helper that turns
 * absolute millisecond times into the delta times the writer takes, so events must be added in
 * rising time order. messageCount counts the same events by repeating toBytes's loops
 * arithmetically.
 */
#include "support/KaraokeSong.h"

#include "support/SmfWriter.h"

#include <QSaveFile>

namespace {
// Writes events at absolute times (ms = ticks) on one track.
class Timed {
public:
    explicit Timed(SmfTrack &track) : m_track(track) {}
    quint32 at(int ms)
    {
        // Delta since the previous event; a time earlier than that gives 0, so the event lands at
        // the previous time. For example at(250) after at(200) returns 50.
        const quint32 d = quint32(ms > m_last ? ms - m_last : 0);
        m_last = std::max(m_last, ms);
        return d;
    }
    SmfTrack &track() { return m_track; }

private:
    SmfTrack &m_track;
    int m_last = 0;
};
} // namespace

QList<int> KaraokeSong::noteTimes() const
{
    QList<int> times;
    for (int t = firstNoteMs; t + noteLengthMs <= lengthMs; t += noteEveryMs)
        times << t;
    return times;
}

QByteArray KaraokeSong::toBytes() const
{
    SmfWriter w(1, Division);
    SmfTrack &conductor = w.addTrack();
    conductor.tempo(0, 500000).timeSignature(0, 4, 4).text(0, ("@T" + title).toLatin1());

    SmfTrack &music = w.addTrack();
    Timed m(music);
    music.trackName(0, "Melody");
    if (gsReset)
        music.sysEx(m.at(0), QByteArray::fromHex("4110421240007F0041F7"));
    if (bankSelects) {
        music.controlChange(m.at(0), 0, 0, 1).controlChange(0, 0, 32, 2);
    }
    music.programChange(m.at(0), 0, program);
    const QList<int> times = noteTimes();
    for (int i = 0; i < times.size(); ++i) {
        if (keyAt(i) <= 0)
            continue; // a rest
        music.noteOn(m.at(times[i]), 0, keyAt(i), 100);
        for (int c = 0; c < extraControllersPerNote; ++c)
            music.controlChange(m.at(times[i] + 1 + c % (noteLengthMs - 2)), 0, 11, 100 + c % 27);
        music.noteOff(m.at(times[i] + noteLengthMs), 0, keyAt(i));
    }

    SmfTrack &words = w.addTrack();
    Timed l(words);
    words.text(0, "@KMIDI KARAOKE FILE").trackName(0, "Words");
    int s = 0;
    for (int t = firstNoteMs; t < lengthMs - noteLengthMs; t += lyricEveryMs, ++s) {
        const QString syllable = syllables[s % syllables.size()];
        if (!syllable.isEmpty())
            words.text(l.at(t), syllable.toLatin1());
    }
    return w.toBytes();
}

int KaraokeSong::messageCount() const
{
    // Tempo, time signature and title, plus end of track.
    int conductor = 3 + 1;
    int music = 1 + (gsReset ? 1 : 0) + (bankSelects ? 2 : 0) + 1 +
                int(noteTimes().size()) * (2 + extraControllersPerNote) + 1;
    int lyrics = 0;
    for (int t = firstNoteMs; t < lengthMs - noteLengthMs; t += lyricEveryMs)
        ++lyrics;
    int words = 2 + lyrics + 1;
    return conductor + music + words;
}

bool KaraokeSong::writeFile(const QString &path) const
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(toBytes());
    return f.commit();
}
