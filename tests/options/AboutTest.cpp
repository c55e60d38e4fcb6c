/*
 * Tests the About dialog: its captions and version text, a speed figure measured through an
 * injected clock and event-serving callback, how that figure and the screen hint are written in
 * each language, and the System info button that starts a desktop tool. TickingClock makes the
 * measurement repeatable, since the figure depends only on how many reads fit in one tick.
 * FakeTools answers the PATH lookup and records the process starts that frmAbout receives as a
 * DesktopToolRunner. Each AboutTest seeds the program folder and selects language 0 before box()
 * builds a dialog.
 */
#include "ZelvioVersion.h"
#include "core/ZelLocalize.h"
#include "core/mainwindow/FrameSizeRule.h"
#include "lyrics/surface/KaraokeColors.h"
#include "options/SpeedFigure.h"
#include "options/frmAbout.h"
#include "platform/AppFolder.h"
#include "support/DrawnTexts.h"
#include "support/FakeMessageBoxes.h"
#include "support/TempAppHome.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <map>

namespace {

// A millisecond clock that ticks every `readsPerTick` reads; serving the event queue puts it
// at the start of a tick, so every round counts exactly `readsPerTick` reads.
struct TickingClock {
    explicit TickingClock(qint64 perTick) : readsPerTick(perTick) {}
    // Integer division: with 125 reads a tick, reads 0 to 124 return 0 and the 126th read returns
    // 1.
    qint64 read() { return reads++ / readsPerTick; }
    void serveEvents()
    {
        // Rounds the count up to the next whole tick: at 130 reads with 125 a tick it jumps to
        // 250, so the next read starts a fresh tick.
        if (reads % readsPerTick != 0)
            reads += readsPerTick - reads % readsPerTick;
        ++passes;
    }
    qint64 readsPerTick;
    qint64 reads = 0;
    int passes = 0;
};

// Programs as a test's PATH holds them, and the starts asked for.
struct FakeTools {
    DesktopToolRunner runner(const QString &desktop)
    {
        // The lookup gives /usr/bin/<program> only for programs marked installed, and an empty
        // string for all others.
        return {[this](const QString &program) {
                    return installed.count(program) ? "/usr/bin/" + program : QString();
                },
                [this](const QString &program, const QStringList &arguments, const QString &) {
                    // Notes the program's last path part and its arguments, so
                    // "/usr/bin/gnome-control-center" with info-overview is noted as
                    // "gnome-control-center info-overview"; the start then reports startWorks.
                    started << (QStringList{program.section('/', -1)} + arguments).join(' ');
                    return startWorks;
                },
                desktop};
    }
    std::map<QString, bool> installed;
    QStringList started;
    bool startWorks = true;
};

class AboutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AppFolder::seed();
        InitLanguages();
        useLanguageCatalogue(0);
    }

    // Each call replaces `clock`; the dialog's lambdas capture `this`, not the clock, so they
    // always reach the newest one.
    std::unique_ptr<frmAbout> box(qint64 readsPerTick = 125, const QString &desktop = "KDE")
    {
        clock = std::make_unique<TickingClock>(readsPerTick);
        return std::make_unique<frmAbout>(frmAbout::Services{[this] { return clock->read(); },
                                                             [this] { clock->serveEvents(); },
                                                             tools.runner(desktop), QString()});
    }

    TempAppHome home;
    FakeMessageBoxes boxes;
    FakeTools tools;
    std::unique_ptr<TickingClock> clock;
};

TEST(AboutVersion, MinorNumberHasTwoDigits)
{
    // The minor number is padded to two digits (5 becomes 05); the major and patch numbers are
    // not.
    EXPECT_EQ(VersionText(1, 5, 3), "1.05.3");
    EXPECT_EQ(VersionText(1, 16, 0), "1.16.0");
    EXPECT_EQ(FrameTitle("Zelvio", "ver. ", 1, 16, 0), "Zelvio ver. 1.16.0");
}

