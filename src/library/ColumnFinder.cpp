#include "library/ColumnFinder.h"
#include "library/DbErrorBox.h"

#include "core/ZelLocalize.h"
#include "core/ZelvioMod.h"
#include "library/frmDataGrid.h"
#include "platform/db/JetLike.h"
#include "platform/ui/MessageBoxes.h"

#include <QTableView>

namespace {

// The value of the SQL literal body `findText`: each doubled quote read as one.
QString patternOf(const QString &findText)
{
    QString pattern = findText;
    return pattern.replace(QStringLiteral("''"), QStringLiteral("'"));
}

// Runs `what` with the flag set, clearing it on every way out.
template <typename F> void whileBusy(bool &busy, F &&what)
{
    if (busy)
        return;
    busy = true;
    what();
    busy = false;
}

} // namespace

QString ColumnFinder::findTextOf(const QString &answer)
{
    QString text = SqlQuote(answer);
    if (!text.contains(QLatin1Char('*')))
        text = QLatin1Char('*') + text + QLatin1Char('*');
    return text;
}

int ColumnFinder::currentColumn() const
{
    const int column = m_window.grdDataGrid->currentIndex().column();
    return column < 0 ? 0 : column;
}

void ColumnFinder::FindInColumn(const QString &defaultText)
{
    whileBusy(m_findBusy, [&] {
        const QString name = m_window.Data1().model().columnName(currentColumn());
        m_window.FindText = defaultText;
        m_window.LabelEditing = true;
        const std::optional<QString> answer =
            m_window.dialogs().inputText(GetMessageText(1146) + name + QStringLiteral("..."),
                                         GetMessageText(1147), m_window.FindText);
        m_window.LabelEditing = false;
        if (!answer || answer->isEmpty())
            return;
        m_window.FindText = findTextOf(*answer);
        m_hits.reset(); // a new search reads the column afresh
        search(0, false);
    });
}

void ColumnFinder::FindNext()
{
    if (m_nextBusy)
        return;
    if (m_window.FindText.isEmpty()) {
        FindInColumn(QString());
        return;
    }
    whileBusy(m_nextBusy,
              [&] { search(m_window.grdDataGrid->currentIndex().row() + 1, m_window.QuietFind); });
}

void ColumnFinder::search(int fromRow, bool quiet)
{
    QTableView *grid = m_window.grdDataGrid;
    SongTableModel &model = m_window.Data1().model();
    const int column = currentColumn();
    DbError error;
    const std::optional<int> row = firstMatch(column, fromRow, error);
    if (error) {
        showDbErrorBox(error);
        return;
    }
    if (row) {
        grid->setCurrentIndex(model.index(*row, column));
        grid->scrollTo(grid->currentIndex());
    } else if (!quiet) {
        if (model.rowCount() > 0)
            grid->setCurrentIndex(model.index(0, column));
        MessageBoxes::instance().show(QLatin1Char('\'') + m_window.FindText + GetMessageText(1149) +
                                          model.columnName(column) + QStringLiteral(" !"),
                                      QString(), MessageBoxes::Exclamation, MessageBoxes::Ok, true);
    }
    grid->viewport()->update();
    grid->setFocus();
}

ColumnFinder::ColumnFinder(frmDataGrid &window) : m_window(window)
{
    // Rows read again or a cell written: the next search reads the column afresh.
    const SongTableModel &model = m_window.Data1().model();
    m_connections = {
        QObject::connect(&model, &QAbstractItemModel::modelReset, [this] { m_hits.reset(); }),
        QObject::connect(&model, &QAbstractItemModel::dataChanged, [this] { m_hits.reset(); })};
}

ColumnFinder::~ColumnFinder()
{
    for (const QMetaObject::Connection &c : m_connections)
        QObject::disconnect(c);
}

std::optional<int> ColumnFinder::firstMatch(int column, int fromRow, DbError &error)
{
    const JetLikeMatcher matcher(patternOf(m_window.FindText));
    if (!matcher.isValid()) {
        error = dbErrorFromSqlite(1, QStringLiteral("Invalid pattern string in LIKE"));
        return std::nullopt;
    }
    auto matches = [&](const QVariant &value, const QString &text) {
        return !value.isNull() && matcher.matches(text);
    };
    // The search walks every row, also those still being counted.
    if ((error = m_window.Data1().model().fetchAllRows()))
        return std::nullopt;
    const SongTableModel &model = m_window.Data1().model();
    const SongRows &rows = model.rows();
    const int count = model.rowCount();
    if (!rows.isPaged()) {
        for (int r = std::max(fromRow, 0); r < count; ++r) {
            if (matches(rows.value(r, column), rows.text(r, column)))
                return r;
        }
        return std::nullopt;
    }
    // The matching IDs are read once per pattern (the database runs the same matcher); the
    // rows are then walked by ID alone.
    const QString name = model.columnName(column);
    if (!m_hits || m_hits->column != name || m_hits->pattern != m_window.FindText) {
        m_hits.reset();
        SongDb *db = m_window.Data1().database();
        if (!db)
            return std::nullopt;
        Hits hits{name, m_window.FindText, {}};
        error = db->matchingIds(m_window.Data1().recordSource(), rows.idColumn(), name,
                                patternOf(m_window.FindText), hits.ids);
        if (error)
            return std::nullopt;
        m_hits = std::move(hits);
    }
    for (int r = std::max(fromRow, 0); r < count && !m_hits->ids.empty(); ++r) {
        if (m_hits->ids.count(rows.idAt(r)))
            return r;
    }
    return std::nullopt;
}
