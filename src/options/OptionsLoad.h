#pragma once

#include <QString>
#include <QStringList>

#include <vector>

struct Settings;

// What the options dialog keeps besides its controls while it is open.
struct OptionsWorkingValues {
    int ResetTypeChoice = 1; // 1 no standard, 2 GM, 3 GS, 4 XG (another value is kept)
    int MelodyPatchChoice = -1;
    int VocalistProgramChoice = 0;
    int VocalistLSBChoice = 0;
    int VocalistMSBChoice = 0;
    int CapSaveChoice = 2;
    bool MarkersShownAtLoad = false;
    int SavedRecordAudio = 0; // the recording window's boxes when the dialog opened
    int SavedRecordVideo = 0;
};

// One control as loading fills it. Check boxes take 0/1, option arrays the index of the
// option to select (one outside the array selects none).
struct ControlFill {
    enum Kind { Check, ScrollBar, Slider, Option, Caption, Text };
    Kind kind;
    QString name;
    int value = 0;
    QString text;
};

// The controls and working values of the options dialog as the settings give them, in the
// order loading fills them (a check box's handler may change boxes filled before it).
struct OptionsLoad {
    std::vector<ControlFill> fills;
    OptionsWorkingValues working;

    // `markersShown`: the marker buttons show now; `audioFormat`: the recording format's text.
    static OptionsLoad from(const Settings &settings, const QStringList &programNames,
                            bool markersShown, const QString &audioFormat);

    // An instrument's name; "" for a program outside 0..127.
    static QString programName(const QStringList &programNames, int program);
    // A bank number as loading shows it: 0 shows nothing.
    static QString bankText(int bank) { return bank == 0 ? QString() : QString::number(bank); }
};
