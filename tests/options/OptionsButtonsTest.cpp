/*
 * Tests the options dialog's Apply, Cancel and OK buttons against a settings file on disk.
 * ButtonsBed opens the dialog with a save callback that builds an OptionsSaver over the bed's
 * settings, an IniFile at `path` and the shared player, and records how the dialog finished in
 * `closed`. Each test compares the file's bytes or entries, and the in-memory settings, after a
 * sequence of clicks.
 */
#include "OptionsTestBed.h"

#include "core/MessageNumbers.h"
#include "options/OptionsSaver.h"
#include "platform/IniFile.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

// Returns the whole file as raw bytes, so the test can compare it exactly, line endings included.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    // The open result is not checked: an unopened QFile reads as an empty array, so a missing file
    // compares as empty.
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// The dialog over the test bed, saving into its own settings file; `closed` holds how the
// dialog ended (-1 while it stays open).
struct ButtonsBed : OptionsTestBed {
    std::unique_ptr<frmOptions> openSaving()
    {
        // The dialog calls this callback to save. The second test shows that when the callback
        // fails, OK keeps the dialog open.
        auto dialog = open({}, [this](frmOptions &options) {
            OptionsSaver::Services services{settings, IniFile(path), sharedState().player};
            OptionsValues values = options.currentValues();
            return OptionsSaver(std::move(services)).SaveOptions(values);
        });
        QObject::connect(dialog.get(), &QDialog::finished, [this](int r) { closed = r; });
        return dialog;
    }
    QString path = home.appFolder() + "ZELVIO.INI";
    int closed = -1;
};

} // namespace

TEST(OptionsButtons, ApplyThenCancelKeepsWhatWasApplied)
{
    ButtonsBed bed;
    const QByteArray before = "[OPTIONS]\r\nMelodyChannel=1\r\n";
    TempAppHome::writeFileAt(bed.path, before);

    auto dialog = bed.openSaving();
    dialog->scrollBar("HSMelody")->setValue(4);
    dialog->check("chkAutoStart")->setChecked(true);
    dialog->button("cmdCancel")->click();
    EXPECT_EQ(bed.closed, QDialog::Rejected);
    EXPECT_EQ(bytesOf(bed.path), before) << "Cancel alone saves nothing";

    // Cancel left `closed` at Rejected (0), so it is reset; otherwise the Apply check could not
    // tell "still open" from the earlier close.
    bed.closed = -1;
    dialog = bed.openSaving();
    dialog->scrollBar("HSMelody")->setValue(4);
    dialog->check("chkAutoStart")->setChecked(true);
    // Apply saves at this point, so the Cancel that follows has nothing left to undo on disk.
    dialog->button("cmdApply")->click();
    EXPECT_EQ(bed.closed, -1) << "Apply leaves the dialog open";
    dialog->button("cmdCancel")->click();
    const IniFile ini(bed.path);
    // The file holds the bar's value 4 and an inverted AutoStart ("0" for a ticked box). The
    // in-memory settings hold the channel one lower (3) and AutoStart false, so these expectations
    // pin both encodings.
    EXPECT_EQ(ini.readString("OPTIONS", "MelodyChannel", ""), "4");
    EXPECT_EQ(ini.readString("OPTIONS", "AutoStart", ""), "0");
    EXPECT_EQ(bed.settings.player.MelodyChannel, 3);
    EXPECT_FALSE(bed.settings.player.AutoStart);
}

TEST(OptionsButtons, OkClosesOnlyWhenTheSettingsWereWritten)
{
    ButtonsBed bed;
    // A directory at the file's path makes the write fail without any other change to the bed.
    QDir().mkpath(bed.path); // a folder holds the file's name
    auto dialog = bed.openSaving();
    dialog->scrollBar("HSMelody")->setValue(5);
    dialog->button("cmdOK")->click();
    EXPECT_EQ(bed.closed, -1);
    ASSERT_FALSE(bed.boxes.shown.isEmpty());
    // The failure message is the catalogue text followed directly by the path.
    EXPECT_EQ(bed.boxes.shown.last().text,
              GetMessageText(MessageNumber::SettingsNotWritten) + bed.path);
    EXPECT_EQ(bed.settings.player.MelodyChannel, 4) << "the new values are in force";

    // Once the folder is gone, the same OK click writes the file and closes the dialog.
    QDir().rmdir(bed.path);
    dialog->button("cmdOK")->click();
    EXPECT_EQ(bed.closed, QDialog::Accepted);
    EXPECT_EQ(IniFile(bed.path).readString("OPTIONS", "MelodyChannel", ""), "5");
}
