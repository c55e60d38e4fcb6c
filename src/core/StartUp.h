#pragma once

#include <functional>

class IniFile;
struct Settings;

// The start-up steps that run before the main window: the program folder and its seeded
// files, the settings, and the message language (the language dialog on the first start).
// The current folder is never changed: every file is found from AppFolder.
class StartUp {
public:
    // Shows the language dialog modally; it may write [SETUP] Language and CurrentLanguage.
    using LanguageDialog = std::function<void(Settings &, IniFile &)>;

    explicit StartUp(Settings &settings, LanguageDialog languageDialog = showLanguageDialog);

    void run();

    static void showLanguageDialog(Settings &settings, IniFile &settingsFile);

private:
    Settings &m_settings;
    LanguageDialog m_languageDialog;
};
