#include "ProgramRig.h"

#include "core/MessageNumbers.h"
#include "core/ZelLocalize.h"
#include "support/ReadOnlyFile.h"

#include <gtest/gtest.h>

namespace {

// The program under conditions a host does not choose: files gone, servers stalled, settings
// that cannot be written.
class Hostile : public ::testing::Test {
protected:
    ProgramRig rig;
};

} // namespace

TEST_F(Hostile, ASettingsFileThatCannotTakeTheDemoDatabaseSaysSoInWords)
{
    const QString settings =
        rig.home.writeFile("ZELVIO.INI", "[SETUP]\nLanguage=0\nRegistryUpdate=0\n");
    ReadOnlyFile locked(settings);
    if (!locked.active())
        GTEST_SKIP() << "no way to make a file read-only here";
    rig.start({});

    const QString expected = GetMessageText(MessageNumber::SettingsNotWritten) + settings;
    QStringList said{rig.program->core().panelText(2)};
    for (const auto &box : rig.boxes.shown)
        said << box.text;
    EXPECT_TRUE(said.contains(expected)) << said.join(" | ").toStdString();
    EXPECT_FALSE(said.join(" ").contains("!!?!!")) << said.join(" | ").toStdString();
}
