#pragma once

#include "platform/IniFile.h"

class DisplaySettings;

// What the language dialog decides, kept apart from its widgets. The choice starts at the
// language in use (English when none has been chosen yet) and is saved only on OK.
class LanguageChoice {
public:
    LanguageChoice(DisplaySettings &settings, IniFile settingsFile);

    int choice() const { return m_choice; }
    void choose(int index) { m_choice = index; }

    // English can always be chosen; another language once its catalogue is present.
    static bool isAvailable(int index);

    // OK: a choice other than the language in use is written to [SETUP] Language and
    // becomes CurrentLanguage. The catalogue in use stays until the next start, so when a
    // language had been chosen before, a box says to restart. A failed write is reported
    // first: the choice would otherwise be lost at the next start without a word.
    void confirm();

private:
    DisplaySettings &m_settings;
    IniFile m_settingsFile;
    int m_choice;
};
