/*
 * Shows a read picture and refreshes the lyrics, but only when the read gave an image and stillDue
 * still holds.
 */
#include "playback/media/SongPictures.h"

#include "playback/builder/LyricsDisplay.h"

void SongPictures::show(const QString &path, std::function<bool()> stillDue)
{
    m_read.start(path, [this, path, stillDue](const std::optional<QImage> &picture) {
        if (!picture || !stillDue())
            return;
        m_lyrics.ShowSongPicture(path, *picture);
        m_lyrics.RefreshLyrics();
    });
}
