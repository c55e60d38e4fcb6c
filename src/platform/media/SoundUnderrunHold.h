#pragma once

#include <gst/gst.h>

// Holds a playing pipeline while the queue in front of its sound output has run dry, and plays it
// on once the queue has a little in hand again (or the media's end).
// Left alone, the sound output plays on through the want (the sound server is told to start at
// once, with nothing kept back), its clock runs on, and the blocks that come late are placed
// where the clock has passed and are never heard: a read that a share holds up or a busy machine
// skipped sound while the song's position, and the lyrics with it, went on. Held, the clock
// stops with the sound, and the song goes on where it was, each word with what is heard.
class SoundUnderrunHold {
public:
    // Watches `queue` from now on; the queue's first want tells whether it feeds a sound output.
    static void watch(GstElement *queue);
    // True for the framework's queue element.
    static bool isQueue(GstElement *element);
    // The player was told to pause or stop: a hold under way ends without playing on.
    static void playerPaused();
};
