#pragma once

#include <QString>
#include <QStringList>

// Compares a translated message catalogue with the English one and returns one line per
// fault, each naming the message number (or the line, where the number cannot be read):
// a number of the English catalogue that is missing or empty, a number English lacks, a
// repeated number, a line that is not valid UTF-8, and a text whose placeholders (%1 ...),
// "&" marks, "\n" line breaks, or leading and trailing blanks differ from the English text.
// The blanks matter because the program joins texts with numbers and other texts.
QStringList catalogueFaults(const QString &englishPath, const QString &translatedPath);

// The texts of a catalogue written with a blank before "?" or "!", one line each naming the
// message number: English typography and that of the other languages but French, which puts
// a blank there on purpose.
QStringList blankBeforeMarkFaults(const QString &path);
