#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

// The Help menu's support message: a mailto link whose subject carries the program's version
// and the History values, opened in the user's mail program, with the settings file put on
// the clipboard at the same moment.

// The lines of the History values, as EnumKeyValues last listed them: the first 8 characters
// of a value's name, ">", its data up to its first NUL.
QStringList &KeyValueLines();

// Lists the values of `section` in the INI file `path` into KeyValueLines, in file order:
// 0 when it held at least one value, -1 when the section (or the file) is missing (the lines
// stay as they were), -2 when it holds none (the lines stay as well).
int EnumKeyValues(const QString &path, const QString &section);

struct ProgramVersion {
    int major = 0;
    int minor = 0;
    int revision = 0;
};

// The link: "mailto:" and the address, one subject parameter made of "Zelvio_supp", the text
// of message 1178, "V:" and the version, the history lines from the last to the first while
// the encoded link stays within 235 characters, then an empty line and message 1096; a line
// feed ends each of those lines. Every part is percent-encoded.
QUrl SupportLink(const QString &address, const ProgramVersion &version,
                 const QStringList &historyLines);

// Puts the output device's name and the lines of the settings file on the clipboard.
void CopySettingsToClipboard();
// The clipboard text: CR LF, "MIDI-OUT:" and the device, CR LF, CR LF, the header line, CR LF,
// then each line of the settings file followed by CR LF.
QString SettingsDump(const QString &deviceName, const QStringList &settingsLines);

// The support address the build was given (ZELVIO_SUPPORT_EMAIL); empty: no support mail.
QString SupportAddress();

// Builds the link from the History key of the association store, puts the settings on the
// clipboard and opens the link; when no mail program takes it, a message says so.
void SendSupportMail(const QString &address = SupportAddress());
