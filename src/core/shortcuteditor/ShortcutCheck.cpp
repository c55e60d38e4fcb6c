/*
 * Holds the shortcut editor's rules over plain strings. It pads the edited table to its fixed
 * length, decides which positions are checked, and finds the first box whose key is a digit, blank
 * or repeated.
 */
#include "core/shortcuteditor/ShortcutCheck.h"

#include "core/ZelLocalize.h"
#include "core/shortcuts/ShortcutTable.h"

QString InitialEditedKeys(const QString &shortCuts)
{
    // Padding then cutting gives a short table trailing blanks and removes anything past the table
    // length, such as appended digits.
    return (shortCuts + QString(ShortcutTableLength, QLatin1Char(' '))).left(ShortcutTableLength);
}

bool IsCheckedPosition(int position)
{
    return position >= 1 && position <= ShortcutTableLength &&
           DefaultShortCuts[position - 1] != ' ';
}

bool TakesOnlyLetters(const QString &caption)
{
    return caption.contains(QLatin1String("+/-"));
}

bool IsLetterAToZ(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}

std::optional<ShortcutProblem> CheckShortcuts(const std::function<QString(int index)> &boxText,
                                              const QString &editedKeys)
{
    for (int p = 1; p <= ShortcutTableLength; ++p) {
        if (!IsCheckedPosition(p))
            continue;
        const int index = p - 1;
        const QString s = boxText(index);
        // This is a string comparison; with one-character boxes it matches exactly the digits.
        if (s >= QLatin1String("0") && s <= QLatin1String("9"))
            return ShortcutProblem{index, QString::fromLatin1(ShortcutCheckText::NoNumber)};
        if (s.trimmed().isEmpty())
            return ShortcutProblem{index, QString::fromLatin1(ShortcutCheckText::MustBeSet)};
        // Only earlier positions are searched, so for two equal keys the later box is reported.
        if (p > 1 && editedKeys.left(p - 1).contains(s))
            return ShortcutProblem{index, GetMessageText(DuplicateKeyMessage, QString())};
    }
    return std::nullopt;
}
