#pragma once

#include <QString>

#include <functional>

// The click handlers of the main window's menus and of the popups the library and the mixer
// open. Each receives the item's Index; an Index its table does not list does nothing.
void mnufile_Click(int Index);
void mnuDataBase_Click(int Index);
void mnuUtilities_Click(int Index);
void mnuHelp_Click(int Index);
void mnuptree_Click(int Index);
void mnuPatch_Click(int Index);
void mnuDrums_Click(int Index);
void mnuIDrum_Click(int Index);
// The sixteen instrument menus (mnuI000007 ... mnuI120127): Index is the program number.
void mnuInstrument_Click(int Index);
// The Player menu's song items (2, 3, 4, 6, 8, 92) and the Setup menu (9, 15, 20, 30, 40).
void PlayerMenuCommand(int Index);
void SetupMenuCommand(int Index);

// The addresses the Help menu opens: the site's root (the products and mailing-list pages
// lie below it) and the support address. Items whose address is empty are hidden.
struct HelpAddresses {
    QString siteRoot;
    QString supportEmail;
};
// What the build was given (ZELVIO_SITE_ROOT, ZELVIO_SUPPORT_EMAIL) unless a test set others.
HelpAddresses &helpAddresses();

// The Help menu's array and the items that need an address.
inline constexpr int HelpWebItems[] = {15, 20, 22};
inline constexpr int HelpSupportItem = 30;
