// Times the syllable highlight against the note it belongs to, as heard. The program as main()
// assembles it plays a KAR of 70 organ notes 0.6 s apart, a syllable each, eight to a line, on
// the built-in synthesizer into the null sink of a private PulseAudio server, kept running by a
// silent stream and recorded. For each syllable, the moment the lyrics window first paints it in
// the sung colour is set against the moment the sink played its note's first sample: each
// sample is placed on the steady clock at the earliest moment it could have been read from the
// recording (the least delay of the monitor's delivery). Printed: the offset's median, earliest
// and latest, and its spread between the 5th and 95th percentiles, for the song played while
// the synthesizer's stream runs and after 6 s of quiet (the song opens a new stream).
// Goal: every syllable within 30 ms of its note, at a steady offset. A sound server that falls
// behind (a busy machine) delays a note after its syllable has lit: the earliest offsets show it.
#include "core/neighbours/Neighbours.h"
#include "core/neighbours/SongRequest.h"
#include "lyrics/LyricsWindowServices.h"
#include "playback/player/SongPlayer.h"
#include "support/OffscreenPlatform.h"
#include "support/ProgramOnSink.h"
#include "support/PulseAudioServer.h"
#include "support/SinkRecording.h"
#include "support/SyllablePaints.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int Syllables = 70;
// A sample above this (about -47 dBFS) is sound; sounds 100 ms apart are two notes.
constexpr int Audible = 150;
constexpr int PartingMs = 100;

struct Offsets {
    std::vector<double> ms; // painted lit less heard, per syllable in order
    double firstMs = NAN;   // the song's first syllable
    int neverLit = 0;
    int unmatched = 0; // no note heard within 300 ms of the paint
    int notesHeard = 0;
};

// Plays the song `quietMs` after the program started and times every syllable.
Offsets playOnce(const PulseAudioServer &server, const QString &path, int quietMs)
{
    Offsets result;
    SinkRecording recording(server);
    if (!recording.start(true)) {
        std::printf("  %s\n", qPrintable(recording.error()));
        return result;
    }
    ProgramOnSink rig;
    rig.start({});
    auto *lyrics = dynamic_cast<LyricsWindowServices *>(neighbours().lyrics);
    if (!lyrics || !lyrics->renderer().KaraokeForm()) {
        std::printf("  no lyrics window\n");
        return result;
    }
    SyllablePaints lit(lyrics->renderer(), [&] { return rig.clock.now(); });
    const auto runFor = [&](int ms) {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < ms) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            recording.poll();
        }
    };
    runFor(quietMs);
    const qint64 from = recording.poll();
    rig.program->player().PlaySong(SongRequest::ofFile(path, SongRequest::Origin::Library));
    runFor(Syllables * 600 + 5000); // and the time the sound may have been held

    const std::vector<SinkRecording::Sound> notes = recording.sounds(from, Audible, PartingMs);
    result.notesHeard = int(notes.size());
    std::vector<ClockMicros> onsets;
    for (const SinkRecording::Sound &note : notes)
        onsets.push_back(recording.playedAtUs(note.first));
    // Each syllable against the note heard nearest to its paint, within half their distance: a
    // note the server splits or loses takes no other syllable's place.
    for (int k = 0; k < Syllables; ++k) {
        const ClockMicros painted = lit.paintedAt(k);
        if (painted == NoDeadline) {
            ++result.neverLit;
            continue;
        }
        const auto nearest = std::min_element(onsets.begin(), onsets.end(), [&](auto a, auto b) {
            return std::abs(a - painted) < std::abs(b - painted);
        });
        if (nearest == onsets.end() || std::abs(*nearest - painted) >= 300'000) {
            ++result.unmatched;
            continue;
        }
        result.ms.push_back(double(painted - *nearest) / 1000.0);
        if (k == 0)
            result.firstMs = result.ms.back();
    }
    return result;
}

void report(const char *road, const Offsets &o)
{
    if (o.ms.empty()) {
        std::printf("  %-26s nothing to time (%d notes heard)\n", road, o.notesHeard);
        return;
    }
    std::vector<double> sorted = o.ms;
    std::sort(sorted.begin(), sorted.end());
    const auto at = [&](double q) { return sorted[std::size_t(q * double(sorted.size() - 1))]; };
    std::printf("  %-26s median %6.1f ms, earliest %6.1f, latest %6.1f, spread (5th-95th) %5.1f ms;"
                " first syllable %6.1f ms;\n  %-26s notes heard %d, syllables never painted lit %d,"
                " without a note within 300 ms %d\n",
                road, at(0.5), sorted.front(), sorted.back(), at(0.95) - at(0.05), o.firstMs, "",
                o.notesHeard, o.neverLit, o.unmatched);
}

} // namespace

int main(int argc, char **argv)
{
    useOffscreenUnlessSet();
    QApplication app(argc, argv);
    PulseAudioServer server;
    if (!server.running()) {
        std::printf("Syllable highlight: skipped, %s\n", qPrintable(server.error()));
        return 0;
    }
    QTemporaryDir dir;
    const QString path = dir.filePath("organ.kar");
    organSyllables(Syllables).writeFile(path);
    std::printf("Syllable highlight against the heard note: %d organ notes 0.6 s apart, a syllable "
                "each,\neight to a line, into a null sink (offset: painted lit less heard, + is "
                "late; goal:\nevery syllable within 30 ms of its note, at a steady offset):\n",
                Syllables);
    report("the stream running", playOnce(server, path, 1000));
    report("after 6 s of quiet", playOnce(server, path, 6000));
    return 0;
}
