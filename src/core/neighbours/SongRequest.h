#pragma once

#include <QString>

#include <array>
#include <cstdint>

// A song to play and the stored parameters it plays with. The starters fill one and hand it
// to PlayerServices::PlaySong; the player keeps it as the current song.
struct SongRequest {
    // Where the request came from.
    enum class Origin { Library, Booking, Drop, CommandLine };

    QString file;
    QString title;         // what the status bar and the song screen show
    int transpose = 0;     // key change, semitones
    int tempo = 0;         // tempo change; 0 = the setting TempoChange
    int volume = 0;        // percent of the master level; 0 = unchanged
    int melodyChannel = 0; // 1..16, 0 = the setting MelodyChannel
    QString mutedChannels; // "1,10 16" as the library stores it
    Origin origin = Origin::Library;

    // A song named by its path alone (a drop, the command line): no stored parameters.
    static SongRequest ofFile(const QString &path, Origin origin)
    {
        SongRequest request;
        request.file = path;
        request.title = path;
        request.origin = origin;
        return request;
    }
};

// Per-channel bytes handed to the engine: entry k belongs to MIDI channel k + 1.
using ChannelMask = std::array<std::uint8_t, 16>;

// Entry value marking a channel list that could not be read (kept in entry 0).
inline constexpr std::uint8_t InvalidChannelList = 9;

// `ParseChannelList`: the channels named in a muted-channel text such as "1,10 16". Numbers
// 1..16 separated by one comma or one blank; anything else stops the reading and puts 9 in
// entry 0, keeping the channels marked before.
ChannelMask ParseChannelList(const QString &text);
