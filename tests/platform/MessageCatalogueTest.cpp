/*
 * Checks that MessageCatalogue loads number-tab-text lines and that lookup fills the text and
 * returns its length, or 0 when the number has no text.
 */
#include "platform/messages/MessageCatalogue.h"
#include "support/TempAppHome.h"

#include <gtest/gtest.h>

TEST(MessageCatalogue, LooksUpTextsWithLineBreaksAndCutsLongOnes)
{
    TempAppHome home;
    QByteArray file = "674\tRestart\n1\ta\\nb\n2\t" + QByteArray(2000, 'x') + "\n3\t\nbad line\n";
    MessageCatalogue cat;
    ASSERT_TRUE(cat.load(home.writeFile("lang/ZelMessE.txt", file)));
    QString text;
    EXPECT_EQ(cat.lookup(674, text), 7);
    EXPECT_EQ(text, "Restart");
    EXPECT_EQ(cat.lookup(1, text), 3);
    EXPECT_EQ(text, "a\nb");
    EXPECT_EQ(cat.lookup(2, text), 1024);
    EXPECT_EQ(cat.lookup(3, text), 0);
    EXPECT_EQ(cat.lookup(99, text), 0);
    EXPECT_FALSE(cat.load(home.appFolder() + "missing.txt"));
}

TEST(MessageCatalogue, IgnoresAByteOrderMark)
{
    TempAppHome home;
    MessageCatalogue cat;
    // The UTF-8 byte order mark must not spoil the number on the first line.
    ASSERT_TRUE(cat.load(home.writeFile("lang/ZelMessE.txt", "\xEF\xBB\xBF" "1\teng\n")));
    QString text;
    EXPECT_EQ(cat.lookup(1, text), 3);
    EXPECT_EQ(text, "eng");
}
