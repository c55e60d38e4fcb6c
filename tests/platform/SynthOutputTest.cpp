/*
 * Tests the built-in software synthesizer path, from choosing a sound font file and listing output
 * devices to rendering timed notes into audio. Most tests drive it through the mMidiOut functions
 * on a virtual clock: SilentSynthHarness supplies the clock, the engine and a synth whose rendered
 * left channel can be read back. EngineHarness::queue stores timed messages before mMidiOutStart,
 * and they play as the clock is advanced. Other tests drive SynthRenderer block by block and the
 * SynthAudioTap ring directly. At the 44100 Hz rate used throughout, a note due 500 ms after the
 * start belongs at frame 22050.
 */
#include "platform/engine/MidiOutApi.h"
#include "platform/queue/TimedMidiEngine.h"
#include "platform/queue/VirtualClock.h"
#include "platform/sound/FluidSynthOutput.h"
#include "platform/sound/SoundFontSearch.h"
#include "platform/sound/SynthAudioTap.h"
#include "platform/sound/SystemOutputDevices.h"
#include "support/EngineHarness.h"
#include "support/SilentSynthHarness.h"
#include "support/TempAppHome.h"
#include "support/ToneAnalysis.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Returns the index of the first sample whose magnitude exceeds 1e-6, or -1 when none does (an
// empty vector included); the tests read it as the frame where a note begins.
int firstSound(const std::vector<float> &samples)
{
    for (std::size_t i = 0; i < samples.size(); ++i)
        if (std::fabs(samples[i]) > 1e-6f)
            return int(i);
    return -1;
}

// Makes the parent folders and writes a file with a short fixed header, returning its path, so the
// search sees an existing, readable file.
QString touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("sfbk");
    return path;
}
} // namespace

// Each font touched later outranks the ones before it: TimGM6mb, then the HQ .sf3 in place of it,
// then FluidR3_GM.sf2 in place of both, while a readable setting beats every found font.
TEST(SoundFontSearch, SettingWinsThenTheKnownFontsInTheirOrder)
{
    TempAppHome home;
    const QString sf2 = home.root() + "/sf2";
    const QString sf3 = home.root() + "/sf3";
    const std::vector<std::string> folders{sf2.toStdString(), sf3.toStdString()};
    // The folder list stays the same for every call; only the setting changes, and results are
    // compared as QStrings.
    auto choose = [&](const QString &setting) {
        return QString::fromStdString(SoundFontSearch::choose(setting.toStdString(), folders));
    };

    EXPECT_EQ(choose(""), "");
    const QString tim = touch(sf2 + "/TimGM6mb.sf2");
    EXPECT_EQ(choose(""), tim);
    const QString muse = touch(sf3 + "/MuseScore_General-HQ.sf3");
    // A .sf2 with the MuseScore name changes nothing: the next expectation still picks the .sf3.
    touch(sf3 + "/MuseScore_General.sf2"); // not the pattern
    EXPECT_EQ(choose(""), muse);
    const QString fluid = touch(sf3 + "/FluidR3_GM.sf2");
    EXPECT_EQ(choose(""), fluid);
    const QString own = touch(home.root() + "/mine/Piano.sf2");
    // The setting's file lies outside both search folders, yet it is returned as is even though
    // fonts were found.
    EXPECT_EQ(choose(own), own);
    // A setting that names nothing readable falls back to the search.
    EXPECT_EQ(choose(home.root() + "/mine/missing.sf2"), fluid);
}

// With the last option naming a path that does not exist, the port count is zero; index -1 still
// describes the built-in synthesizer, and index 0 is out of range.
TEST(SystemOutputDevices, ListsTheBuiltInSynthesizerAndNoPortsWithoutASequencer)
{
    SystemOutputDevices devices(SystemOutputDevices::Options{{}, {}, {}, "/nonexistent/seq"});
    EXPECT_EQ(devices.portCount(), 0);
    OutputDeviceCaps caps;
    ASSERT_TRUE(devices.describe(-1, caps));
    EXPECT_STREQ(caps.productName, "Built-in synthesizer");
    EXPECT_EQ(caps.technology, OutputDeviceCaps::Synth);
    EXPECT_FALSE(devices.describe(0, caps));
}

