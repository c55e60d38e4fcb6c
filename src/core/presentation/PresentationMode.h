#pragma once

// Presentation mode: the self-running show. It plays song after song in random order with the
// chords window open, driven only through the shortcut dispatcher, until the Stop key is
// pressed. CoreState::PresentationMode tells whether it is on.

// mode 1: the lyric window maximized and VideoFullScreen on; any other value: the lyric
// window restored from maximized and VideoFullScreen off. A notice naming the Stop key comes
// first. Starting again while the mode is on runs the whole start again.
void StartPresentationMode(int mode);

// Called by the dispatcher after it handled the Stop key while the mode is on: switches whole-
// list and random order off, takes VideoFullScreen back from the settings file, restores the
// lyric window and clears status panel 1. The chords window stays open.
void EndPresentationMode();
