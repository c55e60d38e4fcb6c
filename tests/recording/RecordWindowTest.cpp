// The recording window as the view of the recorder: it shows what the recorder holds, hands it
// the host's ticks, clicks and keys, and lays itself out for the capture preview.
#include "core/ZelLocalize.h"
#include "core/shortcuts/ShortcutTable.h"
#include "recording/RecordWindowRig.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The colour the status line is painted in.
QRgb statusColour(const frmRecord &w)
{
    return w.lblStatus->palette().color(QPalette::WindowText).rgb();
}

} // namespace

TEST(RecordWindow, ShowsTheRecordersStateAndHandsItTheClicks)
{
    RecordWindowRig rig;
    rig.settings.capture.CapSave = 3;
    frmRecord &w = *rig.window;
    Recorder &r = *rig.recorder;
    EXPECT_EQ(w.chkAudio->text(), GetMessageText(1348));
    EXPECT_EQ(w.lblStatus->text(), GetMessageText(1343));
    EXPECT_FALSE(w.cmdRec->isEnabled());

    w.chkAudio->click();
    EXPECT_TRUE(r.isTicked(Recorder::Control::chkAudio));
    EXPECT_TRUE(w.cmdRec->isEnabled() && w.chkSync->isEnabled());
    EXPECT_EQ(w.lblStatus->text(), r.statusText());
    const QRgb note = statusColour(w);

    w.cmdRec->click();
    EXPECT_TRUE(rig.state.Recording);
    EXPECT_FALSE(w.cmdRec->isEnabled() || w.chkAudio->isEnabled() || w.chkSync->isEnabled());
    EXPECT_TRUE(w.chkAudio->isChecked());
    EXPECT_TRUE(w.cmdStop->isEnabled());
    rig.timers.runUntil(rig.timers.nowMs() + 1000);
    EXPECT_TRUE(w.lblStatus->text().startsWith("Audio Recording... - "));
    EXPECT_EQ(w.lblStatus->text(), r.statusText());
    EXPECT_NE(statusColour(w), note);

    // The recording is saved at once, the window taking no clicks while it is written.
    QList<bool> enabledWhileSaving;
    rig.audio.log = [&](const QString &command) {
        if (command.startsWith("save "))
            enabledWhileSaving << w.isEnabled();
    };
    w.cmdStop->click();
    EXPECT_EQ(enabledWhileSaving, QList<bool>{false});
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(rig.personalFiles(), QStringList{"KV_2004_05_19_143005.WAV"});
    EXPECT_EQ(w.lblStatus->text(), r.statusText());
    EXPECT_FALSE(w.cmdSave->isEnabled());

    // A change made elsewhere (the options' box) shows too.
    r.setValue(RecorderServices::chkAudio, 0);
    EXPECT_FALSE(w.chkAudio->isChecked());
    EXPECT_FALSE(w.cmdRec->isEnabled());
}

// Play Sync ticked in the window is the recorder's flag the player's start reads.
TEST(RecordWindow, PlaySyncTickedInTheWindowStartsTheArmedRecording)
{
    RecordWindowRig rig;
    frmRecord &w = *rig.window;
    w.chkAudio->setChecked(true);
    w.chkSync->click();
    EXPECT_TRUE(rig.recorder->isTicked(Recorder::Control::chkSync));
    RecorderServices &player = *rig.recorder;
    EXPECT_TRUE(player.SyncRecordStart());
    EXPECT_TRUE(rig.state.Recording);
    EXPECT_TRUE(w.cmdStop->isEnabled());
}

TEST(RecordWindow, ABoxTheRecorderTurnsBackShowsUnticked)
{
    RecordWindowRig rig;
    rig.driverConnects = false;
    frmRecord &w = *rig.window;
    w.chkVideo->click();
    EXPECT_FALSE(w.chkVideo->isChecked());
    EXPECT_EQ(w.lblStatus->text(), GetMessageText(1334));
}

