#include "core/neighbours/LibraryServices.h"

#include "core/Settings.h"

QString LibraryServices::ShortcutKey(int position) const
{
    if (position < 1)
        return QString();
    return Settings::instance().display.ShortCuts.mid(position - 1, 1);
}
