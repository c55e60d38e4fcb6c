/*
 * Opens the entry picked in the window's query list as the grid's record source. lstQuery_Click
 * reads the entry's plain name from Qt::UserRole and builds "SELECT … FROM [name];", using the
 * grid's select clause for the first entry and "SELECT *" for every other. It asks the window to
 * open that SQL and, if CurrentSQL is still set afterwards, writes it to the settings file.
 * SelectQueryByKey finds an entry by its key code character and hands it to lstQuery_Click, so
 * both paths open entries the same way. Signal blockers keep the list's own signals silent while
 * rows are set from code.
 */
#include "library/QueryChooser.h"

#include "core/SettingsNotice.h"
#include "core/ZelLocalize.h"
#include "core/neighbours/SharedState.h"
#include "library/DatabaseSettings.h"
#include "library/SongFields.h"
#include "library/frmDataGrid.h"
#include "platform/AppFolder.h"
#include "platform/IniFile.h"
#include "platform/db/DbConnection.h"
#include "platform/ui/Beeper.h"
#include "platform/ui/MessageBoxes.h"

#include <QListWidget>
#include <QSignalBlocker>

void QueryChooser::lstQuery_Click()
{
    QListWidget *list = m_window.lstQuery;
    if (list->count() == 0)
        return;
    int index = list->currentRow();
    // With no current row the first entry is taken. It is set under a blocker, so no selection
    // signal fires for it.
    if (index < 0) {
        const QSignalBlocker quiet(list);
        list->setCurrentRow(0);
        index = 0;
    }
    const QString name = list->item(index)->data(Qt::UserRole).toString();
    const auto bracketed = bracketName(name);
    // If bracketName refuses the name, message 1134 is shown with the error number and
    // description, and nothing is opened.
    if (!bracketed) {
        const DbError e = badNameError(name);
        MessageBoxes::instance().show(GetMessageText(1134) + QLatin1Char('\r') +
                                          QString::number(e.number) + QLatin1Char(' ') +
                                          e.description,
                                      QString(), MessageBoxes::Exclamation, MessageBoxes::Ok, true);
        return;
    }
    auto &library = sharedState().library;
    // Index 0 gets the grid's field list and every other index gets "SELECT *". For example, entry
    // 2 gives "SELECT * FROM " plus the bracketed name plus ";".
    library.CurrentSQL = (index == 0 ? BuildSelectClause() : QStringLiteral("SELECT *")) +
                         QStringLiteral(" FROM ") + *bracketed + QLatin1Char(';');
    m_window.OpenRecordSource();
    // When OpenRecordSource leaves CurrentSQL empty, nothing is written to the settings.
    if (library.CurrentSQL.isEmpty())
        return;
    IniFile ini(AppFolder::settingsFile());
    noticeUnlessWritten(DatabaseSettings(ini).writeRecordSource(library.CurrentSQL), ini);
    // The opening fills the list afresh: the opened entry stays the current one.
    const QSignalBlocker quiet(list);
    // The match is by name because the list was refilled and indices may have moved. If two
    // entries share the name, the last one becomes current.
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->data(Qt::UserRole).toString() == name)
            list->setCurrentRow(i);
    }
}

void QueryChooser::SelectQueryByKey(QChar key)
{
    QListWidget *list = m_window.lstQuery;
    for (int i = 0; i < list->count(); ++i) {
        const QString text = list->item(i)->text();
        const QString name = list->item(i)->data(Qt::UserRole).toString();
        // Entries past the last code character have none: "=Q) " and the name.
        if (text.size() == name.size() + 5 && text.at(0) == key) {
            {
                const QSignalBlocker quiet(list);
                list->setCurrentRow(i);
            }
            lstQuery_Click();
            return;
        }
    }
    // No entry carries this code.
    Beeper::instance().beep();
}
