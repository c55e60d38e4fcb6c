#include "ProgramRig.h"

#include "core/ZelLocalize.h"
#include "core/mainwindow/frmMain.h"
#include "core/neighbours/Neighbours.h"
#include "core/neighbours/RecorderServices.h"
#include "core/neighbours/SongRequest.h"
#include "platform/media/WaveAudioDevice.h"
#include "playback/player/SongPlayer.h"
#include "recording/RecordingState.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

// The host arms a sound recording in the recording window: with "Play Sync" ticked the song's
// start runs Rec, without it the recording waits for the host's own Rec.
TEST(Recording, PlaySyncRunsRecAsTheSongStarts)
{
    for (const bool sync : {false, true}) {
        SCOPED_TRACE(sync ? "Play Sync" : "no Play Sync");
        ProgramRig rig;
        rig.writeSettings();
        const QString song = rig.writeSong("one.kar", 60, 20);
        rig.start({});
        auto *window = rig.program->mainWindow()->findChild<QWidget *>("frmRecord");
        ASSERT_TRUE(window);
        QPushButton *rec = window->findChild<QPushButton *>("cmdRec");
        window->findChild<QCheckBox *>("chkAudio")->click();
        if (sync)
            window->findChild<QCheckBox *>("chkSync")->click();
        ASSERT_TRUE(rec->isEnabled());

        rig.program->player().PlaySong(SongRequest::ofFile(song, SongRequest::Origin::Library));
        rig.runFor(500);
        ASSERT_FALSE(rig.heard().isEmpty()) << "the song plays";
        EXPECT_EQ(rec->isEnabled(), !sync);
        // Rec records the sound input, or says that there is no sound to record when there is
        // none (the engine's capture output is no synthesizer to tap).
        const QString status = window->findChild<QLabel *>("lblStatus")->text();
        const bool recording = neighbours().recorder->recordingState()->Recording;
        const bool refused = status == GetMessageText(WaveAudioDevice::NoSource);
        EXPECT_EQ(recording || refused, sync) << status.toStdString();
    }
}
