// The instrument label of a mixer channel: its popup menus, the instrument they choose and
// the bank dialog, with the real engine's capture output behind the player's output object.

#include "MixerFixture.h"
#include "PlayerWithMixer.h"

#include "core/CoreState.h"
#include "mixer/instruments/BankNumberBox.h"
#include "mixer/instruments/frmBank.h"
#include "support/KaraokeSong.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The main window's two instrument popups with the items the mixer prepares.
class MenuFrame : public FakeFrame {
public:
    MenuFrame()
    {
        // The melodic popup gets items 10, 20, 30 and 40; the drum popup lacks item 10.
        for (int index : {10, 20, 30, 40})
            add(patch, "mnuPatch", index);
        for (int index : {20, 30, 40})
            add(drums, "mnuDrums", index);
    }
    QAction *menuItem(const QString &array, int index) const override
    {
        // Items are keyed by array name and index, such as "mnuPatch20"; an unknown key gives
        // null.
        return items.value(array + QString::number(index));
    }
    QMenu *menuNamed(const QString &name) const override
    {
        if (name == "PPatch")
            return &patch;
        // Any name other than the two popups gives null.
        return name == "PDrum" ? &drums : nullptr;
    }
    // Mutable so the const menuNamed can hand out non-const menus.
    mutable QMenu patch, drums;

private:
    void add(QMenu &menu, const QString &array, int index)
    {
        // Each action's text is its array name; the tests only read texts the mixer sets.
        items.insert(array + QString::number(index), menu.addAction(array));
    }
    QMap<QString, QAction *> items;
};

// An English message, also before a fixture has loaded the catalogue.
QString msg(int number)
{
    // The languages are set up and catalogue 0 chosen on every call, so it works before and during
    // a fixture.
    InitLanguages();
    useLanguageCatalogue(0);
    return GetMessageText(number);
}

struct InstrumentFixture : MixerFixture {
    InstrumentFixture()
    {
        neighbours().frame = &menus;
        // No channel starts locked, so the lock state in each case comes only from the test.
        channels.setLockedChannels({});
        channels.setMelodyChannel(3);
        coreState().ProgramNames = QStringList(128);
        // The trailing spaces are kept so tests can show labels do not trim program names.
        coreState().ProgramNames[5] = "Electric Piano 2  ";
        coreState().ProgramNames[40] = "Violin";
        // The only drum name; drum kit 16 is labelled from it as "D. Power".
        coreState().DrumNames = {"016 Power"};
    }
    ~InstrumentFixture()
    {
        coreState().ProgramNames = QStringList(128);
        coreState().DrumNames = QStringList(1);
    }

    // The song's instrument on the channel, as the player reports its bank and program.
    void songPatch(int ch, const ChannelPatch &patch)
    {
        // Bank MSB, then LSB, then program, as a song would send them before its program change.
        channels.songBankSelect(ch, Midi::BankSelectMsb, patch.BankMsb);
        channels.songBankSelect(ch, Midi::BankSelectLsb, patch.BankLsb);
        channels.songProgramChange(ch, patch.Program);
    }

    void click(int ch) { QTest::mouseClick(w.picMidi(ch)->lblProgram(), Qt::LeftButton); }
    QString label(int ch) const { return w.picMidi(ch)->lblProgram()->text(); }
    QAction *item(int ch, int index) const
    {
        // Channel 9 is the drum channel and uses the drum popup's items.
        return menus.menuItem(ch == 9 ? "mnuDrums" : "mnuPatch", index);
    }

    MenuFrame menus;
};

} // namespace

TEST(SetProgram, SendsBankZeroAndTheProgramOrTheSongsOwnRecord)
{
    InstrumentFixture f;
    f.channels.setSelectedChannel(3);
    f.mixer.SetProgram(0);
    // Program 0 on channel 3 also sends bank 0 on both bank selects.
    EXPECT_EQ(f.takeSent(),
              (std::vector<MidiBytes>{cc(3, 0, 0), cc(3, 32, 0), programChange(3, 0)}));

    f.songPatch(6, {1, 2, 5});
    f.channels.setSelectedChannel(6);
    // -1 resends the song's own bank 1.2 and program 5.
    f.mixer.SetProgram(-1);
    EXPECT_EQ(f.takeSent(),
              (std::vector<MidiBytes>{cc(6, 0, 1), cc(6, 32, 2), programChange(6, 5)}));
    // A non-zero bank puts "B:" with bank and program in front of the name.
    EXPECT_EQ(f.label(6), "B:1.2.5-Electric Piano 2  ");
}

