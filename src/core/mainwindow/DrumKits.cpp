/*
 * Reads the drum-kit list from the head of a text file and names drum kits for the drum channel.
 * ValueOfText parses the leading number of a line, so ReadDrumKits and DrumKitLabel read the first
 * three characters the same way. DrumKitLabel tries the file's names first, then the drum menu
 * rows of mainMenuTable, then message 527 with the kit's number.
 */
#include "core/mainwindow/DrumKits.h"

#include "core/ZelLocalize.h"
#include "core/mainwindow/MenuTable.h"
#include "platform/shell/RegularFileRead.h"

#include <QTextStream>

#include <cmath>

int ValueOfText(const QString &text)
{
    QString compact = text;
    // Blanks are dropped before parsing, so "0 2 5" reads as 25. The number ends at the first
    // character that is not a leading sign, a digit or the single decimal point.
    compact.remove(QLatin1Char(' ')).remove(QLatin1Char('\t'));
    int i = 0;
    QString number;
    if (i < compact.size() && (compact[i] == '-' || compact[i] == '+'))
        number += compact[i++];
    while (i < compact.size() && compact[i].isDigit())
        number += compact[i++];
    if (i < compact.size() && compact[i] == '.') {
        number += compact[i++];
        while (i < compact.size() && compact[i].isDigit())
            number += compact[i++];
    }
    bool ok = false;
    // A text with no number, such as "Analog" or a lone "-", fails to convert and gives 0.
    const double value = number.toDouble(&ok);
    // nearbyint follows the current rounding mode, which by default rounds to nearest with ties to
    // even: "2.5" gives 2 and "3.5" gives 4.
    return ok ? int(std::nearbyint(value)) : 0;
}

DrumKitList ReadDrumKits(const QString &path)
{
    DrumKitList list;
    // 128 kits fit many times over; what lies beyond is never read.
    constexpr qint64 MaxBytes = 64 * 1024;
    // Only the first 64 KiB are read, within ProgramFileReadLimitMs. When nothing comes back, the
    // file could not be read and the default list is returned.
    const std::optional<QByteArray> head =
        readRegularFileHead(path, MaxBytes, ProgramFileReadLimitMs);
    if (!head)
        return list;
    QTextStream in(*head);
    QStringList names;
    while (!in.atEnd()) {
        // Lines are trimmed first, so the three digits count from the first non-blank character:
        // "025 Analog Custom" gives program 25 and the name " Analog Custom".
        const QString line = in.readLine().trimmed();
        if (line.isEmpty())
            continue;
        names << line;
        list.kits.append({ValueOfText(line.left(3)), line.mid(3)});
    }
    // With no usable line the default single empty entry stays, so DrumNames is never empty.
    if (!names.isEmpty())
        list.DrumNames = names;
    return list;
}

QString DrumKitLabel(int program, const QStringList &drumNames)
{
    // The first matching line wins, and empty entries such as the default one are skipped. mid(3)
    // keeps the line's blank, so "016 Power" gives "D. Power".
    for (const QString &line : drumNames)
        if (!line.isEmpty() && ValueOfText(line.left(3)) == program)
            return QStringLiteral("D.") + line.mid(3);
    // Only rows of the drum-kit array match. Their captions lose the accelerator "&", so index 32,
    // "&Jazz", gives "D. Jazz" in the current language.
    for (const MenuEntry &e : mainMenuTable())
        if (e.index == program && qstrcmp(e.array, "mnuIDrum") == 0)
            return QStringLiteral("D. ") + GetMessageText(e.message, QString()).remove('&');
    constexpr int DrumKitMessage = 527;
    // The number is padded to three digits, so program 33 gives the message text followed by
    // "033".
    return GetMessageText(DrumKitMessage) + QStringLiteral("%1").arg(program, 3, 10, QChar('0'));
}
