#pragma once

#include <QString>
#include <QStringList>

#include <array>

// The note-name tables: English name in the first two characters (a natural note padded with
// a blank), then the Italian name. Index 0 is C; the flat table differs at 3, 8 and 10.
std::array<QString, 12> NoteNamesSharpTable();
std::array<QString, 12> NoteNamesFlatTable();

// The 128 General MIDI instrument names of programs.txt, line n+1 for program n, trimmed;
// names after the file's last line, or all of them without a file, stay empty.
QStringList ReadProgramNames(const QString &path);

// Web pages built from the web language code (message 1) and the site root.
struct WebPages {
    QString ProductsPage;
    QString MailingListPage;
};
WebPages WebPagesFor(const QString &webLanguageCode, const QString &siteRoot);
