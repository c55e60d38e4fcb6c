// The sound-effects pad: the wave files of the program folder's WAV folder, handed to a
// recording sound-effect player.

#include "MixerFixture.h"

#include "core/shortcuts/ExecuteShortcut.h"
#include "mixer/soundpad/SoundEffectPlayer.h"
#include "mixer/soundpad/frmWaveSound.h"

#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Registers itself as the SoundEffectPlayer instance for its whole lifetime and clears the
// registration on destruction, so every sound the pad plays while a fixture lives is appended to
// `played` instead of being heard.
class RecordingSoundEffects : public SoundEffectPlayer {
public:
    RecordingSoundEffects() { SoundEffectPlayer::setInstance(this); }
    ~RecordingSoundEffects() override { SoundEffectPlayer::setInstance(nullptr); }
    void play(const QString &path) override { played << path; }
    QStringList played;
};

// A name with an apostrophe and double quotes: the tests check that it is listed and played
// exactly as written, with nothing escaped or stripped.
const QString Quoted = QStringLiteral("it's \"x\".wav");

struct PadFixture : MixerFixture {
    PadFixture()
    {
        // The files only start like a RIFF header; c.txt must stay out of the list, and B.WAV
        // checks that an upper-case extension still counts as a wave file.
        for (const QString &name : QStringList{"a.wav", "B.WAV", Quoted, "c.txt"})
            home.writeFile("WAV/" + name, "RIFF");
    }

    QStringList names(const frmWaveSound &pad) const
    {
        QStringList out;
        for (int row = 0; row < pad.filWave()->count(); ++row)
            out << pad.filWave()->item(row)->text();
        return out;
    }

    // Runs `steps` on the pad once the mixer has opened it modally.
    void withPad(const std::function<void(frmWaveSound &)> &steps,
                 const std::function<void()> &open = {})
    {
        bool ran = false;
        // A zero-delay timer fires inside the modal loop that the open call below runs, so the
        // lambda finds the pad as the active modal widget. A failed ASSERT only leaves the lambda,
        // which is why `ran` is checked afterwards.
        QTimer::singleShot(0, [&] {
            auto *pad = qobject_cast<frmWaveSound *>(QApplication::activeModalWidget());
            ASSERT_NE(pad, nullptr);
            ran = true;
            steps(*pad);
            // Without this, the modal call would never return when `steps` left the pad open.
            if (pad->isVisible())
                pad->reject();
        });
        if (open)
            open();
        else
            mixer.showSoundPad();
        EXPECT_TRUE(ran);
    }

    void select(frmWaveSound &pad, const QString &name)
    {
        const auto found = pad.filWave()->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        pad.filWave()->setCurrentItem(found.first());
    }

    RecordingSoundEffects sounds;
};

} // namespace

TEST(SoundPad, ListsTheWaveFilesOfTheWavFolderReadAnewAtEveryOpening)
{
    PadFixture f;
    f.withPad([&](frmWaveSound &pad) {
        // The order ignores case: by plain character codes B.WAV would come before a.wav.
        EXPECT_EQ(f.names(pad), (QStringList{"a.wav", "B.WAV", Quoted}));
        EXPECT_EQ(pad.Label1()->text(), GetMessageText(1020));
        EXPECT_EQ(pad.lblLeg()->text(), GetMessageText(1021));
    });
    // Written after the first opening and listed at the second, between B.WAV and the quoted name.
    f.home.writeFile("WAV/d.wav", "RIFF");
    f.withPad([&](frmWaveSound &pad) {
        EXPECT_EQ(f.names(pad), (QStringList{"a.wav", "B.WAV", "d.wav", Quoted}));
    });
    QDir(frmWaveSound::folder()).removeRecursively();
    f.withPad([&](frmWaveSound &pad) {
        EXPECT_EQ(pad.filWave()->count(), 0);
        // With the folder gone and nothing selected, Return still closes the pad and plays
        // nothing.
        QTest::keyClick(pad.filWave(), Qt::Key_Return);
        EXPECT_FALSE(pad.isVisible());
    });
    EXPECT_TRUE(f.sounds.played.isEmpty());
}

TEST(SoundPad, EnterOrADoubleClickPlaysTheFileAsItIsNamedAndClosesThePad)
{
    PadFixture f;
    const QString path = f.home.appFolder() + "WAV/" + Quoted;
    f.withPad([&](frmWaveSound &pad) {
        f.select(pad, Quoted);
        QTest::keyClick(pad.filWave(), Qt::Key_Return);
        EXPECT_FALSE(pad.isVisible());
    });
    f.withPad([&](frmWaveSound &pad) {
        f.select(pad, Quoted);
        QListWidget *list = pad.filWave();
        const QPoint at = list->visualItemRect(list->currentItem()).center();
        // A double click begins with a press on the item.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        EXPECT_TRUE(pad.isVisible());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        EXPECT_FALSE(pad.isVisible());
    });
    // One play for each way of choosing, each with the full path under the program folder's WAV
    // folder.
    EXPECT_EQ(f.sounds.played, (QStringList{path, path}));
}

TEST(SoundPad, EscClosesWithoutSoundAndOtherCharactersDoNothing)
{
    PadFixture f;
    f.withPad([&](frmWaveSound &pad) {
        f.select(pad, "a.wav");
        // Letters and a space neither play nor move the selection, for instance to B.WAV.
        QTest::keyClicks(pad.filWave(), "b i");
        EXPECT_TRUE(pad.isVisible());
        EXPECT_EQ(pad.filWave()->currentItem()->text(), "a.wav");
        QTest::keyClick(pad.filWave(), Qt::Key_Escape);
        EXPECT_FALSE(pad.isVisible());
    });
    EXPECT_TRUE(f.sounds.played.isEmpty());
}

TEST(SoundPad, TheShortcutKeyOpensThePadModally)
{
    PadFixture f;
    f.withPad([&](frmWaveSound &pad) { EXPECT_TRUE(pad.isModal()); }, [] { ExecuteShortcut('q'); });
}

TEST(SoundPad, ASoundThatIsAPipeIsRefusedWithItsNotice)
{
    // The plain mixer fixture registers no recording player, so the player built below is the real
    // one.
    MixerFixture f;
    const QString pipe = f.home.appFolder() + "WAV/pipe.wav";
    QDir().mkpath(f.home.appFolder() + "WAV");
    // mkfifo makes a named pipe, which the player below must refuse rather than read.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QtSoundEffectPlayer player;
    player.play(pipe);
    // Nothing is queued, and status panel 2 names the refused file.
    EXPECT_EQ(player.pending(), 0);
    EXPECT_TRUE(f.frame.panelText(2).contains("pipe.wav")) << f.frame.panelText(2).toStdString();
}
