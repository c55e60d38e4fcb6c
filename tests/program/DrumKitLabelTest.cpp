// The drum channel's label on the assembled program names the kit the song selects.

#include "ProgramRig.h"

#include "core/ZelLocalize.h"
#include "core/neighbours/SongRequest.h"
#include "mixer/ChannelStrip.h"
#include "mixer/MixerWindow.h"
#include "playback/player/SongPlayer.h"
#include "support/SmfWriter.h"

#include <QLabel>

#include <gtest/gtest.h>

// Without a Drums.txt line for it, a kit of the drum menu shows the menu's name, not a number.
TEST(DrumKitLabel, TheMixerNamesTheKitOfTheSong)
{
    ProgramRig rig;
    rig.writeSettings();
    SmfWriter song(0, 500);
    SmfTrack &t = song.addTrack();
    t.programChange(0, 9, 32); // the Jazz kit
    for (int beat = 0; beat < 8; ++beat)
        t.noteOn(beat ? 400 : 0, 9, 36, 100).noteOn(100, 9, 36, 0);
    const QString file = rig.home.writeFile("songs/drums.mid", song.toBytes());
    rig.start({});
    rig.program->player().PlaySong(SongRequest::ofFile(file, SongRequest::Origin::Library));
    rig.runFor(1000);
    EXPECT_EQ(rig.program->mixer().window().picMidi(9)->lblProgram()->text(),
              "D. " + GetMessageText(538).remove('&'));
}
