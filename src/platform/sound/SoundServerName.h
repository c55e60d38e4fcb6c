#pragma once

#include <QByteArray>

// The sound server the process names in PULSE_SERVER, for every sound library in it (the
// synthesizer's stream, the media framework's, the recording's). The sound library aborts the
// whole program in its address lookup when an entry is far longer than any server's name can
// be (about 10 KB), so such a value is taken as naming no server at all.
namespace SoundServerName {

// The longest entry of the list a server's address can be: a host name as the address lookup
// takes it.
inline constexpr int MaxEntryBytes = 1024;

// True when `value` may name servers: each of its blank-separated entries is short enough.
bool plausible(const QByteArray &value);

// Sets PULSE_SERVER to name no server when its value cannot name one: the sound libraries then
// answer at once that there is none, and the program plays on without sound, its notice
// telling. True when the value was dropped.
bool dropUnusable();

} // namespace SoundServerName
