/*
 * Holds MIDI messages in a mutex-guarded deque ordered by due time and plays them into FluidSynth
 * at exact frames. render() takes each message whose frame falls inside the block, renders the
 * synthesizer up to that frame, then applies the message. A pending message that only sets a level
 * is skipped when a later pending message sets the same level before FluidSynth's next internal
 * block. Clock times and frames are converted through the anchor and the sample rate.
 */
#include "platform/sound/SynthRenderer.h"

#include "platform/queue/MidiCodes.h"

#include <algorithm>
#include <iterator>

namespace {
// Controllers whose change only moves a level: a later change of the same one replaces it.
bool isLevelController(std::uint8_t controller)
{
    switch (controller) {
    case Midi::Modulation:
    case Midi::Breath:
    case Midi::Foot:
    case Midi::Volume:
    case Midi::Balance:
    case Midi::Pan:
    case Midi::Expression:
    case Midi::ReverbSend:
    case Midi::TremoloDepth:
    case Midi::ChorusSend:
    case Midi::CelesteDepth:
    case Midi::PhaserDepth:
        return true;
    default:
        return false;
    }
}

bool setsALevel(const std::vector<std::uint8_t> &bytes)
{
    if (bytes.empty())
        return false;
    switch (Midi::kindOf(bytes[0])) {
    case Midi::PitchBend:
    case Midi::ChannelPressure:
        return true;
    case Midi::ControlChange:
        // Only a complete control change, with a value byte, counts.
        return bytes.size() > 2 && isLevelController(bytes[1]);
    default:
        return false;
    }
}

// Both move the same level of the same channel.
bool sameLevel(const std::vector<std::uint8_t> &a, const std::vector<std::uint8_t> &b)
{
    // An equal status byte means the same kind and channel; a controller change must also name the
    // same controller.
    if (a.empty() || b.empty() || a[0] != b[0])
        return false;
    return Midi::kindOf(a[0]) != Midi::ControlChange ||
           (a.size() > 1 && b.size() > 1 && a[1] == b[1]);
}
} // namespace

SynthRenderer::SynthRenderer(int sampleRate) : m_rate(sampleRate)
{
    m_settings = new_fluid_settings();
    if (!m_settings)
        return;
    fluid_settings_setnum(m_settings, "synth.sample-rate", double(sampleRate));
    // FluidSynth's internal locking for its API calls.
    fluid_settings_setint(m_settings, "synth.threadsafe-api", 1);
    m_synth = new_fluid_synth(m_settings);
    if (m_synth)
        m_blockFrames = std::max(fluid_synth_get_internal_bufsize(m_synth), 1);
}

SynthRenderer::~SynthRenderer()
{
    if (m_synth)
        delete_fluid_synth(m_synth);
    if (m_settings)
        delete_fluid_settings(m_settings);
}

bool SynthRenderer::loadSoundFont(const std::string &path)
{
    // An empty path fails without asking FluidSynth.
    return m_synth && !path.empty() && fluid_synth_sfload(m_synth, path.c_str(), 1) != FLUID_FAILED;
}

void SynthRenderer::push(const std::uint8_t *bytes, std::size_t size, ClockMicros due)
{
    insert(Message{due, false, std::vector<std::uint8_t>(bytes, bytes + size)});
}

void SynthRenderer::pushAtOnce(const std::uint8_t *bytes, std::size_t size)
{
    insert(Message{0, true, std::vector<std::uint8_t>(bytes, bytes + size)});
}

void SynthRenderer::insert(Message m)
{
    // Messages for at once come first; the others in the order of their due times.
    const auto before = [&m](const Message &waiting) {
        // `m` goes before `waiting` when waiting is timed and `m` is for at once or due strictly
        // earlier. Equal due times therefore keep arrival order, and a new at-once message follows
        // earlier at-once ones but precedes every timed one.
        return !waiting.atOnce && (m.atOnce || waiting.due > m.due);
    };
    std::lock_guard lock(m_mutex);
    auto at = m_pending.end();
    // Walking back from the end keeps a message due later than everything waiting to a single
    // step.
    while (at != m_pending.begin() && before(*std::prev(at)))
        --at;
    m_pending.insert(at, std::move(m));
}

void SynthRenderer::dropAfter(ClockMicros t)
{
    std::lock_guard lock(m_mutex);
    std::erase_if(m_pending, [t](const Message &m) { return !m.atOnce && m.due > t; });
}

std::int64_t SynthRenderer::frameOf(const Message &m, std::int64_t earliest) const
{
    // A timed message whose frame is already rendered plays at `earliest`, never in the past.
    return m.atOnce ? earliest : std::max(frameAt(m.due), earliest);
}

std::int64_t SynthRenderer::frameAt(ClockMicros t) const
{
    const std::int64_t scaled = (t - m_anchor) * m_rate;
    // Rounds down for negative offsets too. Example at 48000 Hz: 1 µs after the anchor gives 48000
    // / 1000000 = frame 0; 1 µs before gives -1.
    return scaled >= 0 ? scaled / 1000000 : -((-scaled + 999999) / 1000000);
}

