/*
 * Prepares a support request: history lines from the association store travel in the subject of a
 * mailto link kept under a length limit, and the settings file, headed by the MIDI output name,
 * goes to the clipboard. SendSupportMail runs the steps in order: EnumKeyValues fills the shared
 * KeyValueLines list, SupportLink builds the link, the clipboard is filled, then the link is
 * opened.
 */
#include "core/support/SupportMail.h"

#include "ZelvioVersion.h"
#include "core/AppTitle.h"
#include "core/MessageNumbers.h"
#include "core/ZelLocalize.h"
#include "core/ZelRegistry.h"
#include "core/neighbours/Neighbours.h"
#include "core/neighbours/PlayerServices.h"
#include "platform/AppFolder.h"
#include "platform/IniFile.h"
#include "platform/associations/AssociationStore.h"
#include "platform/ui/MessageBoxes.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrlQuery>

#ifndef ZELVIO_SUPPORT_EMAIL
#define ZELVIO_SUPPORT_EMAIL ""
#endif

namespace {

// The mail programs of the time cut longer links: the history stops before this length.
constexpr int LinkLimit = 235;
// Key names are cut to this many characters in each history line.
constexpr int NameChars = 8;
// The key of the association store whose values the subject carries.
const QString HistorySection = QStringLiteral("History");
const QString CrLf = QStringLiteral("\r\n");

QUrl linkWithSubject(const QString &address, const QString &subject)
{
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(address);
    // Fully encoded, so "&", "#", "?" or "%" in a text stay inside the subject.
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"),
                       QString::fromLatin1(QUrl::toPercentEncoding(subject)));
    url.setQuery(query);
    return url;
}

int encodedLength(const QString &text)
{
    return int(QUrl::toPercentEncoding(text).size());
}

} // namespace

// One list shared by all callers; EnumKeyValues replaces it only on success, so after a failure it
// keeps the lines of the last successful call.
QStringList &KeyValueLines()
{
    static QStringList lines;
    return lines;
}

// Matches the section name case-insensitively but reads it under the file's own spelling; returns
// -1 without such a section, -2 when it has no keys, else 0 after storing one "name>data" line per
// key.
int EnumKeyValues(const QString &path, const QString &section)
{
    const IniFile file(path);
    QString found;
    for (const QString &name : file.sections()) {
        if (name.compare(section, Qt::CaseInsensitive) == 0) {
            found = name;
            break;
        }
    }
    if (found.isEmpty())
        return -1;
    QStringList lines;
    for (QString name : file.keys(found)) {
        QString data = file.readString(found, name, QString());
        lines << TrimNull(name).left(NameChars) + u'>' + TrimNull(data);
    }
    if (lines.isEmpty())
        return -2;
    KeyValueLines() = lines;
    return 0;
}

QUrl SupportLink(const QString &address, const ProgramVersion &version,
                 const QStringList &historyLines)
{
    QString subject =
        QStringLiteral("Zelvio_supp\n") + GetMessageText(1178, QString()) +
        QStringLiteral("V:%1.%2.%3\n").arg(version.major).arg(version.minor).arg(version.revision);
    // Walks from the list's last line backwards and stops at the first line that would not fit.
    // Example: a link of 200 encoded characters takes a line encoding to 34 (34 + 200 + 1 = 235),
    // but not one encoding to 35.
    for (qsizetype k = historyLines.size() - 1; k >= 0; --k) {
        const QString &line = historyLines.at(k);
        const int length = int(linkWithSubject(address, subject).toEncoded().size());
        if (encodedLength(line) + length + 1 > LinkLimit)
            break;
        subject += line + u'\n';
    }
    subject += u'\n' + GetMessageText(1096, QString());
    return linkWithSubject(address, subject);
}

QString SettingsDump(const QString &deviceName, const QStringList &settingsLines)
{
    QString text = CrLf + QStringLiteral("MIDI-OUT:") + deviceName + CrLf + CrLf +
                   QStringLiteral("========= ZELVIO.INI ===========") + CrLf;
    for (const QString &line : settingsLines)
        text += line + CrLf;
    return text;
}

void CopySettingsToClipboard()
{
    PlayerServices *player = neighbours().player;
    const QString device = player ? player->MidiOutput1ProductName() : QString();
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(SettingsDump(device, IniFile(AppFolder::settingsFile()).lines()));
}

QString SupportAddress()
{
    return QStringLiteral(ZELVIO_SUPPORT_EMAIL);
}

void SendSupportMail(const QString &address)
{
    QStringList history;
    // Without the section or its keys, the subject carries no history lines.
    if (EnumKeyValues(AssociationStore::storePath(), HistorySection) == 0)
        history = KeyValueLines();
    const QUrl link = SupportLink(
        address, {ZELVIO_VERSION_MAJOR, ZELVIO_VERSION_MINOR, ZELVIO_VERSION_PATCH}, history);
    // The settings reach the clipboard whether or not a mail program opens.
    CopySettingsToClipboard();
    if (QDesktopServices::openUrl(link))
        return;
    // When nothing opens the link, the message names the address to write to instead.
    MessageBoxes::instance().show(GetMessageText(MessageNumber::NoMailProgram).arg(address),
                                  QString::fromUtf8(AppTitle), MessageBoxes::Exclamation,
                                  MessageBoxes::Ok, true);
}
