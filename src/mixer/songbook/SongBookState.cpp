/*
 * Sets the book's start once, 300 ms before the first melody note.
 */
#include "mixer/songbook/SongBookState.h"

void SongBookState::melodyNoteOn(qint32 time)
{
    if (m_melodyStart == 0)
        m_melodyStart = time - MelodyLeadMs;
}
