#include "ShortcutFixture.h"

#include "core/CoreState.h"
#include "core/mainwindow/frmMain.h"
#include "core/neighbours/WidgetWindow.h"
#include "core/shortcuteditor/frmShortcuts.h"
#include "core/shortcuts/ShortcutKeyFilter.h"
#include "platform/AppFolder.h"
#include "support/PlaceholderNeighbours.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A control that notes the keys it receives.
class KeyTaker : public QWidget {
public:
    using QWidget::QWidget;
    QString typed;

protected:
    void keyPressEvent(QKeyEvent *event) override { typed += event->text(); }
};

// A main window as the owners build one: a control and a text field inside it.
struct PlayerWindow {
    QWidget window;
    KeyTaker *button = new KeyTaker(&window);
    QLineEdit *field = new QLineEdit(&window);
    PlayerWindow() { ShortcutKeyFilter::install(&window); }
};

class KeyRouting : public ShortcutTest {
protected:
    KeyRouting() { fakes.channels.tempoPercent = 10; }
};

TEST_F(KeyRouting, ALetterTypedInAMainWindowRunsItsCommand)
{
    PlayerWindow player;
    QTest::keyClick(&player.window, 't');
    EXPECT_EQ(fakes.channels.tempoPercent, 9);
    // Typed on a control of the window, the key runs its command and goes no further; a key
    // that is no command reaches the control.
    QTest::keyClick(player.button, 'T', Qt::ShiftModifier);
    QTest::keyClick(player.button, 'x');
    EXPECT_EQ(fakes.channels.tempoPercent, 10);
    EXPECT_EQ(player.button->typed, "x");
}

TEST_F(KeyRouting, ATextFieldKeepsItsKeysAndControlKeysAreNoCommand)
{
    PlayerWindow player;
    QTest::keyClick(player.field, 't');
    EXPECT_EQ(player.field->text(), "t");
    QTest::keyClick(&player.window, 't', Qt::ControlModifier);
    QTest::keyClick(&player.window, 't', Qt::AltModifier);
    QTest::keyClick(&player.window, Qt::Key_F5);
    EXPECT_EQ(fakes.channels.tempoPercent, 10);
    EXPECT_TRUE(calls().isEmpty());

    // A read-only field takes no text: the key is a command.
    player.field->setReadOnly(true);
    QTest::keyClick(player.field, 't');
    EXPECT_EQ(fakes.channels.tempoPercent, 9);
}

TEST_F(KeyRouting, WidgetsAddedLaterAreWatchedButDialogsOpenedFromTheWindowAreNot)
{
    PlayerWindow player;
    auto *later = new KeyTaker;
    auto *layout = new QVBoxLayout(&player.window);
    layout->addWidget(later);
    QTest::keyClick(later, 't');
    EXPECT_EQ(fakes.channels.tempoPercent, 9);

    QWidget dialog(&player.window, Qt::Dialog);
    auto *dialogButton = new QPushButton("OK", &dialog);
    QTest::keyClick(dialogButton, 't');
    EXPECT_EQ(fakes.channels.tempoPercent, 9);
}

// --- the menu entries ------------------------------------------------------------------------

TEST_F(KeyRouting, ThePlayerMenuStartsThePresentationAndSetupOpensTheEditor)
{
    AppFolder::resolve();
    frmMain frame;
    frame.menuItem("mnuplayer", 84)->trigger();
    EXPECT_TRUE(coreState().PresentationMode);
    EXPECT_TRUE(Settings::instance().display.VideoFullScreen);
    EXPECT_EQ(boxes.shown.size(), 1);

    frame.menuItem("mnuplayer", 82)->trigger();
    EXPECT_FALSE(Settings::instance().display.VideoFullScreen);

    // The editor is modal: close it from the event loop it runs.
    bool opened = false;
    QTimer::singleShot(0, [&] {
        auto *editor = qobject_cast<frmShortcuts *>(QApplication::activeModalWidget());
        opened = editor != nullptr;
        if (editor)
            editor->cmdAnnulla()->click();
    });
    frame.menuItem("mnuOptions", 15)->trigger();
    EXPECT_TRUE(opened);
}

} // namespace
