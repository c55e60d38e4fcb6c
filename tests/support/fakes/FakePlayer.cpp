/*
 * Loading the player window registers it and copies its height into shared player state. checkFlag
 * maps each check box to its shared flag.
 */
#include "support/fakes/FakePlayer.h"

#include "core/neighbours/Neighbours.h"
#include "core/neighbours/SharedState.h"

FakePlayer::~FakePlayer() = default;

void FakePlayer::frmPlay_Load()
{
    m_log.add("frmPlay_Load");
    neighbours().windows.frmPlay = &frmPlay;
    sharedState().player.PlayerFormHeight = long(frmPlay.height());
}

bool &FakePlayer::checkFlag(CheckBox box)
{
    PlayerState &s = sharedState().player;
    return box == chKAll ? s.KAllMode : box == chkScan ? s.ScanMode : s.RandomMode;
}
