/*
 * Reads single 1-based positions of the live ShortCuts setting.
 */
#include "core/shortcuts/ShortcutTable.h"

#include "core/Settings.h"

QString ShortcutKey(int n)
{
    if (n < 1)
        return QString();
    // Position 5 reads index 4; past the end, mid gives empty.
    return Settings::instance().display.ShortCuts.mid(n - 1, 1);
}

int ShortcutKeyCode(int n)
{
    const QString key = ShortcutKey(n);
    return key.isEmpty() ? 0 : key.at(0).unicode();
}