TEST(SetProgram, TheLabelNamesTheNewInstrumentWhileTheRecordKeepsTheSongs)
{
    InstrumentFixture f;
    f.songPatch(2, {0, 0, 5});
    f.channels.setSelectedChannel(2);
    f.mixer.SetProgram(40);
    EXPECT_EQ(f.label(2), "Violin");
    // The channel's record keeps the song's program 5 after program 40 is chosen.
    EXPECT_EQ(f.channels.channelPatch(2).Program, 5);
    f.takeSent();
    f.mixer.SetProgram(-1);
    EXPECT_EQ(f.takeSent().back(), programChange(2, 5));
    // Back on the song's program with bank 0, the label has no bank prefix.
    EXPECT_EQ(f.label(2), "Electric Piano 2  ");

    f.channels.setSelectedChannel(9);
    f.mixer.SetProgram(16);
    EXPECT_EQ(f.label(9), "D. Power");
}

TEST(SetProgram, AChannelWithABankButNoProgramSendsOnlyTheBank)
{
    InstrumentFixture f;
    f.songPatch(4, {1, 0, -1});
    f.channels.setSelectedChannel(4);
    f.mixer.SetProgram(-1);
    // With program -1 only the two bank selects are sent.
    EXPECT_EQ(f.takeSent(), (std::vector<MidiBytes>{cc(4, 0, 1), cc(4, 32, 0)}));
}

TEST(SetProgram, OnThePlayerTheSongsOwnProgramIsWhatSetToOriginalSendsBack)
{
    PlayerWithMixer p;
    coreState().ProgramNames[5] = "Electric Piano 2";
    coreState().ProgramNames[40] = "Violin";
    KaraokeSong song;
    song.lengthMs = 5000;
    song.program = 5; // on the melody's channel 0
    p.play(song.toBytes());
    p.h.runUntil(1000);
    const ChannelPatch own = p.channels.channelPatch(0);
    ASSERT_EQ(own.Program, 5);
    ASSERT_EQ(own.BankMsb, 1) << "the song selects bank 1.2 before its program";

    const QLabel *label = p.mixer.window().picMidi(0)->lblProgram();
    p.channels.setSelectedChannel(0);
    p.mixer.SetProgram(40);
    EXPECT_EQ(label->text(), "Violin");
    EXPECT_EQ(p.channels.channelPatch(0).Program, 5);

    // The capture is cleared so the check sees only what SetProgram(-1) sends.
    p.h.engine.capture().clear();
    p.mixer.SetProgram(-1);
    const std::vector<MidiBytes> sent = p.h.engine.sent();
    EXPECT_EQ(sent, (std::vector<MidiBytes>{cc(0, 0, 1), cc(0, 32, 2), programChange(0, 5)}));
    EXPECT_EQ(label->text(), "B:1.2.5-Electric Piano 2");
    coreState().ProgramNames = QStringList(128);
}

