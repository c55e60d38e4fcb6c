/*
 * Loads the saved format, offers the PCM choices (filtered when only hardware formats are wanted)
 * and preselects the saved one. On a pick, it saves the format and passes it to any connected
 * capture device.
 */
#include "recording/ChooseAudioFormat.h"

#include "core/SettingsNotice.h"
#include "recording/VidCap.h"

bool ChooseAudioFormat(bool hardwareOnly, QWidget *owner, RecordingState &state,
                       AudioFormatChooser &chooser, const FormatCheck &inputRecords)
{
    const bool fileExisted = LoadAudioFormat(state.AudioFormat);
    // An empty FormatCheck is passed when every choice should be offered.
    const auto choices = PcmFormatChoices(hardwareOnly ? inputRecords : FormatCheck());
    int selected = -1;
    // When the file did not load, the default format is not preselected.
    if (fileExisted)
        for (std::size_t i = 0; i < choices.size(); ++i)
            if (choices[i].format == state.AudioFormat.format)
                selected = int(i);

    const int chosen = chooser.choose(choices, selected, owner);
    // An index of -1 or past the end of `choices` counts as a cancel.
    if (chosen < 0 || chosen >= int(choices.size()))
        return false;
    state.AudioFormat = {QStringLiteral("PCM"), choices[chosen].name, choices[chosen].format};
    noticeUnlessWritten(SaveAudioFormat(state.AudioFormat), AudioFormatFilePath());
    if (state.CaptureDevice)
        state.CaptureDevice->SetAudioFormat(state.AudioFormat.format);
    return true;
}
