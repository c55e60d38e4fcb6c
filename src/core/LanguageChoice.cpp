/*
 * Holds the language picked in the dialog, starting from the setting in use. On confirm it writes
 * a changed choice to the settings file, reports a failed write, asks for a restart when a
 * language was already set, and then makes the choice the current language.
 */
#include "core/LanguageChoice.h"

#include "core/AppTitle.h"
#include "core/MessageNumbers.h"
#include "core/ZelLocalize.h"
#include "core/settings/DisplaySettings.h"
#include "platform/ui/MessageBoxes.h"

namespace {

constexpr int RestartForNewLanguage = 674;

int firstChoice(int currentLanguage)
{
    // A number outside the table (an edited file) opens on English like a first start.
    return currentLanguage >= 0 && currentLanguage < LanguageCount ? currentLanguage : 0;
}

} // namespace

LanguageChoice::LanguageChoice(DisplaySettings &settings, IniFile settingsFile)
    : m_settings(settings), m_settingsFile(std::move(settingsFile)),
      m_choice(firstChoice(settings.CurrentLanguage))
{
}

bool LanguageChoice::isAvailable(int index)
{
    return index == 0 || !languageCatalogue(index).isEmpty();
}

void LanguageChoice::confirm()
{
    // An unchanged choice writes nothing and shows no box.
    if (m_choice == m_settings.CurrentLanguage)
        return;
    MessageBoxes &boxes = MessageBoxes::instance();
    if (!m_settingsFile.writeInt("SETUP", "Language", m_choice)) {
        const QString text =
            GetMessageText(MessageNumber::SettingsNotWritten,
                           QStringLiteral("The settings file could not be written: "));
        boxes.show(text + m_settingsFile.path(), AppTitle, MessageBoxes::Exclamation);
    }
    // A value below 0 means no language was chosen yet, so no restart box appears. This must be
    // read before the assignment below.
    if (m_settings.CurrentLanguage > -1) {
        const QString text =
            GetMessageText(RestartForNewLanguage,
                           QStringLiteral("To activate new language please restart the program."));
        boxes.show(text, AppTitle, MessageBoxes::Exclamation, MessageBoxes::Ok);
    }
    m_settings.CurrentLanguage = m_choice;
}