TEST(InstrumentMenu, AClickPreparesTheMelodicMenuFromTheChannelsState)
{
    struct Case {
        const char *what;
        int channel;
        ChannelPatch patch;
        bool locked;
        int melodyPatch;
        bool melodyShown;
        QString current; // empty: item 20 hidden
    };
    // The current-instrument item is the text of message 821, the program name and a closing
    // bracket.
    const QString piano = msg(821) + "Electric Piano 2)";
    const Case cases[] = {
        {"melody channel", 3, {0, 0, 5}, false, 53, true, piano},
        {"melody channel, no default", 3, {0, 0, 5}, false, -1, false, piano},
        {"other channel", 4, {0, 0, 5}, true, 53, false, piano},
        {"bank", 4, {1, 2, 5}, false, 53, false, msg(821) + "B:1.2.5-Electric Piano 2  )"},
        {"no program, no bank", 4, {0, 0, -1}, false, 53, false, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        InstrumentFixture f;
        // A melody patch of -1 hides item 10 even on the melody channel.
        Settings::instance().player.MelodyPatch = c.melodyPatch;
        f.songPatch(c.channel, c.patch);
        f.channels.setChannelLocked(c.channel, c.locked);
        f.click(c.channel);

        EXPECT_EQ(f.channels.selectedChannel(), c.channel);
        EXPECT_TRUE(f.menus.patch.isVisible());
        EXPECT_FALSE(f.menus.drums.isVisible());
        EXPECT_EQ(f.item(c.channel, 10)->isVisible(), c.melodyShown);
        // Item 20 is hidden only when the channel has neither a program nor a bank.
        EXPECT_EQ(f.item(c.channel, 20)->isVisible(), !c.current.isEmpty());
        if (!c.current.isEmpty())
            EXPECT_EQ(f.item(c.channel, 20)->text(), c.current);
        EXPECT_EQ(f.item(c.channel, 40)->text(), msg(c.locked ? 819 : 382));
        // Item 40's text and check mark both follow the channel's lock.
        EXPECT_EQ(f.item(c.channel, 40)->isChecked(), c.locked);
        // Each case hides the popup so the next one starts with it closed.
        f.menus.patch.hide();
    }
}

TEST(InstrumentMenu, TheDrumChannelShowsTheKitMenu)
{
    struct Case {
        ChannelPatch patch;
        QString current; // empty: item 20 hidden
    };
    const Case cases[] = {
        {{0, 0, 16}, msg(821) + "D. Power)"},          {{0, 0, 17}, msg(821) + msg(527) + "017)"},
        {{1, 0, 16}, msg(821) + "B:1.0.16-D. Power)"}, {{0, 0, -1}, ""},
        {{1, 0, -1}, msg(821) + "B:1.0.-1-)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.current.toStdString());
        InstrumentFixture f;
        f.songPatch(9, c.patch);
        // The drum channel is locked here, so item 40 is checked in every case.
        f.channels.setChannelLocked(9, true);
        f.click(9);
        EXPECT_EQ(f.channels.selectedChannel(), 9);
        EXPECT_TRUE(f.menus.drums.isVisible());
        EXPECT_FALSE(f.menus.patch.isVisible());
        EXPECT_EQ(f.item(9, 20)->isVisible(), !c.current.isEmpty());
        if (!c.current.isEmpty())
            EXPECT_EQ(f.item(9, 20)->text(), c.current);
        EXPECT_EQ(f.item(9, 40)->text(), msg(819));
        EXPECT_TRUE(f.item(9, 40)->isChecked());
        f.menus.drums.hide();
    }
}

namespace {

// Runs `steps` on the bank dialog once it is open, as the mixer's showBankDialog opens it.
void withBankDialog(InstrumentFixture &f, const std::function<void(frmBank &)> &steps)
{
    bool ran = false;
    // The zero-delay timer fires inside the dialog's modal loop, after showBankDialog has opened
    // it.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<frmBank *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // Activating the dialog lets the key events sent by the steps reach it.
        QApplication::setActiveWindow(dialog);
        ran = true;
        steps(*dialog);
        // Rejecting a dialog the steps left open ends the modal loop so showBankDialog returns.
        if (dialog->isVisible())
            dialog->reject();
    });
    f.mixer.showBankDialog();
    // Checks that the timer fired, so the steps actually ran.
    EXPECT_TRUE(ran);
}

void type(QWidget *box, const char *keys)
{
    // Focus first, so the keys go to the box under test.
    box->setFocus();
    QTest::keyClicks(box, keys);
}

} // namespace

TEST(BankDialog, TypingAcceptsDigitsUpTo127AndOkWaitsForAValueAboveZero)
{
    InstrumentFixture f;
    f.songPatch(3, {0, 0, 0});
    f.channels.setSelectedChannel(3);
    withBankDialog(f, [&](frmBank &d) {
        // Channel 3 is shown in the title as 4.
        EXPECT_EQ(d.windowTitle(), msg(1008) + "4");
        EXPECT_EQ(d.lblMSB(2)->text(), msg(1007));
        QLineEdit *program = d.txtMSB(2);
        EXPECT_FALSE(d.cmdOK()->isEnabled());
        program->setFocus();
        // Focusing the program box selects its text, so typing replaces it.
        EXPECT_EQ(program->selectedText(), "0");

        QTest::keyClicks(program, "5");
        EXPECT_TRUE(d.cmdOK()->isEnabled());
        program->selectAll();
        QTest::keyClicks(program, "0");
        EXPECT_EQ(program->text(), "0");
        EXPECT_TRUE(d.cmdOK()->isEnabled()) << "ValidateBank never disables OK";

        program->clear();
        QTest::keyClicks(program, "127");
        EXPECT_EQ(program->text(), "127");
        EXPECT_EQ(f.beeper.count, 0);
        program->clear();
        QTest::keyClicks(program, "128");
        // "128" is above 127: the box is emptied and one beep sounds.
        EXPECT_EQ(program->text(), "");
        EXPECT_EQ(f.beeper.count, 1);

        QTest::keyClicks(program, "12");
        QTest::keyClick(program, Qt::Key_A);
        QTest::keyClick(program, Qt::Key_Backspace);
        QTest::keyClick(program, Qt::Key_Minus);
        EXPECT_EQ(program->text(), "12");
        // A letter, Backspace and Minus are each refused with a beep, leaving "12" and bringing
        // the count from 1 to 4.
        EXPECT_EQ(f.beeper.count, 4);
        QTest::keyClick(program, Qt::Key_Left);
        QTest::keyClick(program, Qt::Key_Delete);
        EXPECT_EQ(program->text(), "1") << "Delete and the cursor keys edit as usual";
        // Delete and cursor keys do not beep.
        EXPECT_EQ(f.beeper.count, 4);
    });
}

