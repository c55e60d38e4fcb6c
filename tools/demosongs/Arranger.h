#pragma once

#include "DemoSong.h"

#include <QByteArray>

// Turns a demo song into a karaoke file (Standard MIDI File, format 1):
//   track 0  the song's name, tempo, time and key signature, a marker at every section
//   track 1  "Words": the "@" header lines and one text event per sung syllable
//   track 2  "Chords": a chord symbol in brackets at every bar and chord change
//   tracks   melody, bass, accompaniment, pad (when the song has one) and drums
// Everything is computed from the song alone, so the same song gives the same bytes.
namespace Arranger {

// 0-based channels. The melody is where the MelodyChannel setting looks by default (4).
constexpr int AccompanimentChannel = 0;
constexpr int BassChannel = 1;
constexpr int PadChannel = 2;
constexpr int MelodyChannel = 3;
constexpr int DrumChannel = 9;

// Throws Notation::NotationError when the song's notation does not add up.
QByteArray karFile(const DemoSong &song);

} // namespace Arranger
