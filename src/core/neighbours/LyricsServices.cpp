/*
 * The default unload handler; while closing, cancel keeps whatever value the caller passed.
 */
#include "core/neighbours/LyricsServices.h"

#include "core/CoreState.h"

void LyricsServices::frmLyric_Unload(bool &cancel)
{
    if (!coreState().ProgramClosing)
        cancel = true;
}
