#pragma once

#include "options/KaraokeLook.h"
#include "options/OptionsLoad.h"

#include <QMap>
#include <QString>

// What the options dialog's controls and working values hold at the moment a save runs.
// Controls go by their names: check boxes 0 (clear), 1 (ticked) or 2 (grey); scroll bars their
// value; option arrays the selected index, -1 when none is. A name that is missing reads 0
// (an option array: none selected).
struct OptionsValues {
    QMap<QString, int> checks;
    QMap<QString, int> bars;
    QMap<QString, int> options;
    int sliVolMel = 0;
    QString txtAudioEncoder;
    QString txtEncParams;
    QString txtCapYield = QStringLiteral("2");
    QString txtFPSView = QStringLiteral("3");
    // The output device list: enabled only while no song is loaded; row 0 is the mapper.
    bool outputDevicesEnabled = false;
    int outputDeviceRow = 0;
    OptionsWorkingValues working;
    KaraokeLook look;

    int check(const QString &name) const { return checks.value(name); }
    bool ticked(const QString &name) const { return check(name) == 1; }
    int bar(const QString &name) const { return bars.value(name); }
    int selected(const QString &array) const { return options.value(array, -1); }
};
