#pragma once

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
};
