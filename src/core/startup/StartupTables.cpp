/*
 * Builds fixed start-up data: two note-name tables, program names read from the head of a file,
 * and web page addresses for a language code.
 */
#include "core/startup/StartupTables.h"

#include "platform/shell/RegularFileRead.h"

#include <QTextStream>

std::array<QString, 12> NoteNamesSharpTable()
{
    return {"C DO",  "C#DO#", "D RE",   "D#RE#", "E MI",  "F FA",
            "F#FA#", "G SOL", "G#SOL#", "A LA",  "A#LA#", "B SI"};
}

std::array<QString, 12> NoteNamesFlatTable()
{
    return {"C DO",  "C#DO#", "D RE",  "EbMIb", "E MI",  "F FA",
            "F#FA#", "G SOL", "AbLAb", "A LA",  "BbSIb", "B SI"};
}

QStringList ReadProgramNames(const QString &path)
{
    // Starts with 128 empty names, so an unreadable or short file still leaves one entry per
    // program.
    QStringList names(128);
    // 128 names fit many times over; what lies beyond is never read.
    constexpr qint64 MaxBytes = 64 * 1024;
    const std::optional<QByteArray> head =
        readRegularFileHead(path, MaxBytes, ProgramFileReadLimitMs);
    if (!head)
        return names;
    QTextStream in(*head);
    for (int program = 0; program < 128 && !in.atEnd(); ++program)
        names[program] = in.readLine().trimmed();
    return names;
}

WebPages WebPagesFor(const QString &webLanguageCode, const QString &siteRoot)
{
    // Only "ita" gets pages of its own; every other code falls back to the English pages.
    if (webLanguageCode == QLatin1String("ita"))
        return {siteRoot + "/" + webLanguageCode + "/products/", siteRoot + "/ita/mailing.htm"};
    return {siteRoot + "/eng/products/", siteRoot + "/eng/mailing.htm"};
}