TEST_F(AboutTest, LoadingShowsCaptionVersionAndHint)
{
    auto about = box();
    // The caption is message 859 followed by the product name.
    EXPECT_EQ(about->windowTitle(), GetMessageText(859) + "Zelvio");
    EXPECT_TRUE(about->lblVersion->text().startsWith(GetMessageText(546)));
    EXPECT_EQ(about->lblVersion->text(),
              GetMessageText(546) +
                  VersionText(ZELVIO_VERSION_MAJOR, ZELVIO_VERSION_MINOR, ZELVIO_VERSION_PATCH));
    EXPECT_EQ(about->cmdOK->text(), GetMessageText(655));
    EXPECT_EQ(about->cmdSysInfo->text(), GetMessageText(853));
    EXPECT_EQ(about->lblUse->text(), GetMessageText(854));
    EXPECT_FALSE(about->Picture1->pixmap().isNull());
    // No https products page: no link.
    EXPECT_TRUE(about->lblLink->isHidden());
}

TEST_F(AboutTest, SpeedFigureFollowsTheReadsPerTick)
{
    struct Case {
        qint64 readsPerTick;
        const char *figure;
        std::optional<QColor> colour;
    };
    // The figure is 0.8 percent per read a tick: 125 gives 100, 50 gives 40, and 6 gives 4.8,
    // rounded and padded to 05. A figure of 40 keeps the label's colour; the other two get one.
    const Case cases[] = {{125, "100%", colorFromWin(QBColor(2))},
                          {50, "40%", std::nullopt},
                          {6, "05%", colorFromWin(QBColor(4))}};
    // The colour a fresh label draws its text in, which lblCPU keeps when no colour is set.
    const QColor unchanged = QLabel().palette().color(QPalette::WindowText);
    for (const Case &c : cases) {
        auto about = box(c.readsPerTick);
        EXPECT_EQ(about->lblCPU->text(), GetMessageText(856) + c.figure) << c.readsPerTick;
        EXPECT_EQ(about->lblCPU->palette().color(QPalette::WindowText),
                  c.colour.value_or(unchanged))
            << c.readsPerTick;
        EXPECT_FALSE(about->lblCPU->isHidden());
        // Every measurement serves the same number of event passes, however fast the clock runs.
        EXPECT_EQ(clock->passes, SpeedFigure::Rounds * SpeedFigure::EventPasses);
    }
}

TEST(AboutSpeedFigure, EachRoundServesTwentyEventPassesBeforeReadingTheClock)
{
    std::vector<int> passesAtRead;
    int passes = 0;
    qint64 now = 0;
    SpeedFigure speed(
        [&] {
            passesAtRead.push_back(passes);
            return now++;
        },
        [&] { ++passes; });
    // One read a tick: each round reads twice (t0 and one more) and counts 1: 0.8 each.
    EXPECT_DOUBLE_EQ(speed.measure(), 0.8);
    // Thirty rounds of two reads each.
    ASSERT_EQ(passesAtRead.size(), 60u);
    // The first read of round r sees 20 × (r + 1) passes: round 0 reads after 20 passes, round 1
    // after 40.
    for (size_t round = 0; round < 30; ++round)
        EXPECT_EQ(passesAtRead[2 * round], int(20 * (round + 1)));
    // The bounds of the colours: exactly 69 and 40 keep the label's colour.
    EXPECT_FALSE(SpeedFigure::colour(69));
    EXPECT_FALSE(SpeedFigure::colour(40));
    // A figure under two digits is padded with a zero.
    EXPECT_EQ(SpeedFigure::text(5, QLocale::c()), "05");
}

