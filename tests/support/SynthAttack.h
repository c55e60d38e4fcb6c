#pragma once

#include "platform/queue/MidiCodes.h"
#include "platform/sound/SynthRenderer.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

// The frames from a note's start on the built-in synthesizer to its first frame above `noise`:
// the attack of the instrument, the same for every note. A test that finds notes by their sound
// takes it off to know where each note started.
inline std::int64_t attackFrames(const std::string &soundFont, std::uint8_t program,
                                 float noise = 1e-3f)
{
    SynthRenderer renderer(44100);
    if (!renderer.loadSoundFont(soundFont))
        return 0;
    renderer.setAnchor(0);
    const std::uint8_t change[] = {Midi::ProgramChange, program};
    const std::uint8_t note[] = {Midi::NoteOn, 60, 110};
    renderer.push(change, sizeof change, 0);
    renderer.push(note, sizeof note, 0);
    std::vector<float> left(4410), right(4410);
    renderer.render(left.data(), right.data(), int(left.size()), 0);
    for (std::size_t i = 0; i < left.size(); ++i)
        if (std::fabs(left[i]) > noise)
            return std::int64_t(i);
    return 0;
}
