/*
 * Runs the unload steps in their fixed order, then finalizes the engine's output.
 */
#include "core/neighbours/PlayerServices.h"

#include "core/EngineControl.h"

void PlayerServices::frmPlay_Unload(EngineControl &engine)
{
    InterrompiTutto();
    MPEGClose();
    MidiReset(0);
    CloseMidiOutput();
    engine.mMidiOutFinalize();
}
