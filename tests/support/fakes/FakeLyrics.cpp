/*
 * Loading the lyrics window logs the call and registers its memory window in the registry.
 */
#include "support/fakes/FakeLyrics.h"

#include "core/neighbours/Neighbours.h"

FakeLyrics::~FakeLyrics() = default;

void FakeLyrics::frmLyric_Load()
{
    m_log.add("frmLyric_Load");
    neighbours().windows.frmLyric = &frmLyric;
}
