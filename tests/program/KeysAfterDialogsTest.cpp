#include "ProgramRig.h"

#include "core/mainwindow/frmMain.h"
#include "core/neighbours/Neighbours.h"
#include "core/neighbours/PlayerServices.h"
#include "core/neighbours/SongRequest.h"
#include "recording/frmRecord.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// A key typed on the keyboard: it goes to the window that has the keyboard focus.
void type(Qt::Key key)
{
    QCoreApplication::processEvents();
    QWindow *window = QGuiApplication::focusWindow();
    ASSERT_NE(window, nullptr) << "no window has the keyboard";
    QTest::keyClick(window, key);
}

// A click near the left end, where a check box has its box.
void click(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(6, widget->height() / 2));
}

// Presses `key` in the file dialog once it shows.
void answerFileDialogWith(Qt::Key key)
{
    QTimer::singleShot(200, [key] {
        if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget()))
            QTest::keyClick(dialog, key);
    });
}

} // namespace

TEST(KeysAfterDialogs, TheStopKeyWorksAfterTheAudioRecordingWasSavedWithEnter)
{
    ProgramRig rig;
    rig.writeSettings();
    rig.start({});
    auto *recorder = rig.program->mainWindow()->findChild<frmRecord *>("frmRecord");
    ASSERT_TRUE(recorder && recorder->isVisible());
    neighbours().player->PlaySong(
        SongRequest::ofFile(rig.writeSong("one.kar", 60, 20), SongRequest::Origin::Drop));
    rig.runFor(500);
    ASSERT_TRUE(sharedState().player.Playing);

    click(recorder->chkAudio);
    click(recorder->cmdRec);
    rig.runFor(1000);
    ASSERT_TRUE(neighbours().recorder->recordingState()->Recording)
        << recorder->lblStatus->text().toStdString();
    answerFileDialogWith(Qt::Key_Return);
    click(recorder->cmdStop); // "Save the audio recording" asks for the file
    ASSERT_FALSE(recorder->cmdSave->isEnabled()) << "saved";

    type(Qt::Key_H);
    EXPECT_FALSE(sharedState().player.Playing);
}
