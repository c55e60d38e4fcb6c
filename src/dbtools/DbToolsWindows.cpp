/*
 * Shows each database-tool window modally, as a local object that exec blocks on and that is
 * destroyed when it returns. Every window needs a library database name in the shared state.
 * Select and Queryes also need an open database, and Utilities and AutName need the library's data
 * control. When a check fails, the call returns without a message.
 */
#include "dbtools/DbToolsWindows.h"

#include "core/neighbours/SharedState.h"
#include "dbtools/LibraryLink.h"
#include "dbtools/SongFileActions.h"
#include "dbtools/check/frmUtilities.h"
#include "dbtools/duplicates/ShortNameRepair.h"
#include "dbtools/duplicates/frmMidiUtil.h"
#include "dbtools/frmImport.h"
#include "dbtools/frmQuickSelect.h"
#include "dbtools/normaliser/frmAutName.h"
#include "dbtools/report/frmReport.h"
#include "dbtools/select/frmQueryes.h"
#include "dbtools/select/frmSelect.h"
#include "library/SongFields.h"
#include "platform/ui/FileDialogs.h"

#include <QCoreApplication>
#include <QDate>

DbToolsWindows::DbToolsWindows(LibraryLink &library, const DisplaySettings &display,
                               ImportRun::LyricReader reader)
    : m_library(library), m_display(display), m_reader(std::move(reader))
{
}

void DbToolsWindows::frmImport_Show()
{
    if (sharedState().library.DatabaseName.isEmpty())
        return;
    frmImport window(m_library, m_display, m_reader);
    // A Form_Load that fails skips exec, so the window is never shown.
    if (window.Form_Load())
        window.exec();
}

void DbToolsWindows::frmQuickSelect_Show()
{
    if (sharedState().library.DatabaseName.isEmpty())
        return;
    frmQuickSelect window(m_library, BuildSelectClause());
    window.exec();
}

void DbToolsWindows::frmReport_Show()
{
    const LibraryState &library = sharedState().library;
    if (library.DatabaseName.isEmpty())
        return;
    // The report's printer list, PDF save dialog, today's date and event pump are handed in as
    // callbacks.
    frmReport::Services services{
        m_printers,
        [] { return FileDialogs::chooseFileToSave(nullptr, QStringLiteral("PDF (*.pdf)")); },
        [] { return QDate::currentDate(); }, [] { QCoreApplication::processEvents(); }};
    // The report works on the library's database, its current SQL and its sort order.
    frmReport window(services, {library.DatabaseName, library.CurrentSQL, library.SortOrder, true});
    window.exec();
}

void DbToolsWindows::frmMidiUtil_Show()
{
    if (sharedState().library.DatabaseName.isEmpty())
        return;
    // The file actions and the resolver are locals that live only while the window runs.
    ShellSongFileActions files;
    IdentityShortPathResolver resolver;
    frmMidiUtil window(m_library, files, resolver);
    window.Form_Load();
    window.exec();
}

// The windows below work on the database the library's grid has open.
bool DbToolsWindows::libraryDatabaseOpen()
{
    // Both conditions are needed: a name alone does not mean the grid's database is open.
    return !sharedState().library.DatabaseName.isEmpty() && m_library.database();
}

void DbToolsWindows::frmSelect_Show()
{
    if (!libraryDatabaseOpen())
        return;
    frmSelect window(m_library, m_dialogs);
    window.Form_Load();
    window.exec();
}

void DbToolsWindows::frmQueryes_Show()
{
    if (!libraryDatabaseOpen())
        return;
    frmQueryes window(m_library);
    window.Form_Load();
    window.exec();
}

void DbToolsWindows::frmUtilities_Show()
{
    // These two tools work through the library's data control, so they return without it.
    if (sharedState().library.DatabaseName.isEmpty() || !m_library.dataControl())
        return;
    ShellSongFileActions files;
    frmUtilities window(m_library, files, m_reader);
    window.Form_Load();
    window.exec();
}

void DbToolsWindows::frmAutName_Show()
{
    if (sharedState().library.DatabaseName.isEmpty() || !m_library.dataControl())
        return;
    frmAutName window(m_library);
    window.Form_Load();
    window.exec();
}

// Lists the eight windows shown above; a name added here needs its own _Show as well.
bool DbToolsWindows::hasWindow(const QString &name) const
{
    return name == QLatin1String("frmImport") || name == QLatin1String("frmQuickSelect") ||
           name == QLatin1String("frmReport") || name == QLatin1String("frmMidiUtil") ||
           name == QLatin1String("frmSelect") || name == QLatin1String("frmQueryes") ||
           name == QLatin1String("frmUtilities") || name == QLatin1String("frmAutName");
}