ClockMicros SynthRenderer::timeOfFrame(std::int64_t frame) const
{
    // The first clock time whose frame is `frame`.
    const std::int64_t scaled = frame * 1000000;
    // Rounds up. Example at 48000 Hz: frame 1 gives (1000000 + 47999) / 48000 = 21 µs, and
    // frameAt(21 µs) is 1 while frameAt(20 µs) is 0.
    return m_anchor + (scaled >= 0 ? (scaled + m_rate - 1) / m_rate : -(-scaled / m_rate));
}

void SynthRenderer::render(float *left, float *right, int count, std::int64_t firstFrame)
{
    // Frames of this block already rendered; no message is placed before them.
    int done = 0;
    while (true) {
        Message m;
        bool superseded = false;
        {
            std::lock_guard lock(m_mutex);
            if (m_pending.empty())
                break;
            // Messages wait in the order of their due times; one due after this block waits.
            const std::int64_t frame = frameOf(m_pending.front(), firstFrame + done) - firstFrame;
            // The message and all timed ones behind it belong to a later render() call.
            if (frame >= count)
                break;
            m = std::move(m_pending.front());
            m_pending.pop_front();
            // Decided under the lock against the messages still waiting behind `m`.
            superseded = supersededInBlock(m, firstFrame + frame);
        }
        const int at =
            int(std::min<std::int64_t>(frameOf(m, firstFrame + done) - firstFrame, count));
        // Renders the frames before the message, so its effect starts exactly at frame `at`.
        if (at > done && m_synth)
            fluid_synth_write_float(m_synth, at - done, left, done, 1, right, done, 1);
        done = at;
        if (!superseded)
            apply(m);
    }
    if (done < count && m_synth)
        fluid_synth_write_float(m_synth, count - done, left, done, 1, right, done, 1);
    // Without a synthesizer the block is silence.
    if (!m_synth) {
        std::fill(left, left + count, 0.0f);
        std::fill(right, right + count, 0.0f);
    }
}

std::int64_t SynthRenderer::blockHearing(std::int64_t frame) const
{
    // Frames count from the synthesizer's first, so its blocks start at multiples of their size.
    return (frame + m_blockFrames - 1) / m_blockFrames;
}

bool SynthRenderer::supersededInBlock(const Message &m, std::int64_t frame) const
{
    if (!setsALevel(m.bytes))
        return false;
    const std::int64_t block = blockHearing(frame);
    // Example with 64-frame blocks: pitch bends on one channel at frames 70 and 100 are both first
    // heard by block 2, so the one at 70 is skipped.
    std::int64_t at = frame; // messages wait in due order, so none goes before the one before
    for (const Message &later : m_pending) {
        at = frameOf(later, at);
        // Waiting messages are in frame order, so once one falls in a later block, every message
        // behind it does too.
        if (blockHearing(at) != block)
            return false;
        if (sameLevel(later.bytes, m.bytes))
            return true;
    }
    return false;
}

void SynthRenderer::apply(const Message &m)
{
    if (!m_synth || m.bytes.empty())
        return;
    const std::vector<std::uint8_t> &b = m.bytes;
    const int status = b[0];
    if (status == Midi::SysEx) {
        // FluidSynth takes the bytes between F0 and F7.
        std::size_t end = b.size();
        // Drops the trailing F7 when present; the leading F0 is skipped by starting at the second
        // byte.
        if (end > 1 && b[end - 1] == Midi::SysExEnd)
            --end;
        if (end > 1)
            fluid_synth_sysex(m_synth, reinterpret_cast<const char *>(b.data() + 1), int(end - 1),
                              nullptr, nullptr, nullptr, 0);
        return;
    }
    const int ch = Midi::channelOf(status);
    // Missing data bytes read as 0.
    const int d1 = b.size() > 1 ? b[1] : 0;
    const int d2 = b.size() > 2 ? b[2] : 0;
    switch (Midi::kindOf(status)) {
    case Midi::NoteOff:
        fluid_synth_noteoff(m_synth, ch, d1);
        break;
    case Midi::NoteOn:
        // A note on with velocity 0 is a note off in MIDI.
        if (d2 == 0)
            fluid_synth_noteoff(m_synth, ch, d1);
        else
            fluid_synth_noteon(m_synth, ch, d1, d2);
        break;
    case Midi::PolyPressure:
        fluid_synth_key_pressure(m_synth, ch, d1, d2);
        break;
    case Midi::ControlChange:
        fluid_synth_cc(m_synth, ch, d1, d2);
        break;
    case Midi::ProgramChange:
        fluid_synth_program_change(m_synth, ch, d1);
        break;
    case Midi::ChannelPressure:
        fluid_synth_channel_pressure(m_synth, ch, d1);
        break;
    case Midi::PitchBend:
        // 14-bit value, low seven bits first. Example: d1 0 and d2 64 give 8192, the centre.
        fluid_synth_pitch_bend(m_synth, ch, d1 | (d2 << 7));
        break;
    default:
        break;
    }
}
