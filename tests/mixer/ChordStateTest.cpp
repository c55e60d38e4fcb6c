// The chord engine and its state with no window at all. This program runs on a
// QCoreApplication, where making any widget aborts, so every step below proves they need none.
#include "mixer/chords/ChordState.h"
#include "core/CoreState.h"
#include "core/settings/DisplaySettings.h"
#include "core/startup/StartupTables.h"
#include "mixer/chords/ChordEngine.h"

#include <QCoreApplication>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// The engine with the common shapes and everything its state announces, in order.
struct Bench {
    Bench()
    {
        coreState().NoteNamesSharp = NoteNamesSharpTable();
        coreState().NoteNamesFlat = NoteNamesFlatTable();
        engine.table().setShapes({ChordTable::makeShape("Maj", {0, 4, 7}),
                                  ChordTable::makeShape("m", {0, 3, 7}),
                                  ChordTable::makeShape("7", {0, 4, 7, 10})});
        engine.ResetNoteStates();
        ChordState &s = engine.state();
        QObject::connect(&s, &ChordState::chordRecognised,
                         [this](const QString &name) { heard << "chord " + name.trimmed(); });
        QObject::connect(&s, &ChordState::historyAdded,
                         [this](const QString &entry) { heard << "history " + entry; });
        QObject::connect(&s, &ChordState::historyCleared, [this] { heard << "history cleared"; });
        QObject::connect(&s, &ChordState::shownChanged,
                         [this](bool shown) { heard << (shown ? "shown" : "hidden"); });
        QObject::connect(&s, &ChordState::choiceChanged, [this](int channel, int scan) {
            heard << QStringLiteral("choice %1 %2").arg(channel).arg(scan);
        });
    }
    // A note-on as the player's dispatch hands it in, then its recognition.
    void play(int channel, int note)
    {
        engine.ChordNoteEvent(channel, note, 1);
        engine.RecognizeChord();
    }

    DisplaySettings display;
    ChordEngine engine{display};
    QStringList heard;
};

TEST(ChordState, ChordOfPlayedNotesIsAnnouncedOnceAndAgainAfterANewSong)
{
    Bench b;
    b.play(2, 60);
    b.play(2, 64);
    EXPECT_TRUE(b.heard.isEmpty()) << "two pitch classes name no chord";
    b.play(2, 67);
    b.play(2, 72); // C again, an octave up: the same chord
    b.engine.RecognizeChord();
    EXPECT_EQ(b.heard, QStringList{"chord C"});
    EXPECT_EQ(b.engine.state().lastChannel(), 2);

    // The next song starts on the chord the last one ended on: it is named again.
    b.heard.clear();
    b.engine.ResetNoteStates();
    b.engine.state().forgetLastChord();
    for (int note : {60, 64, 67})
        b.play(2, note);
    EXPECT_EQ(b.heard, QStringList{"chord C"});
}

TEST(ChordState, HistoryTakesEachPreviousChordOnceUntilTheSongStopsAndANewSongClearsIt)
{
    Bench b;
    ChordState &s = b.engine.state();
    s.recognise("F", "C");
    s.recognise("G", "F");
    s.recognise("G", "F"); // the same chord shown again: no second entry
    s.forgetLastHistoryEntry();
    s.recognise("G", "F");
    s.recognise("C", "");
    s.clearHistory();
    EXPECT_EQ(b.heard, (QStringList{"chord F", "history C", "chord G", "history F", "chord G",
                                    "chord G", "history F", "chord C", "history cleared"}));
}

TEST(ChordState, ShownFlagAndChoicesAnnounceOnlyChanges)
{
    Bench b;
    ChordState &s = b.engine.state();
    s.setChordsShown(true);
    s.setChordsShown(true);
    s.setChordsShown(false);
    s.setChannel(4);
    s.setChannel(99); // held at the last channel
    s.setScanMode(0);
    s.setScanMode(0);
    s.setChannel(ChordState::Automatic);
    EXPECT_EQ(b.heard, (QStringList{"shown", "hidden", "choice 4 -1", "choice 15 -1", "choice 15 0",
                                    "choice -1 0"}));
    EXPECT_FALSE(s.chordsShown());
    EXPECT_EQ(s.scanMode(), 0);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
