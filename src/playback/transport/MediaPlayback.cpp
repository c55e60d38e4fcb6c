/*
 * MPEGOpen returns the no-media-player message as its immediate result and never calls the answer.
 */
#include "playback/transport/MediaPlayback.h"

#include "core/MessageNumbers.h"
#include "core/ZelLocalize.h"

QString NoMediaPlayback::MPEGOpen(const QString &, OpenAnswer)
{
    return GetMessageText(MessageNumber::NoMediaPlayer);
}
