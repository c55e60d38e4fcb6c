// The player, MIDI and lyric controls of the options dialog: value labels, instrument
// picks, the reset type and Reset Now, the lyric boxes, and the output device list.
#include "options/frmOptions.h"

#include "core/CoreState.h"
#include "core/Settings.h"
#include "core/neighbours/Neighbours.h"
#include "core/neighbours/PlayerServices.h"
#include "options/InstrumentPick.h"
#include "options/MidiDeviceRow.h"
#include "platform/AppFolder.h"
#include "platform/IniFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

namespace {
// Reset type index at or below which Reset Now stays disabled; only indexes 2 and up enable it.
constexpr int NoStandard = 1;

// Looks the program number up in the core state's program name table.
QString programName(int program)
{
    return OptionsLoad::programName(coreState().ProgramNames, program);
}
} // namespace

// Lists the devices of the player's first MIDI output; with no player or no output the combo stays
// empty. The selected row comes from the MIDI device stored in the settings file on disk, read
// afresh on each call.
void frmOptions::fillDevices()
{
    OutputDevCombo->clear();
    PlayerServices *player = neighbours().player;
    if (MidiOutput *output = player ? player->midiOutput1() : nullptr)
        OutputDevCombo->addItems(MidiDeviceRow::list(*output));
    const int device = Settings::midiDevice(IniFile(AppFolder::settingsFile()));
    // An empty combo takes no index, so rowOf is only asked for a row when there is at least one
    // row.
    if (OutputDevCombo->count() > 0)
        OutputDevCombo->setCurrentIndex(MidiDeviceRow::rowOf(device, OutputDevCombo->count()));
    // The device changes only while no song is loaded.
    const bool loaded = songLoaded();
    OutputDevCombo->setEnabled(!loaded);
    check("chkMCI")->setEnabled(!loaded);
}

// With no player, no song counts as loaded.
bool frmOptions::songLoaded()
{
    const PlayerServices *player = neighbours().player;
    return player && player->isEnabled(PlayerServices::cmdInizio);
}

void frmOptions::lblPMelody_MouseDown()
{
    InstrumentPick pick(neighbours().frame, neighbours().mixer, neighbours().channels,
                        m_services.dialogs);
    const int value = pick.fromMenu();
    // A cancelled menu leaves both the working value and the label as they were.
    if (value == InstrumentPick::NoPick)
        return;
    working.MelodyPatchChoice = value;
    label("lblPMelody")->setText(programName(value));
}

void frmOptions::lblVocProgram_MouseDown()
{
    InstrumentPick pick(neighbours().frame, neighbours().mixer, neighbours().channels,
                        m_services.dialogs);
    const int value = pick.fromMenu();
    if (value == InstrumentPick::NoPick)
        return;
    working.VocalistProgramChoice = value;
    // A program picked from the menu drops any bank, so LSB and MSB go back to 0 and their labels
    // are blanked.
    working.VocalistLSBChoice = 0;
    working.VocalistMSBChoice = 0;
    showVocalist(QString(), QString());
}

void frmOptions::ShowBankValues()
{
    InstrumentPick pick(neighbours().frame, neighbours().mixer, neighbours().channels,
                        m_services.dialogs);
    const int value = pick.fromBankDialog();
    if (value == InstrumentPick::NoPick)
        return;
    // The bank dialog returns one packed value; split separates it into program, LSB and MSB.
    const InstrumentPick::Pick chosen = InstrumentPick::split(value);
    working.VocalistProgramChoice = chosen.program;
    working.VocalistLSBChoice = chosen.lsb;
    working.VocalistMSBChoice = chosen.msb;
    // Unlike loading, a bank of 0 shows as 0.
    showVocalist(QString::number(chosen.lsb), QString::number(chosen.msb));
}

void frmOptions::showVocalist(const QString &lsb, const QString &msb)
{
    label("lblVocProgram")->setText(programName(working.VocalistProgramChoice));
    label("lblLSB")->setText(lsb);
    label("lblMSB")->setText(msb);
}

void frmOptions::cmdReset_Click()
{
    // The stored choice is the option index, one above the reset type MidiReset takes: option 2
    // sends 1. Without a player nothing is sent.
    if (PlayerServices *player = neighbours().player)
        player->MidiReset(working.ResetTypeChoice - 1);
}

void frmOptions::optReset_Click(int index)
{
    working.ResetTypeChoice = index;
    // Option 2 enables Reset Now; options 0 and 1 disable it.
    button("cmdReset")->setEnabled(index > NoStandard);
}

void frmOptions::optCapSave_Click(int index)
{
    working.CapSaveChoice = index;
}

void frmOptions::optReText_Click()
{
    // Only option 0 disables the reformat bar and its label. Any other option, or none selected
    // (-1), enables them.
    const bool reformat = selectedOption(QStringLiteral("optReText")) != 0;
    scrollBar("HSReFix")->setEnabled(reformat);
    label("lblReFix")->setEnabled(reformat);
}

void frmOptions::chkLine_Click()
{
    // Only a tick (1) counts; a clear (0) or grey (2) box re-enables the two boxes but does not
    // restore their old values.
    const bool entireLine = value(check("chkLine")) == 1;
    for (const char *name : {"chkWB", "chkMeta"}) {
        QCheckBox *box = check(QString::fromLatin1(name));
        if (entireLine)
            setValue(box, 0);
        box->setEnabled(!entireLine);
    }
}
