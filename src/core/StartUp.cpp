#include "core/StartUp.h"

#include "core/Settings.h"
#include "core/ZelLocalize.h"
#include "core/ZelUtilities.h"
#include "core/frmLanguage.h"
#include "platform/AppFolder.h"
#include "platform/IniFile.h"

StartUp::StartUp(Settings &settings, LanguageDialog languageDialog)
    : m_settings(settings), m_languageDialog(std::move(languageDialog))
{
}

void StartUp::run()
{
    AppFolder::resolve();
    AppFolder::seed();
    IniFile settingsFile(AppFolder::settingsFile());

    InitLanguages();
    m_settings.readSetupAndEngine(settingsFile);
    // The dialog's own boxes need texts before a language is chosen: those of the file's
    // language, English on a first start.
    useLanguageCatalogue(m_settings.CurrentLanguage);
    if (m_settings.CurrentLanguage < 0) {
        m_languageDialog(m_settings, settingsFile);
        if (m_settings.CurrentLanguage < 0)
            m_settings.CurrentLanguage = 0;
        // The first choice is in force at once; later changes wait for the next start.
        useLanguageCatalogue(m_settings.CurrentLanguage);
    }
    InitFileTypes();

    m_settings.readDisplay(settingsFile);
    m_settings.readPlayerMixerAndCapture(settingsFile);
}

void StartUp::showLanguageDialog(Settings &settings, IniFile &settingsFile)
{
    frmLanguage dialog(settings, settingsFile);
    dialog.exec();
}
