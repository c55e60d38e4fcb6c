#include "core/ZelLocalize.h"

#include "core/MessageNumbers.h"

#include "platform/AppFolder.h"
#include "platform/messages/MessageCatalogue.h"
#include "platform/messages/QtCatalogue.h"

#include <QFileInfo>

std::array<QString, LanguageCount> LanguageTable;

namespace {

constexpr int English = 0;
// Message numbers from here on carry a lead of this many characters in the catalogue.
constexpr int LeadRangeStart = 4096;
constexpr int LeadLength = 5;
// The suffix of Qt's own catalogue of each language, for the texts of the dialogs Qt draws;
// English needs none. The Portuguese is Portugal's, as the catalogue's.
constexpr const char *QtCatalogueNames[LanguageCount] = {"", "it", "es", "de", "fr", "pt_PT"};

// The locale whose numbers each language writes; Portuguese is the catalogue's, Portugal's.
const QLocale HostLocales[LanguageCount] = {QLocale(QLocale::English, QLocale::UnitedStates),
                                            QLocale(QLocale::Italian, QLocale::Italy),
                                            QLocale(QLocale::Spanish, QLocale::Spain),
                                            QLocale(QLocale::German, QLocale::Germany),
                                            QLocale(QLocale::French, QLocale::France),
                                            QLocale(QLocale::Portuguese, QLocale::Portugal)};

int g_languageInUse = English;

QString catalogueName(int index)
{
    if (index < 0 || index >= LanguageCount || LanguageTable[index].isEmpty())
        return QString();
    return QStringLiteral("ZelMess") + LanguageTable[index].at(0) + QStringLiteral(".txt");
}

} // namespace

void InitLanguages()
{
    LanguageTable = {QStringLiteral("EEnglish"),  QStringLiteral("IItaliano"),
                     QStringLiteral("SEspañol"),  QStringLiteral("DDeutsche"),
                     QStringLiteral("FFrancese"), QStringLiteral("PPortoghese")};
}

QString GetMessageText(int number, const QString &defaultText)
{
    QString buffer;
    const int length = ZelMess(number, buffer);
    if (number >= LeadRangeStart)
        return length > LeadLength ? buffer.mid(LeadLength, length - LeadLength) : QString();
    if (length != 0)
        return buffer.left(length);
    if (!defaultText.isEmpty())
        return defaultText;
    return QStringLiteral("!!?!!");
}

QString languageCatalogue(int index)
{
    const QString name = catalogueName(index);
    if (name.isEmpty())
        return QString();
    for (const QString &folder : {AppFolder::path() + "lang", AppFolder::dataFolder() + "lang"}) {
        const QString file = AppFolder::findFile(folder, name);
        if (QFileInfo(file).isFile())
            return file;
    }
    return QString();
}

void useLanguageCatalogue(int language)
{
    QString file = languageCatalogue(language);
    if (file.isEmpty()) {
        language = English;
        file = languageCatalogue(English);
    }
    // With no English catalogue either, every lookup gives its default or "!!?!!".
    setMessageCataloguePath(file);
    useQtCatalogue(
        QString::fromLatin1(QtCatalogueNames[language]),
        {GetMessageText(MessageNumber::FolderType, QStringLiteral("Folder")),
         GetMessageText(MessageNumber::SqliteDatabaseType, QStringLiteral("SQLite3 database"))});
    g_languageInUse = language;
}

QLocale hostLocale()
{
    return HostLocales[g_languageInUse];
}
