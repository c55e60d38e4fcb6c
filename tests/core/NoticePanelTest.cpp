#include "core/mainwindow/NoticePanel.h"

#include <QFont>
#include <QFontMetrics>

#include <gtest/gtest.h>

// A notice shows whole when it fits, else its whole words that fit and "…"; a single word too
// long for the panel is cut and marked. A tag of thousands of words is cut as quickly.
TEST(NoticePanel, ANoticeShowsItsWordsThatFitAndTheMark)
{
    const QFontMetrics metrics(QFont(QStringLiteral("DejaVu Sans"), 9));
    const auto width = [&](const QString &text) { return metrics.horizontalAdvance(text); };
    QString tag;
    for (int i = 0; i < 20000; ++i)
        tag += QStringLiteral("word%1 ").arg(i);
    struct Case {
        const char *what;
        QString notice;
        int width;
        QString shown;
    };
    const QList<Case> cases = {
        {"fits", "a song opened", width("a song opened"), "a song opened"},
        {"cut after a word", "a song opened here", width("a song opened…"),
         "a song opened…"},
        {"a leading blank", " Not ready now", width(" Not ready…"), "Not ready…"},
        {"a tag of 20,000 words", tag, width("word0 word1 word2…"), "word0 word1 word2…"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(NoticePanel::shortened(c.notice, metrics, c.width), c.shown);
    }
    const QString longWord = QStringLiteral("/run/user/0/").repeated(20);
    const QString cut = NoticePanel::shortened(longWord, metrics, 100);
    EXPECT_TRUE(cut.endsWith(QStringLiteral("…"))) << cut.toStdString();
    EXPECT_LE(width(cut), 100);
}
