#include "ProgramRig.h"

#include "core/mainwindow/frmMain.h"
#include "core/neighbours/Neighbours.h"
#include "core/neighbours/PlayerServices.h"
#include "core/neighbours/SongRequest.h"
#include "dbtools/normaliser/frmAutName.h"
#include "library/LibraryWindowServices.h"
#include "library/SongTableModel.h"
#include "library/frmDataGrid.h"
#include "recording/frmRecord.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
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

// Notes the author the normaliser offers once it shows, then presses `key` in it.
void answerNormaliserWith(Qt::Key key, QString &offered)
{
    offered = QStringLiteral("(no normaliser)");
    QTimer::singleShot(200, [key, &offered] {
        if (auto *window = qobject_cast<frmAutName *>(QApplication::activeModalWidget())) {
            offered = window->cmbAut->currentText();
            QTest::keyClick(window, key);
        }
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

// G on one row, OK; G on the next, Esc; G there again offers that row's own author, and OK
// (Enter) writes it. The grid keeps the keys after each dialog: the next row, the next G.
TEST(KeysAfterDialogs, TheNormaliserOffersEachRowItsOwnAuthorAndTheGridGoesOn)
{
    RememberedAuthors() = {};
    ProgramRig rig;
    const QString database =
        rig.writeDatabase({{"02 Sky Song (Blue Band)", rig.writeSong("one.kar", 60)},
                           {"Corrupção - truncated", rig.writeSong("two.kar", 64)},
                           {"Night Sky (Red Band)", rig.writeSong("three.kar", 67)}});
    {
        DbError error;
        openSongDatabase(database, error)->exec("UPDATE [All Songs] SET Author = ''");
    }
    rig.writeDatabaseSettings(database);
    rig.start({});
    ASSERT_EQ(rig.program->library().optDBFile(), 1);
    QTableView *grid = rig.program->library().window()->grdDataGrid;
    grid->activateWindow();
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(0, 1));
    const auto author = [grid](int row) {
        return static_cast<SongTableModel *>(grid->model())->fieldText(row, SongField::Author);
    };

    QString offered;
    answerNormaliserWith(Qt::Key_Return, offered);
    type(Qt::Key_G);
    EXPECT_EQ(offered, "Blue Band");
    EXPECT_EQ(author(0), "Blue Band");

    type(Qt::Key_Down);
    ASSERT_EQ(grid->currentIndex().row(), 1);
    answerNormaliserWith(Qt::Key_Escape, offered);
    type(Qt::Key_G);
    EXPECT_EQ(offered, "Corrupção");
    answerNormaliserWith(Qt::Key_Return, offered);
    type(Qt::Key_G);
    EXPECT_EQ(offered, "Corrupção");
    EXPECT_EQ(author(1), "Corrupção");

    type(Qt::Key_Down);
    ASSERT_EQ(grid->currentIndex().row(), 2);
    answerNormaliserWith(Qt::Key_Escape, offered);
    type(Qt::Key_G);
    EXPECT_EQ(offered, "Red Band");
    EXPECT_EQ(author(2), "");
    RememberedAuthors() = {};
}
