/*
 * The default ShortcutKey reads the shortcut table directly; the global qualifier keeps it from
 * recursing.
 */
#include "core/neighbours/LibraryServices.h"

#include "core/shortcuts/ShortcutTable.h"

QString LibraryServices::ShortcutKey(int position) const
{
    return ::ShortcutKey(position);
}
