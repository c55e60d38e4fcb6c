#pragma once

#include "platform/capture/WaveFormat.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

// The recording's chosen sound format with the names the chooser gave it.
struct AudioFormatRec {
    static constexpr int TagChars = 48;
    static constexpr int NameChars = 128;
    static constexpr int FileBytes =
        TagChars + NameChars + WaveFormat::HeaderBytes + WaveFormat::ExtraRoom;

    QString AudioFormatTag;
    QString AudioFormatName;
    WaveFormat format;

    // PCM, 22,050 Hz, 16 bit, stereo.
    static AudioFormatRec defaultFormat();

    // "tag; name", each without its padding, as the options dialog shows the format.
    QString label() const;

    // The 456-byte file image: little-endian numbers, Latin-1 names padded with blanks.
    QByteArray toBytes() const;
    // Reads a file image; false unless it is 456 bytes of usable PCM.
    static bool fromBytes(const QByteArray &bytes, AudioFormatRec &rec);

    bool operator==(const AudioFormatRec &) const = default;
};
static_assert(AudioFormatRec::FileBytes == 456);

// The format file, "WAVEFormat.WFT" in the program folder (found in any letter case).
QString AudioFormatFilePath();

// Reads the format file into `rec`. True when it holds a usable format; otherwise `rec` gets
// the default and false is returned.
bool LoadAudioFormat(AudioFormatRec &rec);
// Writes `rec` to the format file (through a temporary file); false when it cannot.
bool SaveAudioFormat(const AudioFormatRec &rec);
// Removes the temporary files of format saves that never ended (the program was killed while
// writing); the format file itself stays.
void RemoveAudioFormatLeftovers();

// "KV_" and the local time as YYYY_MM_DD_HHMMSS; callers add the extension.
QString DefaultRecordFileName(const QDateTime &localNow);
QString DefaultRecordFileName();
