#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The drum-kit list Drums.txt: one kit per line, three digits of the kit's program number,
// then its name from the fourth character on ("025 Analog Custom").
struct DrumKit {
    int program = 0;
    QString name; // from the line's fourth character, its leading blank included
};

struct DrumKitList {
    QStringList DrumNames = QStringList(1); // the trimmed non-blank lines; one "" when none
    QList<DrumKit> kits;                    // every non-blank line, in file order
};

// Reads the file; a missing or empty file gives one empty DrumNames entry and no kit.
DrumKitList ReadDrumKits(const QString &path);

// The drum channel's label for a kit: "D." and its name from Drums.txt (the line from its
// fourth character, "D. Power"); a kit the file does not name but the drum menu holds, "D. "
// and the menu's caption without its accelerator ("D. Jazz"); any other kit message 527 and
// the kit's three digits ("Drum033").
QString DrumKitLabel(int program, const QStringList &drumNames);

// The numeric value of a text as the old Val() read it: blanks ignored, an optional sign and
// digits, a decimal part rounded half to even; no number gives 0.
int ValueOfText(const QString &text);
