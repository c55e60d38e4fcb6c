#pragma once

#include <QString>

// What the program asks of every media pipeline the framework builds, set once on the framework
// itself since the player does not hand its pipeline out:
// - a sound output plays the blocks it gets in turn, never correcting its clock against the
//   player's (a busy machine's skew would have it drop every block after a seek);
// - a seek goes to where it is asked and on to the media's end: the player puts the length it
//   knows at that moment as the place to stop, and a media whose length the framework corrects
//   as it reads (an MP3 without a VBR header) would end there;
// - an error a sound output posts (its sound server went away) is told apart from the media's own;
// - a song whose sound runs dry is held until it comes again (SoundUnderrunHold).
class PipelineHooks {
public:
    // Once the framework has started; once or more.
    static void install();
    // True when a sound output posted an error with `text` in the last few seconds.
    static bool soundOutputError(const QString &text);
};
