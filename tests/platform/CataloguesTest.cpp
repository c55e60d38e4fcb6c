// The catalogues the build installs: every language has every English message, with the same
// placeholders, "&" marks, line breaks and joining blanks.
#include "platform/AppFolder.h"
#include "platform/CatalogueCheck.h"
#include "support/FileBytes.h"
#include "support/TempAppHome.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// E.g. letter 'E' gives the data folder plus "lang/ZelMessE.txt".
QString installedCatalogue(QChar letter)
{
    return AppFolder::dataFolder() + QStringLiteral("lang/ZelMess%1.txt").arg(letter);
}

// Faults one per line, so that a failure prints them readably.
std::string lines(const QStringList &faults)
{
    // Returned as std::string so gtest can print it in a failure message.
    return faults.join('\n').toStdString();
}

} // namespace

TEST(Catalogues, EveryInstalledLanguageMatchesTheEnglishCatalogue)
{
    const QString english = installedCatalogue('E');
    // More than 100 newlines are required, so an empty or short English file stops the test before
    // any comparing.
    ASSERT_TRUE(readAll(english).count('\n') > 100) << english.toStdString();
    // One comparison per letter of the string, each reporting its own faults.
    for (QChar letter : QStringLiteral("ISDFP")) {
        const QStringList faults = catalogueFaults(english, installedCatalogue(letter));
        EXPECT_TRUE(faults.isEmpty()) << "ZelMess" << letter.toLatin1() << ".txt:\n"
                                      << lines(faults);
    }
}

// French puts a blank before "?" and "!"; the other translations do not, so none of them
// keeps the blank of an English text ("Message Box Confirmation ?"), which stands as the
// program has always written it.
TEST(Catalogues, NoTranslationButFrenchHasABlankBeforeAQuestionOrExclamationMark)
{
    for (QChar letter : QStringLiteral("ISDP")) {
        const QStringList faults = blankBeforeMarkFaults(installedCatalogue(letter));
        EXPECT_TRUE(faults.isEmpty()) << "ZelMess" << letter.toLatin1() << ".txt:\n"
                                      << lines(faults);
    }
    TempAppHome home;
    const QString sample = home.writeFile(
        "D.txt", "1\tMit Meldung bestätigen ?\n2\tFertig!\n3\t!Kein Lied\n4\tAchtung !! Nein\n");
    // Message 2 has no blank before its mark and message 3 none before its first character;
    // message 4 is named once, for its first "!".
    EXPECT_EQ(lines(blankBeforeMarkFaults(sample)),
              "message 1: a blank before \"?\" in \"Mit Meldung bestätigen ?\"\n"
              "message 4: a blank before \"!\" in \"Achtung !! Nein\"");
}

TEST(Catalogues, EachKindOfFaultIsNamedWithItsNumber)
{
    TempAppHome home;
    // Each of the seven English messages exercises one check, so each case below can break exactly
    // one.
    const QString english =
        home.writeFile("E.txt", "1\teng\n10\t&File\n20\tThe list %1: %2\n30\tOne\\nTwo\n"
                                "40\tLyrics: track \n50\t  Key\n60\tFadeOut\n");
    struct Case {
        const char *name;
        QByteArray translated;
        QStringList faults;
    };
    const QByteArray good = "1\tita\n10\t&File\n20\tLa lista %1: %2\n30\tUno\\nDue\n"
                            "40\tTesto: traccia \n50\t  Tono\n60\tSfuma\n";
    // Works on a copy of good and replaces every occurrence, so each case starts from the complete
    // translation.
    auto with = [&good](const QByteArray &from, const QByteArray &to) {
        return QByteArray(good).replace(from, to);
    };
    const Case cases[] = {
        {"complete", good, {}},
        {"missing", with("60\tSfuma\n", ""), {"message 60: missing"}},
        {"empty", with("\tSfuma", "\t"), {"message 60: empty"}},
        {"accelerator",
         with("&File", "File"),
         {"message 10: & marks \"1\" in English, \"0\" here"}},
        {"placeholder",
         with("%1: %2", "%1: %1"),
         {"message 20: placeholders \"%1 %2\" in English, \"%1 %1\" here"}},
        {"line break",
         with("Uno\\nDue", "Uno Due"),
         {"message 30: line breaks \"1\" in English, \"0\" here"}},
        {"trailing blank",
         with("traccia \n", "traccia\n"),
         {"message 40: trailing blanks \"1\" in English, \"0\" here"}},
        {"leading blanks",
         with("  Tono", "Tono"),
         {"message 50: leading blanks \"2\" in English, \"0\" here"}},
        {"bad UTF-8", with("Sfuma", "Sfum\xE0"), {"message 60 (line 7): not valid UTF-8"}},
        {"repeated and unknown",
         good + "60\tAncora\n70\tAltro\n",
         {"message 60 (line 8): number repeated", "message 70: not in the English catalogue"}},
    };
    for (const Case &c : cases) {
        // Every case overwrites the same I.txt before it is checked.
        const QString translated = home.writeFile("I.txt", c.translated);
        EXPECT_EQ(lines(catalogueFaults(english, translated)), lines(c.faults)) << c.name;
    }
    const QStringList noFile = catalogueFaults(english, home.appFolder() + "none.txt");
    EXPECT_EQ(noFile.first(), home.appFolder() + "none.txt: cannot be read");
    // One read fault plus the seven English messages missing makes 8.
    EXPECT_EQ(noFile.size(), 8) << lines(noFile);
}

TEST(Catalogues, ALineTakenFromACopyOfTheGermanCatalogueIsNamed)
{
    TempAppHome home;
    QByteArray german = readAll(installedCatalogue('D'));
    // The search includes the newline before "674" so that only a line starting with that number
    // matches; if none exists, indexOf gives -1, start becomes 0 and the ASSERT fails.
    const qsizetype start = german.indexOf("\n674\t") + 1;
    ASSERT_GT(start, 0);
    // Removes the line through its newline, so the lines around it stay whole.
    german.remove(start, german.indexOf('\n', start) + 1 - start);
    const QString copy = home.writeFile("lang/ZelMessD.txt", german);

    EXPECT_EQ(lines(catalogueFaults(installedCatalogue('E'), copy)), "message 674: missing");
}

// The Portuguese catalogue writes Portugal's words throughout ("ficheiro", "multimédia",
// "leitor"), never Brazil's beside them.
TEST(Catalogues, ThePortugueseCatalogueKeepsToPortugalsWords)
{
    QStringList faults;
    const QString catalogue = QString::fromUtf8(readAll(installedCatalogue('P')));
    // A line is listed once for each word it contains, whatever its case.
    for (const QString &line : catalogue.split('\n'))
        for (const char *brazilian : {"arquivo", "mídia", "reprodutor"})
            if (line.contains(QString::fromUtf8(brazilian), Qt::CaseInsensitive))
                faults << line;
    EXPECT_TRUE(faults.isEmpty()) << lines(faults);
}