TEST(BuiltInSynthesizer, OpensSilentlyWithoutAudioAndPlaysTheSongOnTheClock)
{
    SilentSynthHarness h;
    // Device -1 is the built-in synthesizer, as described in the device test above.
    ASSERT_NE(mMidiOutInit(-1, 0, 0, -1, 1, CallbackLog::callback), 0);
    ASSERT_NE(mMidiOutOpen(-1), 0);
    EXPECT_EQ(mMidiOutSilent(), 1);
    for (int i = 0; i < 4; ++i) {
        // Note i is on at i*250 ms and off 200 ms later; the last argument numbers the eight
        // messages 1 to 8 in time order, which is the order the callback log must show.
        EngineHarness::queue(i * 250, 0x90, std::uint8_t(60 + i), 100, i * 2 + 1);
        EngineHarness::queue(i * 250 + 200, 0x80, std::uint8_t(60 + i), 0, i * 2 + 2);
    }
    mMidiOutStart(0, 0, 0, 0);
    h.clock.advanceToMs(600);
    // The position follows the virtual clock exactly: 600 ms after a start at 0.
    EXPECT_EQ(mMidiOutPosition(), 600);
    h.clock.advanceToMs(1000);
    ASSERT_TRUE(CallbackLog::waitFor(8));
    EXPECT_EQ(CallbackLog::values(), (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    // 44100 * 99 / 100 = 43659 frames, so at least 99% of one second must have been rendered by
    // 1000 ms.
    EXPECT_GE(h.synth().renderedLeft().size(), 44100u * 99 / 100);
}

// The synthesizer's audio thread never runs above the scheduler that feeds it: below it while
// the scheduler has real-time priority, with none while the scheduler has none.
TEST(BuiltInSynthesizer, AudioThreadAsksForAPriorityBelowTheScheduler)
{
    SilentSynthHarness h;
    ASSERT_NE(mMidiOutInit(-1, 0, 0, 0, 1, nullptr), 0);
    ASSERT_NE(mMidiOutOpen(-1), 0);
    // After this init the audio thread asks for no priority at all.
    EXPECT_EQ(h.synth().audioPriority(), 0);

    // Only the third argument differs from the init before; after it the synth's priority must
    // follow the scheduler.
    ASSERT_NE(mMidiOutInit(0, 0, 1, 0, 1, nullptr), 0);
    // Without the right to real-time scheduling the scheduler keeps none, and so does the synth.
    const int below = h.engine.realTimeActive() ? TimedMidiEngine::SchedulerPriority - 10 : 0;
    EXPECT_EQ(h.synth().audioPriority(), below);
    ASSERT_NE(mMidiOutClose(), 0);
    // Closing and reopening must derive the same priority again from the scheduler's present
    // state.
    ASSERT_NE(mMidiOutOpen(-1), 0); // opened anew while the scheduler has it
    EXPECT_EQ(h.synth().audioPriority(), below);
    EXPECT_LT(h.synth().audioPriority(), TimedMidiEngine::SchedulerPriority);

    // With the third argument back at 0, the audio priority falls to 0 while the device is still
    // open.
    ASSERT_NE(mMidiOutInit(0, 0, 0, 0, 1, nullptr), 0);
    EXPECT_EQ(h.synth().audioPriority(), 0);
}

// No search folder exists and the setting yields an empty string, so no font can be found:
// open(-1) returns 0 and the engine stays Closed.
TEST(BuiltInSynthesizer, OpenFailsWithoutASoundFont)
{
    VirtualClock clock;
    SystemOutputDevices devices(SystemOutputDevices::Options{
        {"/nonexistent"}, [] { return std::string(); }, {}, "/nonexistent/seq"});
    TimedMidiEngine engine(clock, devices);
    ASSERT_NE(engine.init(true, {}, nullptr), 0);
    EXPECT_EQ(engine.open(-1), 0);
    EXPECT_EQ(engine.status(), MidiEngine::Closed);
}

TEST(BuiltInSynthesizer, OfflineRenderStartsTheNoteAtTheFrameOfItsDueTime)
{
    SilentSynthHarness h;
    ASSERT_NE(mMidiOutInit(-1, 0, 0, 0, 1, nullptr), 0);
    ASSERT_NE(mMidiOutOpen(-1), 0);
    // Program change at 0 ms, note on at 500 ms; advancing in 10 ms steps makes rendering happen
    // period by period, as it would in use.
    EngineHarness::queue(0, 0xC0, 0, 0);
    EngineHarness::queue(500, 0x90, 60, 110);
    mMidiOutStart(0, 0, 0, 0);
    for (int ms = 10; ms <= 800; ms += 10)
        h.clock.advanceToMs(ms);

    const std::vector<float> left = h.synth().renderedLeft();
    // 30000 frames is about 680 ms at 44100 Hz, well past the note's frame 22050.
    ASSERT_GE(left.size(), 30000u);
    const int first = firstSound(left);
    EXPECT_GE(first, 22050);
    // The note's first sample must fall within one period of frame 22050, so its timing error is
    // under periodSize frames.
    EXPECT_LT(first, 22050 + h.synth().periodSize());
}

TEST(BuiltInSynthesizer, TapGetsEveryRenderedBlockOfTheSilentSynthesizer)
{
    SilentSynthHarness h;
    SynthAudioTap tap;
    ASSERT_NE(mMidiOutInit(-1, 0, 0, 0, 1, nullptr), 0);
    // Attaching a tap needs an open device: 0 before mMidiOutOpen, 1 after.
    EXPECT_EQ(mMidiOutAudioTap(&tap), 0) << "no device open";
    ASSERT_NE(mMidiOutOpen(-1), 0);
    ASSERT_EQ(mMidiOutAudioTap(&tap), 1);
    EngineHarness::queue(0, 0xC0, 73, 0); // flute
    EngineHarness::queue(500, 0x90, 69, 110);
    mMidiOutStart(0, 0, 0, 0);
    for (int ms = 10; ms <= 1000; ms += 10)
        h.clock.advanceToMs(ms);
    // Detaching the tap before reading means nothing is rendered into it while the buffer is
    // compared.
    mMidiOutAudioTap(nullptr);

    std::vector<float> stereo(2 * 44100);
    // The buffer holds one second of interleaved stereo; the frame count read must equal the
    // synth's own rendered length, so the tap missed no block.
    const int frames = tap.read(stereo.data(), 44100);
    EXPECT_EQ(tap.rate(), 44100);
    const std::vector<float> kept = h.synth().renderedLeft();
    ASSERT_EQ(std::size_t(frames), kept.size());
    std::vector<float> left(static_cast<std::size_t>(frames));
    // Frames are interleaved left then right, so the even indices are the left channel.
    for (int i = 0; i < frames; ++i)
        left[i] = stereo[2 * i];
    EXPECT_EQ(left, kept);
    const int first = firstSound(left);
    EXPECT_GE(first, 22050);
    EXPECT_LT(first, 22050 + h.synth().periodSize());
    ASSERT_GT(frames, 22050 + 8192);
    // The window skips the first 2048 frames (about 46 ms) after the note's frame and spans 8192
    // frames; note 69 is 440 Hz, so the strongest peak between 300 and 600 Hz must be within 9 Hz
    // of it.
    const std::vector<float> note(left.begin() + 22050 + 2048, left.begin() + 22050 + 8192 + 2048);
    EXPECT_NEAR(strongestFrequency(note, 44100, 300, 600), 440, 9);
}

TEST(SynthAudioTapRing, AFullRingDropsTheNewestFramesAndKeepsOrder)
{
    // The ring holds 4 frames. The first write stores 3; the second finds room for only 1, keeps
    // its first frame (1, -1) and drops the rest, so the read gives 1, 2, 3, 1.
    SynthAudioTap tap(4);
    const float l[] = {1, 2, 3}, r[] = {-1, -2, -3};
    tap.rendered(l, r, 3, 8000);
    tap.rendered(l, r, 3, 8000);
    float out[8] = {};
    EXPECT_EQ(tap.read(out, 4), 4);
    EXPECT_EQ(std::vector<float>(out, out + 8), (std::vector<float>{1, -1, 2, -2, 3, -3, 1, -1}));
    // With the ring emptied, these 3 frames fit but wrap round the end of the storage, and they
    // still come out in order, the last one at out[4].
    tap.rendered(l, r, 3, 8000);
    EXPECT_EQ(tap.read(out, 4), 3) << "the ring wraps";
    EXPECT_EQ(out[4], 3);
    // framesRendered counts every frame offered, 3 + 3 + 3 = 9, dropped frames included.
    EXPECT_EQ(tap.framesRendered(), 9);
}

TEST(BuiltInSynthesizer, ARenderBlockAppliesEachMessageAtItsOwnFrame)
{
    SynthRenderer renderer(44100);
    ASSERT_TRUE(renderer.loadSoundFont(TimGM6mb));
    // The anchor makes 1,000,000 µs frame 0, so a note due 500,000 µs later belongs at frame
    // 22050.
    renderer.setAnchor(1000000);
    const std::uint8_t on[] = {0x90, 60, 110};
    renderer.push(on, 3, 1000000 + 500000);
    std::vector<float> left(44100), right(44100);
    renderer.render(left.data(), right.data(), 44100, 0);
    const int first = firstSound(left);
    EXPECT_GE(first, 22050);
    // The start may lag the due frame only by the synthesizer's internal block of 64 frames.
    EXPECT_LT(first, 22050 + 64); // the synthesizer's own block
}

// Songs that ride the expression controller send it many times a note, while the release of
// earlier notes still rings: every change reaches every voice of the channel.
TEST(BuiltInSynthesizer, AFloodOfControllerChangesLosesNoNoteOffAndItsLastChangeIsHeard)
{
    SynthRenderer renderer(44100);
    ASSERT_TRUE(renderer.loadSoundFont(TimGM6mb));
    renderer.setAnchor(0);
    auto push = [&](std::uint8_t status, std::uint8_t data1, std::uint8_t data2, ClockMicros due) {
        const std::uint8_t bytes[] = {status, data1, data2};
        // A program change (status C) carries one data byte, every other message here two.
        renderer.push(bytes, status >> 4 == 0xC ? 2 : 3, due);
    };
    // Expression changes between two blocks of the synthesizer, the last closing it.
    auto flood = [&](ClockMicros due, std::uint8_t last) {
        // 1001 expression messages, all due at the same instant, cycle through 64..127 and end on
        // the closing value.
        for (int i = 0; i < 1000; ++i)
            push(0xB0, 11, std::uint8_t(64 + i % 64), due);
        push(0xB0, 11, last, due);
    };
    constexpr int Block = 256;
    std::vector<float> left(Block), right(Block);
    std::int64_t frame = 0;
    float loudest = 0; // over the blocks rendered by the last call
    // Renders 256-frame blocks while the end of the next block, as a time given by timeOfFrame, is
    // at or before until; loudest is reset on each call, so it covers only this call's blocks.
    auto renderUntil = [&](ClockMicros until) {
        loudest = 0;
        while (renderer.timeOfFrame(frame + Block) <= until) {
            renderer.render(left.data(), right.data(), Block, frame);
            frame += Block;
            for (float v : left)
                loudest = std::max(loudest, std::fabs(v));
        }
    };

    push(0xC0, 48, 0, 0); // strings, which ring on after their note off
    // 24 keys, 48 to 71, are held at velocity 100.
    for (std::uint8_t key = 48; key < 72; ++key)
        push(0x90, key, 100, 0);
    renderUntil(300'000);
    // The first call lets the notes settle; the second measures full loudness between 300 and 400
    // ms.
    renderUntil(400'000);
    const float full = loudest;
    const int voices = renderer.activeVoices();
    ASSERT_GE(voices, 24);

    // The expression controller does not end notes, so the voice count must stay the same while
    // the sound drops below an eighth of full.
    flood(500'000, 0);
    renderUntil(700'000);
    renderUntil(800'000);
    EXPECT_EQ(renderer.activeVoices(), voices) << "the notes still sound";
    EXPECT_LT(loudest, full / 8) << "the expression closed at the end of the flood";

    // The last value, 127, comes due together with all 24 note offs at 1 s: the next 50 ms must be
    // louder than a quarter of full, and by 12 s no voice may remain.
    flood(1'000'000, 127);
    for (std::uint8_t key = 48; key < 72; ++key)
        push(0x80, key, 0, 1'000'000);
    renderUntil(1'050'000);
    EXPECT_GT(loudest, full / 4) << "the notes ring out at full expression";
    renderUntil(12'000'000);
    EXPECT_EQ(renderer.activeVoices(), 0) << "every note off reached its voices";
}

TEST(BuiltInSynthesizer, RenderingPausesWhenQuietAndTheNextNoteSoundsAtItsDueTime)
{
    SilentSynthHarness h;
    ASSERT_NE(mMidiOutInit(-1, 0, 0, 0, 1, nullptr), 0);
    ASSERT_NE(mMidiOutOpen(-1), 0);
    EngineHarness::queue(0, 0xC0, 0, 0);
    EngineHarness::queue(100, 0x90, 60, 110);
    EngineHarness::queue(300, 0x80, 60, 0);
    mMidiOutStart(0, 0, 0, 0);
    for (int ms = 10; ms <= 6000; ms += 10)
        h.clock.advanceToMs(ms);
    // Five and a half seconds after the note off, with nothing left sounding, the synth has
    // stopped rendering.
    ASSERT_TRUE(h.synth().pausedWhenIdle());
    const std::size_t quietAt = h.synth().renderedLeft().size();
    for (int ms = 6010; ms <= 9000; ms += 10)
        h.clock.advanceToMs(ms);
    EXPECT_EQ(h.synth().renderedLeft().size(), quietAt); // nothing rendered while quiet

    // The next song: its first note is due 500 ms after its start, at 9.5 s.
    mMidiOutStop();
    // Stop and reset, then the next song starts at clock time 9000 ms.
    mMidiOutReset(0);
    EngineHarness::queue(0, 0xC0, 0, 0);
    EngineHarness::queue(500, 0x90, 64, 110);
    mMidiOutStart(0, 0, 0, 0);
    for (int ms = 9010; ms <= 10000; ms += 10)
        h.clock.advanceToMs(ms);
    // Rendering resumes so that frame quietAt stands for 9000 ms: the note due at 9.5 s then lies
    // 22050 frames past it, within one period.
    EXPECT_FALSE(h.synth().pausedWhenIdle());
    const std::vector<float> left = h.synth().renderedLeft();
    const std::vector<float> after(left.begin() + std::ptrdiff_t(quietAt), left.end());
    const int first = firstSound(after);
    EXPECT_GE(first, 22050);
    EXPECT_LT(first, 22050 + h.synth().periodSize());
}
