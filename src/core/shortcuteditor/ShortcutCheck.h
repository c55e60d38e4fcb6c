#pragma once

#include <QString>

#include <functional>
#include <optional>

// The rules of the shortcut editor, without its widgets. Boxes are numbered by index =
// position - 1.

namespace ShortcutCheckText {
inline constexpr char OnlyLetters[] = "Only letter (A-Z) for Upper/Lower case Key !";
inline constexpr char NoNumber[] = "Shortcut cannot be a number !";
inline constexpr char MustBeSet[] = "Shortcut must be set !";
} // namespace ShortcutCheckText

// Message of a key that an earlier position already uses.
inline constexpr int DuplicateKeyMessage = 1258;

// The 40 characters being edited: the first 40 of ShortCuts, padded with blanks.
QString InitialEditedKeys(const QString &shortCuts);

// A position is checked only where the default table holds a key (1-15, 21-25, 31, 32, 36).
bool IsCheckedPosition(int position);

// An up/down command, whose caption shows "+/-", takes only a letter: its upper and lower
// case are the two directions.
bool TakesOnlyLetters(const QString &caption);
bool IsLetterAToZ(QChar c);

struct ShortcutProblem {
    int index = 0; // the box at fault
    QString text;
};

// The first checked position, in order, whose box holds a digit, holds nothing, or holds a key
// already used by an earlier position of `editedKeys`; nothing when every one passes.
std::optional<ShortcutProblem> CheckShortcuts(const std::function<QString(int index)> &boxText,
                                              const QString &editedKeys);
