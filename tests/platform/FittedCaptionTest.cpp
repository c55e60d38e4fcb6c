// A caption in a fixed box that may be narrower than its design: the whole caption where it
// fits, else its shorter form, else its start cut with "…", the whole caption then being the
// tool tip before the control's own; a push button the edge of its panel cuts fits its caption
// into the part that shows.
#include "platform/ui/FittedCaption.h"
#include "platform/ui/PanelFont.h"
#include "support/DrawnTexts.h"

#include <QCheckBox>
#include <QPushButton>

#include <gtest/gtest.h>

TEST(FittedCaption, ABoxShowsTheFormThatFitsWithTheWholeAsToolTip)
{
    QWidget window;
    usePanelFont(window);
    window.show(); // a hidden control is resized at once, but told so only as it shows
    auto *box = new QCheckBox(&window);
    box->show();
    box->setToolTip(QStringLiteral("Records the sound"));
    const QString whole = QStringLiteral("Audio recording"), shorter = QStringLiteral("Audio");
    FittedCaption::set(*box, whole, shorter);
    const QString wholeTip = whole + "\nRecords the sound";
    const int wholeWidth = FittedCaption::neededWidth(*box, whole);
    const int shorterWidth = FittedCaption::neededWidth(*box, shorter);

    struct Case {
        int width;
        QString text; // "…" at its end: the start of the shorter form, as much as fits
        QString toolTip;
    };
    const Case cases[] = {
        {wholeWidth, whole, "Records the sound"},
        {wholeWidth - 1, shorter, wholeTip},
        {shorterWidth - 1, QStringLiteral("…"), wholeTip},
        {4, QString(), wholeTip}, // not even a letter
        {300, whole, "Records the sound"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.width);
        box->resize(c.width, 20);
        const QString text = box->text();
        if (c.text == QStringLiteral("…")) {
            ASSERT_TRUE(text.endsWith(c.text)) << text.toStdString();
            EXPECT_TRUE(shorter.startsWith(text.chopped(1))) << text.toStdString();
            EXPECT_GT(text.size(), 1);
        } else {
            EXPECT_EQ(text.toStdString(), c.text.toStdString());
        }
        if (!text.isEmpty())
            EXPECT_LE(FittedCaption::neededWidth(*box, text), c.width);
        EXPECT_EQ(box->toolTip().toStdString(), c.toolTip.toStdString());
    }

    // A tool tip of its own set later stays the control's own.
    box->resize(wholeWidth - 1, 20);
    box->setToolTip(QStringLiteral("Sound only"));
    EXPECT_EQ(box->toolTip().toStdString(), (whole + "\nSound only").toStdString());
    box->resize(300, 20);
    EXPECT_EQ(box->toolTip().toStdString(), "Sound only");
}

// The library's panel buttons as the window's right edge cuts them: more than half of a button
// showing, and a stub of it.
TEST(FittedCaption, AButtonCutByItsPanelFitsItsCaptionIntoThePartThatShows)
{
    QWidget window;
    usePanelFont(window);
    window.resize(400, 40);
    window.show();
    auto *panel = new QWidget(&window);
    panel->setGeometry(0, 0, 400, 40);
    panel->show();
    auto *button = new QPushButton(panel);
    button->setGeometry(250, 4, 132, 22);
    button->show();
    const QString whole = QStringLiteral("Select from DataBase");
    FittedCaption::set(*button, whole);
    EXPECT_EQ(button->text().toStdString(), whole.toStdString());

    for (const int showing : {100, 34}) {
        SCOPED_TRACE(showing);
        panel->resize(250 + showing, 40);
        const QString shown = button->text();
        ASSERT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
        EXPECT_TRUE(whole.startsWith(shown.chopped(1)));
        // Drawn from the button's left, it ends inside the panel.
        DrawnTexts drawn(button->size());
        button->render(&drawn, QPoint(), QRegion(), QWidget::RenderFlags());
        ASSERT_EQ(drawn.texts.join(QString()).toStdString(), shown.toStdString());
        const double end =
            drawn.starts.last().x() + button->fontMetrics().horizontalAdvance(drawn.texts.last());
        EXPECT_GE(drawn.starts.first().x(), 0);
        EXPECT_LE(end, showing);
        EXPECT_EQ(button->toolTip().toStdString(), whole.toStdString());
    }

    panel->resize(400, 40);
    EXPECT_EQ(button->text().toStdString(), whole.toStdString());
    EXPECT_EQ(button->toolTip().toStdString(), "");
}
