/*
 * Checks the message catalogue: which file backs each of the six languages, how GetMessageText
 * turns a number and a default into text, and the fallbacks when files or languages are missing.
 * The fixture gives each test its own data folder, installs catalogues there or in the program
 * folder, and clears the catalogue path afterwards.
 */
#include "core/ZelLocalize.h"
#include "platform/messages/MessageCatalogue.h"
#include "support/TempAppHome.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

void writeTo(const QString &path, const QByteArray &contents)
{
    // Creates the parent folder first; ASSERT_TRUE here ends only this helper, not the calling
    // test.
    QDir().mkpath(path.left(path.lastIndexOf('/')));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contents);
}

class Localize : public ::testing::Test {
protected:
    void SetUp() override
    {
        // m_data ends with a separator, since install appends "lang/" to it directly.
        m_data = m_home.useOwnDataFolder();
        InitLanguages();
    }
    void TearDown() override { setMessageCataloguePath(QString()); }

    void install(const QString &name, const QByteArray &contents)
    {
        writeTo(m_data + "lang/" + name, contents);
    }
    void addToAppFolder(const QString &name, const QByteArray &contents)
    {
        m_home.writeFile("lang/" + name, contents);
    }

    TempAppHome m_home;
    QString m_data;
};

} // namespace

TEST_F(Localize, LanguageTableNamesSixCatalogues)
{
    ASSERT_EQ(LanguageTable.size(), 6u);
    QString letters;
    for (const QString &entry : LanguageTable)
        letters += entry.at(0);
    EXPECT_EQ(letters, "EISDFP");
}

TEST_F(Localize, MessageTextFollowsTheLookupRules)
{
    const QByteArray text1024(1024, 'a');
    const QByteArray text2000(2000, 'b');
    install("ZelMessE.txt", "1\teng\n4100\t12345Hello\n4101\tabc\n4102\t12345\n"
                            "700\t" +
                                text1024 + "\n701\t" + text2000 + "\n702\ta\\nb\n");
    useLanguageCatalogue(0);

    const QString restart = "To activate new language please restart the program.";
    // A number in the file beats the default; an absent one gives the default or, with an empty
    // default, the placeholder !!?!!, as do zero and negative numbers. Entries 4100 to 4102 lose
    // their first five characters, and the absent 4200 yields empty text despite its default.
    // Texts are cut to 1024 characters, and a backslash followed by n in the file becomes a
    // newline.
    struct {
        int number;
        QString def;
        QString expected;
    } cases[] = {
        {674, restart, restart},
        {1, "default", "eng"},
        {1300, "", "!!?!!"},
        {0, "", "!!?!!"},
        {-5, "", "!!?!!"},
        {4100, "", "Hello"},
        {4101, "", ""},
        {4102, "", ""},
        {4200, "default", ""},
        {700, "", QString(text1024)},
        {701, "", QString(text2000.left(1024))},
        {702, "", "a\nb"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GetMessageText(c.number, c.def), c.expected) << c.number;
}

TEST_F(Localize, CatalogueInTheProgramFolderWinsOverTheInstalledOne)
{
    install("ZelMessE.txt", "1\tinstalled English\n");
    install("ZelMessI.txt", "1\tinstalled Italian\n");
    addToAppFolder("ZelMessI.txt", "1\tuser's Italian\n");

    // The program folder is searched before the data folder; with neither file the path is empty.
    EXPECT_EQ(languageCatalogue(1), m_home.appFolder() + "lang/ZelMessI.txt");
    EXPECT_EQ(languageCatalogue(0), m_data + "lang/ZelMessE.txt");
    EXPECT_EQ(languageCatalogue(2), QString());
    useLanguageCatalogue(1);
    EXPECT_EQ(GetMessageText(1), "user's Italian");
}

TEST_F(Localize, MissingOrUnknownLanguageFallsBackToEnglish)
{
    install("ZelMessE.txt", "1\tEnglish\n");
    // -1 and the out-of-table 6 and 99 fall back, and so does 2, whose catalogue is not installed.
    for (int language : {-1, 2, 6, 99}) {
        useLanguageCatalogue(language);
        EXPECT_EQ(GetMessageText(1), "English") << language;
    }
}

TEST_F(Localize, NoCatalogueAtAllGivesDefaultsAndPlaceholders)
{
    // With no file anywhere, only the default or the placeholder is left.
    useLanguageCatalogue(0);
    EXPECT_EQ(GetMessageText(1, "eng"), "eng");
    EXPECT_EQ(GetMessageText(567), "!!?!!");
}
