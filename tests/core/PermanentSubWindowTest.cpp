/*
 * Checks that a sub-window added with PermanentSubWindow::add refuses to close while the program
 * runs and closes once coreState().ProgramClosing is set, unless a mayClose function gives its own
 * answer. It also checks that add places the contents in the area with the caption and a size
 * converted from twips.
 */
#include "core/neighbours/PermanentSubWindow.h"
#include "core/CoreState.h"

#include <QMdiArea>

#include <gtest/gtest.h>

#include <optional>

namespace {

struct CloseCase {
    const char *name;
    bool programClosing;
    std::optional<bool> mayClose; // unset: the default rule
    bool closes;
};

class PermanentSubWindowClose : public testing::TestWithParam<CloseCase> {
protected:
    // ProgramClosing lives in the global core state, so each case resets it.
    ~PermanentSubWindowClose() override { coreState() = CoreState(); }
};

TEST_P(PermanentSubWindowClose, ClosesOnlyWhenAllowed)
{
    const CloseCase &c = GetParam();
    coreState().ProgramClosing = c.programClosing;
    QMdiArea area;
    auto *contents = new QWidget;
    PermanentSubWindow *sub =
        PermanentSubWindow::add(&area, contents, QStringLiteral("Song library"), 12000, 4500);
    // A set mayClose overrides the default rule in both directions, as the last two cases show.
    if (c.mayClose)
        sub->mayClose = [answer = *c.mayClose] { return answer; };
    area.show();
    ASSERT_TRUE(sub->isVisible());

    EXPECT_EQ(sub->close(), c.closes);
    EXPECT_EQ(sub->isVisible(), !c.closes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PermanentSubWindowClose,
    testing::Values(CloseCase{"CloseBoxWhileRunning", false, std::nullopt, false},
                    CloseCase{"ProgramClosing", true, std::nullopt, true},
                    CloseCase{"OwnRuleRefusesAtExit", true, false, false},
                    CloseCase{"OwnRuleAllowsWhileRunning", false, true, true}),
    [](const testing::TestParamInfo<CloseCase> &info) { return std::string(info.param.name); });

TEST(PermanentSubWindow, AddsItsContentsToTheAreaWithCaptionAndTwipSize)
{
    QMdiArea area;
    auto *contents = new QWidget;
    PermanentSubWindow *sub =
        PermanentSubWindow::add(&area, contents, QStringLiteral("Lyrics"), 8250, 3000);
    ASSERT_EQ(area.subWindowList().size(), 1);
    EXPECT_EQ(area.subWindowList().front(), sub);
    EXPECT_EQ(sub->widget(), contents);
    EXPECT_EQ(sub->windowTitle(), "Lyrics");
    // 8250 by 3000 twips become 550 by 200 pixels, 15 twips to a pixel.
    EXPECT_EQ(sub->size(), QSize(550, 200));
}

} // namespace