TEST(BankDialog, OkSendsTheChannelsInstrumentAndRelabelsItCancelAndEscSendNothing)
{
    InstrumentFixture f;
    f.channels.setSelectedChannel(3);
    f.w.setLblProgram(3, "Before");
    // Both ways of cancelling are tried with the same fixture and must leave label and output
    // untouched.
    for (const bool esc : {false, true}) {
        withBankDialog(f, [&](frmBank &d) {
            type(d.txtMSB(2), "5");
            if (esc)
                QTest::keyClick(&d, Qt::Key_Escape);
            else
                d.cmdAnnulla()->click();
            EXPECT_FALSE(d.isVisible());
        });
        EXPECT_TRUE(f.takeSent().empty());
        EXPECT_EQ(f.label(3), "Before");
    }

    withBankDialog(f, [&](frmBank &d) {
        type(d.txtMSB(2), "5");
        d.cmdOK()->click();
    });
    EXPECT_EQ(f.takeSent(),
              (std::vector<MidiBytes>{cc(3, 0, 0), cc(3, 32, 0), programChange(3, 5)}));
    // OK sends bank 0 on both selects and program 5, and the label gets the program's name.
    EXPECT_EQ(f.label(3), "Electric Piano 2  ");
}

TEST(BankDialog, AChannelWithoutAProgramShowsMinusOneAndSendsNoProgramChange)
{
    InstrumentFixture f;
    f.songPatch(6, {0, 0, -1});
    f.channels.setSelectedChannel(6);
    withBankDialog(f, [&](frmBank &d) {
        // A channel without a program shows -1 in the program box.
        EXPECT_EQ(d.txtMSB(2)->text(), "-1");
        type(d.txtMSB(0), "1");
        d.cmdOK()->click();
    });
    // Bank 1 is sent, but with program -1 no program change follows.
    EXPECT_EQ(f.takeSent(), (std::vector<MidiBytes>{cc(6, 0, 1), cc(6, 32, 0)}));
}

TEST(BankDialog, TheVocalistGetsThePackedInstrumentOrMinusOne)
{
    InstrumentFixture f;
    // Selected channel -1 makes the dialog work for the vocalist.
    f.channels.setSelectedChannel(-1);
    withBankDialog(f, [&](frmBank &d) {
        EXPECT_EQ(d.windowTitle(), msg(1008) + "Vocalist!");
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(d.txtMSB(i)->text(), "0");
        type(d.txtMSB(0), "1");
        type(d.txtMSB(1), "2");
        type(d.txtMSB(2), "3");
        // Return in the last box accepts the dialog like OK.
        QTest::keyClick(d.txtMSB(2), Qt::Key_Return);
        EXPECT_FALSE(d.isVisible());
    });
    // 1, 2 and 3 are packed as 1 * 65536 + 2 * 256 + 3 = 66051.
    EXPECT_EQ(f.channels.pickedInstrument(), 66051);
    // The vocalist's pick is only stored; no MIDI is sent.
    EXPECT_TRUE(f.takeSent().empty());

    for (const bool esc : {false, true}) {
        // A picked value of 5 beforehand shows that cancelling sets -1 rather than keeping it.
        f.channels.setPickedInstrument(5);
        withBankDialog(f, [&](frmBank &d) {
            if (esc)
                QTest::keyClick(&d, Qt::Key_Escape);
            else
                d.cmdAnnulla()->click();
        });
        EXPECT_EQ(f.channels.pickedInstrument(), -1);
    }
}
