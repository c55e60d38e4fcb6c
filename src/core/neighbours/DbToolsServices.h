#pragma once

#include <QString>

// What the application core uses of the database tools: windows shown modally.
class DbToolsServices {
public:
    virtual ~DbToolsServices() = default;

    virtual void frmAutName_Show() = 0;   // author-name normaliser
    virtual void frmUtilities_Show() = 0; // database check and lyric search
    virtual void frmMidiUtil_Show() = 0;  // duplicate search
    virtual void frmSelect_Show() = 0;
    virtual void frmImport_Show() = 0;
    virtual void frmQueryes_Show() = 0;
    virtual void frmReport_Show() = 0;
    // The quick search, which the library's QuickSelect shows.
    virtual void frmQuickSelect_Show() {}

    // Whether the window of that name ("frmImport", ...) is built yet; the buttons that open
    // a window that is not stay unavailable.
    virtual bool hasWindow(const QString &name) const
    {
        Q_UNUSED(name);
        return false;
    }
};
