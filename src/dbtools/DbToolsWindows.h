#pragma once

#include "core/neighbours/DbToolsServices.h"
#include "dbtools/ImportRun.h"
#include "library/LibraryDialogs.h"
#include "platform/print/PrinterList.h"

class DisplaySettings;
class LibraryLink;

// The database tools' side of the core's DbToolsServices: the windows built so far, each
// shown modally and released when it closes. The others stay unavailable.
class DbToolsWindows : public DbToolsServices {
public:
    DbToolsWindows(LibraryLink &library, const DisplaySettings &display,
                   ImportRun::LyricReader reader);

    void frmAutName_Show() override;
    void frmUtilities_Show() override;
    void frmMidiUtil_Show() override;
    void frmSelect_Show() override;
    void frmImport_Show() override;
    void frmQueryes_Show() override;
    void frmReport_Show() override;
    void frmQuickSelect_Show() override;

    bool hasWindow(const QString &name) const override;

private:
    bool libraryDatabaseOpen();

    LibraryLink &m_library;
    const DisplaySettings &m_display;
    ImportRun::LyricReader m_reader;
    SystemPrinterList m_printers;
    QtLibraryDialogs m_dialogs{nullptr};
};