// In each language the figure reads as the language writes numbers (its digits grouped, its
// percent sign where the language puts it), and the hint shows whole, an accent on its first
// capital letter too.
TEST_F(AboutTest, TheFigureAndTheHintReadAsTheLanguageWritesThem)
{
    struct Case {
        int language;
        const char *figure;
        const char *hint;
    };
    // Each figure is 24,183 × 0.8 = 19,346.4, shown as a whole number with the language's group
    // separator and its placing of the percent sign.
    const Case cases[] = {
        {0, "19,346%", "Please use me on a screen of at least 800 x 600!"},
        {1, "19.346%", "Usami su uno schermo di almeno 800 x 600!"},
        {2, "19.346\u00a0%", "\u00a1\u00dasame en una pantalla de al menos 800 x 600!"},
        {3, "19.346\u00a0%", "Bitte auf einem Bildschirm von mindestens 800 x 600 verwenden!"},
        {4, "19\u202f346\u202f%", "Utilisez-moi sur un \u00e9cran d'au moins 800 x 600 !"},
        {5, "19\u00a0346%", "Use-me num ecr\u00e3 de pelo menos 800 x 600!"},
    };
    for (const Case &c : cases) {
        // The catalogue changes before the dialog is built, so its texts and number format come
        // from that language.
        useLanguageCatalogue(c.language);
        // 24,183 reads a tick: 19,346.4.
        auto about = box(24183);
        EXPECT_EQ(about->lblCPU->text().toStdString(),
                  (GetMessageText(856) + QString::fromUtf8(c.figure)).toStdString());
        EXPECT_EQ(about->lblUse->text().toStdString(), c.hint);
        // Its first line's letters, an accent on a capital too, lie inside the label.
        QLabel &hint = *about->lblUse;
        about->show();
        DrawnTexts drawn(hint.size());
        // DrawnTexts collects each text the label draws and the point where its baseline starts.
        hint.render(&drawn, QPoint(), QRegion(), QWidget::RenderFlags());
        ASSERT_FALSE(drawn.texts.isEmpty());
        const QRect ink = hint.fontMetrics().boundingRect(drawn.texts.first());
        // The ink's top lies above the baseline and so is negative; if start plus top fell below
        // zero, the first line, an accent on a capital for instance, would be cut off at the
        // label's top edge.
        EXPECT_GE(drawn.starts.first().y() + ink.top(), 0) << drawn.texts.first().toStdString();
    }
}

TEST_F(AboutTest, SystemInfoStartsTheDesktopsToolOrSaysThereIsNone)
{
    struct Case {
        const char *desktop;
        std::vector<const char *> installed;
        bool startWorks;
        const char *started; // "" when nothing may start
        bool box;
    };
    // KDE with all three programs starts only kinfocenter; a GNOME desktop gets
    // gnome-control-center with info-overview; LXQt falls back to hardinfo; with nothing installed
    // nothing starts and a box appears; a start that fails is still attempted and also shows the
    // box.
    const Case cases[] = {
        {"KDE", {"kinfocenter", "gnome-control-center", "hardinfo"}, true, "kinfocenter", false},
        {"ubuntu:GNOME",
         {"kinfocenter", "gnome-control-center"},
         true,
         "gnome-control-center info-overview",
         false},
        {"LXQt", {"hardinfo"}, true, "hardinfo", false},
        {"KDE", {}, true, "", true},
        {"XFCE", {"xfce4-about"}, false, "xfce4-about", true},
    };
    for (const Case &c : cases) {
        // Assigning keeps the member's address, so the runner that box() builds captures the same
        // object that the case fills.
        tools = FakeTools();
        for (const char *program : c.installed)
            tools.installed[program] = true;
        tools.startWorks = c.startWorks;
        boxes.shown.clear();
        auto about = box(125, c.desktop);
        about->show();
        QSignalSpy closed(about.get(), &QDialog::finished);
        about->cmdSysInfo->click();
        // value(0) is an empty string when nothing started, which matches the "" cases.
        EXPECT_EQ(tools.started.value(0), c.started) << c.desktop;
        ASSERT_EQ(boxes.shown.size(), c.box ? 1 : 0) << c.desktop;
        if (c.box) {
            EXPECT_EQ(boxes.shown[0].text, GetMessageText(874));
            EXPECT_EQ(boxes.shown[0].icon, MessageBoxes::Information);
        }
        // Neither the tool start nor the box closes the About dialog.
        EXPECT_TRUE(about->isVisible());
        EXPECT_EQ(closed.count(), 0);
    }
}

} // namespace
