/*
 * Tests how the controller table is read from the INI file: four default entries, keys in a
 * CONTROLLERS section that replace entries 2 and 3 and append more, and master values from SETUP
 * held within each slider's range. Reading starts at key 2, stops at the first missing key or
 * after eight entries, and a value without four fields stops reading and is returned as the bad
 * key. Names come from a message-number callback, so the default names show which messages are
 * looked up.
 */
#include "mixer/ControllerTable.h"
#include "platform/IniFile.h"
#include "support/TempAppHome.h"

#include <gtest/gtest.h>

namespace {

QString nameOf(int message)
{
    // Returning "M" plus the number lets tests see which message number each default name uses.
    return "M" + QString::number(message);
}

struct LoadedTable {
    ControllerTable table{nameOf};
    QString badKey;
};

LoadedTable loadFrom(const QByteArray &ini)
{
    // The home and its INI file only need to exist while load reads them; the table keeps its own
    // values.
    TempAppHome home;
    LoadedTable loaded;
    loaded.badKey = loaded.table.load(IniFile(home.writeFile("ZELVIO.INI", ini)));
    return loaded;
}

} // namespace

TEST(ControllerTable, WithoutSectionsHoldsTheFourDefaultsAndMasterVolume100)
{
    const LoadedTable t = loadFrom("");
    // The four default entries, before any CONTROLLERS keys apply.
    EXPECT_EQ(t.table.ControllerNumbers, (QList<int>{7, 10, 93, 91}));
    EXPECT_EQ(t.table.ControllerNames, (QStringList{"M813", "M814", "M815", "M816"}));
    EXPECT_EQ(t.table.ControllerMin, (QList<int>{0, -100, -100, -100}));
    EXPECT_EQ(t.table.ControllerMax, (QList<int>{127, 100, 100, 100}));
    EXPECT_EQ(t.table.ControllerScale, (QList<int>{100, 0, 0, 0}));
    EXPECT_TRUE(t.badKey.isEmpty());
}

TEST(ControllerTable, ControllersKeysRedefineEntriesTwoAndThreeAndAddTheRest)
{
    const LoadedTable t = loadFrom("[CONTROLLERS]\n2=71,Resonance,-100,100\n3=74, Bright ,0,127\n"
                                   "4=1,Modulation,0,127\n[SETUP]\nC71=50\nC74=300\nC1=-5\n");
    EXPECT_EQ(t.table.ControllerNumbers, (QList<int>{7, 10, 71, 74, 1}));
    EXPECT_EQ(t.table.ControllerNames[2], "Resonance");
    // Names keep their surrounding spaces.
    EXPECT_EQ(t.table.ControllerNames[3], " Bright ");
    // The master key is "C" plus the entry's controller number.
    EXPECT_EQ(t.table.masterKey(2), "C71");
    // Masters are held within their slider's range.
    EXPECT_EQ(t.table.ControllerScale, (QList<int>{100, 0, 50, 127, 0}));
}

// A master beyond what a Long holds reads as the Long's nearest end, then as the nearest end
// of its slider: never as the low 32 bits left of it.
TEST(ControllerTable, MastersBeyondALongAreHeldWithinTheirSlider)
{
    struct Case {
        const char *line;
        int entry;
        int master;
    };
    const Case cases[] = {
        {"C7=4294967295", 0, 127},    // 2^32 - 1, not -1
        {"C7=4294967386", 0, 127},    // 2^32 + 90, not 90
        {"C7=4294967296", 0, 127},    // 2^32, not 0 (which reads as 100)
        {"C7=99999999999", 0, 127},   // 23 x 2^32 + 1215752191
        {"C7=-4294967291", 0, 0},     // -2^32 + 5, not 5
        {"C7=2147483647", 0, 127},    // the largest Long
        {"C93=4294967246", 2, 100},   // 2^32 - 50, not -50
        {"C93=-4294967246", 2, -100}, // -2^32 + 50, not 50
        {"C91=-2147483648", 3, -100}, // the smallest Long
    };
    for (const Case &c : cases) {
        const LoadedTable t = loadFrom(QByteArray("[SETUP]\n") + c.line + "\n");
        // Each line is loaded alone, so entries other than the one tested keep their defaults.
        EXPECT_EQ(t.table.ControllerScale[c.entry], c.master) << c.line;
    }
}

TEST(ControllerTable, ReadingStopsAtTheFirstMissingKeyAndAfterTheEighthEntry)
{
    // Without key 2 nothing is read, so key 4 is ignored and the count stays 4.
    EXPECT_EQ(loadFrom("[CONTROLLERS]\n4=1,Mod,0,127\n").table.count(), 4);
    const LoadedTable full = loadFrom("[CONTROLLERS]\n2=71,a,0,127\n3=72,b,0,127\n4=73,c,0,127\n"
                                      "5=74,d,0,127\n6=75,e,0,127\n7=76,f,0,127\n8=77,g,0,127\n");
    EXPECT_EQ(full.table.count(), ControllerTable::MaxEntries);
    // Keys 2 to 7 fill entries 2 to 7, reaching eight entries, so key 8 with controller 77 is
    // never read.
    EXPECT_EQ(full.table.ControllerNumbers.last(), 76);
    EXPECT_TRUE(full.badKey.isEmpty());
}

TEST(ControllerTable, AValueWithoutFourFieldsEndsTheReadingAndIsNamed)
{
    const LoadedTable t = loadFrom("[CONTROLLERS]\n2=71,Resonance,-100,100\n3=74,Bright\n"
                                   "4=1,Modulation,0,127\n");
    // Key 2 is applied, key 3 stops the reading, so entry 3 keeps its default 91 and key 4 is not
    // read.
    EXPECT_EQ(t.table.ControllerNumbers, (QList<int>{7, 10, 71, 91}));
    EXPECT_EQ(t.badKey, "3");
}

TEST(ControllerTable, NumberFieldsRoundHalfToEvenReadExponentsAndTextGivesZero)
{
    const LoadedTable t = loadFrom("[CONTROLLERS]\n2=71.5,a,x,100,7\n3=70.5,b,-10.5,99999\n"
                                   "4=1e1,c,-1e2,1.27E2\n");
    // 71.5 rounds to the even 72.
    EXPECT_EQ(t.table.ControllerNumbers[2], 72);
    EXPECT_EQ(t.table.ControllerMin[2], 0);
    // Text that is not a number, "x", reads as 0.
    EXPECT_EQ(t.table.ControllerMax[2], 100); // the remainder "100,7" reads as 100
    // 70.5 rounds to the even 70, and -10.5 to -10.
    EXPECT_EQ(t.table.ControllerNumbers[3], 70);
    EXPECT_EQ(t.table.ControllerMin[3], -10);
    // 99999 is held at 32767.
    EXPECT_EQ(t.table.ControllerMax[3], 32767);
    // Exponent forms read as numbers: 1e1 is 10, -1e2 is -100, 1.27E2 is 127.
    EXPECT_EQ(t.table.ControllerNumbers[4], 10);
    EXPECT_EQ(t.table.ControllerMin[4], -100);
    EXPECT_EQ(t.table.ControllerMax[4], 127);
}