TEST(RecordWindow, TheCaptureWindowLiesInTheWindowWithThePreviewAndOutOfSightWithout)
{
    RecordWindowRig rig;
    frmRecord &w = *rig.window;
    w.chkVideo->setChecked(true);
    VidCap *cap = rig.state.CaptureDevice;
    ASSERT_NE(cap, nullptr);
    EXPECT_EQ(cap->Parent(), &w);
    EXPECT_EQ(QList<long>({cap->Left(), cap->Width(), cap->Height()}), QList<long>({4, 160, 120}));

    // With the preview the picture shows whole below the boxes and buttons, the status and
    // the settings below it; without, the window ends above the picture.
    const auto picture = [cap] { return QRect(cap->Left(), cap->Top(), 160, 120); };
    EXPECT_GE(cap->Top(), w.height());
    w.chkPreview->setChecked(true);
    EXPECT_TRUE(w.rect().contains(picture()));
    for (QWidget *control : w.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (!control->objectName().isEmpty() && control->isVisibleTo(&w)) {
            EXPECT_FALSE(control->geometry().intersects(picture()))
                << control->objectName().toStdString();
        }
    }
    EXPECT_TRUE(w.rect().contains(w.lblNote->geometry()));
    EXPECT_EQ(w.lblNote->text(), rig.recorder->noteText());
    EXPECT_FALSE(w.lblNote->text().isEmpty());
    w.chkPreview->setChecked(false);
    EXPECT_GE(cap->Top(), w.height());
    EXPECT_TRUE(w.rect().contains(w.lblStatus->geometry()));
    EXPECT_FALSE(w.lblNote->isVisibleTo(&w));
}

// In the main frame the sub-window takes the taller preview layout at once, so that the
// arrangement run by the box already places the window by its new height.
TEST(RecordWindow, ThePreviewResizesTheSubWindowBeforeTheArrangement)
{
    RecordWindowRig rig;
    QMdiArea area;
    area.resize(800, 900);
    area.show();
    rig.frame.area = &area;
    frmRecord &w = *rig.window;
    rig.recorder->frmRecord_Load();
    const std::shared_ptr<void> unload(nullptr, [&w](void *) { w.setParent(nullptr); });
    ChildWindow &sub = w.childWindow();
    const double frame = sub.height() - w.height() * 15.0;
    ASSERT_GT(frame, 0);

    w.chkVideo->setChecked(true);
    w.chkPreview->setChecked(true);
    EXPECT_EQ(sub.height(), w.height() * 15.0 + frame);
    EXPECT_GE(w.height(), rig.state.CaptureDevice->Top() + 120);
    w.chkPreview->setChecked(false);
    EXPECT_EQ(sub.height(), w.height() * 15.0 + frame);
    EXPECT_LE(w.height(), rig.state.CaptureDevice->Top());
}

TEST(RecordWindow, ClosingIsRefusedWhileSomethingRecords)
{
    struct Case {
        Recorder::Control choice;
        int messages; // a capture says why, a sound recording is refused silently
    };
    for (const Case &c :
         {Case{Recorder::Control::chkAudio, 0}, Case{Recorder::Control::chkVideo, 1}}) {
        SCOPED_TRACE(int(c.choice));
        RecordWindowRig rig;
        rig.recorder->setTicked(c.choice, true);
        rig.window->cmdRec->click();
        rig.timers.runUntil(rig.timers.nowMs() + 20);
        QCloseEvent event;
        QCoreApplication::sendEvent(rig.window.get(), &event);
        EXPECT_FALSE(event.isAccepted());
        EXPECT_EQ(rig.boxes.shown.size(), c.messages);
        if (c.choice == Recorder::Control::chkAudio) {
            rig.window->cmdStop->click();
            QCloseEvent later;
            QCoreApplication::sendEvent(rig.window.get(), &later);
            EXPECT_TRUE(later.isAccepted());
        }
    }
}

TEST(RecordWindowKeys, F2AndCtrlKeysReachTheLibrary)
{
    RecordWindowRig rig;
    QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    QCoreApplication::sendEvent(rig.window.get(), &f2);
    QKeyEvent ctrlS(QEvent::KeyPress, Qt::Key_S, Qt::ControlModifier);
    QCoreApplication::sendEvent(rig.window.get(), &ctrlS); // no database: nothing
    sharedState().library.DatabaseName = "songs.zdb";
    QCoreApplication::sendEvent(rig.window.get(), &ctrlS);
    QKeyEvent ctrl7(QEvent::KeyPress, Qt::Key_7, Qt::ControlModifier);
    QCoreApplication::sendEvent(rig.window.get(), &ctrl7);
    EXPECT_EQ(rig.fakes.log.calls,
              (QStringList{"ShowSongList", "QuickSelect", "SelectQueryByKey(7)"}));
}

TEST(RecordWindowKeys, LoadingRegistersTheWindowAndLettersRunTheirShortcut)
{
    RecordWindowRig rig;
    const QString saved = Settings::instance().display.ShortCuts;
    Settings::instance().display.ShortCuts = QString::fromLatin1(DefaultShortCuts);
    rig.fakes.channels.tempoPercent = 10;
    rig.recorder->frmRecord_Load();
    EXPECT_EQ(neighbours().windows.frmRecord, &rig.window->childWindow());
    QTest::keyClick(rig.window.get(), 't');
    EXPECT_EQ(rig.fakes.channels.tempoPercent, 9);
    Settings::instance().display.ShortCuts = saved;
}
