#pragma once

#include <QLocale>
#include <QString>

#include <array>

inline constexpr int LanguageCount = 6;

// The languages by index (the value of [SETUP] Language). The first character of an entry
// is the language's code letter, which names its catalogue "ZelMess<letter>.txt"; the rest
// is a name that nothing displays. Empty until InitLanguages has run.
extern std::array<QString, LanguageCount> LanguageTable;

// Fills LanguageTable; start-up calls it before anything else of the language handling.
void InitLanguages();

// The text of message `number` in the catalogue in use. A message the catalogue lacks gives
// `defaultText`, or "!!?!!" when that is empty. From 4096 up the catalogue's texts start
// with a 5-character lead that is dropped; that range has no default and no "!!?!!".
QString GetMessageText(int number, const QString &defaultText = QString());

// The catalogue file of language `index`: the program folder's lang/ first (a file the user
// added or updated), then the installed data folder's lang/. Empty when neither has one.
QString languageCatalogue(int index);

// Makes lookups use the catalogue of `language`, and the dialogs Qt draws (message box buttons,
// the file chooser, input boxes, the print preview) speak it through Qt's own catalogue; a
// language outside the table or without a catalogue falls back to English. Start-up calls it
// once the language is known; the catalogue is then kept for the whole run.
void useLanguageCatalogue(int language);

// The locale of the language in use (English until useLanguageCatalogue chooses another): the
// numbers the program writes into a text of its catalogue ("4,40 secondi") follow it, not the
// machine's locale.
QLocale hostLocale();
