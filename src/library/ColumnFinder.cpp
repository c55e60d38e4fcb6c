/*
 * Searches the grid's current column. FindInColumn asks for the text and searches from the top,
 * and FindNext searches from the row after the current one. Both go through search, which moves
 * the current cell or reports a miss. For paged rows, firstMatch tries the next page by IDs and
 * then makes one pass over the column into m_hits. m_hits is dropped on a model reset, a changed
 * cell or a new search, and it is not used for another column or pattern.
 */
#include "library/ColumnFinder.h"
#include "library/DbErrorBox.h"

#include "core/MessageNumbers.h"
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
    // For example, the body "*it''s*" gives the pattern "*it's*" that the matcher and the database
    // receive.
    QString pattern = findText;
    return pattern.replace(QStringLiteral("''"), QStringLiteral("'"));
}

// Runs `what` with the flag set, clearing it on every way out.
template <typename F> void whileBusy(bool &busy, F &&what)
{
    // A call while the flag is set does nothing, so a search started from events run during
    // another search is dropped.
    if (busy)
        return;
    busy = true;
    what();
    busy = false;
}

} // namespace

QString ColumnFinder::findTextOf(const QString &answer)
{
    // The stars are added only when the answer holds none: "rock" becomes "*rock*", while "rock*"
    // is kept as typed.
    QString text = SqlQuote(answer);
    if (!text.contains(QLatin1Char('*')))
        text = QLatin1Char('*') + text + QLatin1Char('*');
    return text;
}

int ColumnFinder::currentColumn() const
{
    const int column = m_window.grdDataGrid->currentIndex().column();
    // With no current index the column is -1, and the first column is searched instead.
    return column < 0 ? 0 : column;
}

void ColumnFinder::FindInColumn(const QString &defaultText)
{
    whileBusy(m_busy, [&] {
        const QString name = m_window.Data1().model().columnName(currentColumn());
        m_window.FindText = defaultText;
        m_window.LabelEditing = true;
        const std::optional<QString> answer =
            m_window.dialogs().inputText(GetMessageText(1146) + name + QStringLiteral("..."),
                                         GetMessageText(1147), m_window.FindText);
        m_window.LabelEditing = false;
        // A cancelled or empty answer leaves FindText as the default text and searches nothing.
        if (!answer || answer->isEmpty())
            return;
        m_window.FindText = findTextOf(*answer);
        m_hits.reset(); // a new search reads the column afresh
        // A new search starts from the top row and always reports a miss.
        search(0, false);
    });
}

void ColumnFinder::FindNext()
{
    if (m_busy)
        return;
    // With no text yet, Find Next asks for one with an empty default.
    if (m_window.FindText.isEmpty()) {
        FindInColumn(QString());
        return;
    }
    whileBusy(m_busy,
              [&] { search(m_window.grdDataGrid->currentIndex().row() + 1, m_window.QuietFind); });
}

void ColumnFinder::search(int fromRow, bool quiet)
{
    QTableView *grid = m_window.grdDataGrid;
    SongTableModel &model = m_window.Data1().model();
    const int column = currentColumn();
    DbError error;
    const std::optional<int> row = firstMatch(column, fromRow, error);
    // A database error is shown, and the grid is left as it was.
    if (error) {
        showDbErrorBox(error);
        return;
    }
    if (row) {
        grid->setCurrentIndex(model.index(*row, column));
        grid->scrollTo(grid->currentIndex());
    } else if (!quiet) {
        // A reported miss puts the current cell on the column's top row before the message
        // appears.
        if (model.rowCount() > 0)
            grid->setCurrentIndex(model.index(0, column));
        MessageBoxes::instance().show(GetMessageText(MessageNumber::TextNotFoundInColumn)
                                          .arg(m_window.FindText, model.columnName(column)),
                                      QString(), MessageBoxes::Exclamation, MessageBoxes::Ok, true);
    }
    grid->viewport()->update();
    grid->setFocus();
}

ColumnFinder::ColumnFinder(frmDataGrid &window) : m_window(window)
{
    // Rows read again or a cell written: the next search reads the column afresh.
    const SongTableModel &model = m_window.Data1().model();
    // Kept so that the destructor can disconnect them, because the lambdas capture this.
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
    // A pattern the matcher cannot read is reported as SQLite error 1, so it shows in the same
    // database-error box.
    const JetLikeMatcher matcher(patternOf(m_window.FindText));
    if (!matcher.isValid()) {
        error = dbErrorFromSqlite(1, QStringLiteral("Invalid pattern string in LIKE"));
        return std::nullopt;
    }
    const SongTableModel &model = m_window.Data1().model();
    const int count = model.rowCount();
    // A negative start row is read as the top.
    fromRow = std::max(fromRow, 0);
    if (!model.rows().isPaged()) {
        const SongRows &rows = model.rows();
        for (int r = fromRow; r < count; ++r) {
            const QVariant value = rows.value(r, column);
            // Null cells are skipped before their text is matched.
            if (!value.isNull() && matcher.matches(rows.text(r, column)))
                return r;
        }
        return std::nullopt;
    }
    const QString name = model.columnName(column);
    // Cached hits serve only the same column name and FindText. Otherwise the page from fromRow is
    // asked first, and the full pass runs only when that page holds no match.
    if (!m_hits || m_hits->column != name || m_hits->pattern != m_window.FindText) {
        m_hits.reset();
        std::optional<int> found;
        // An error or a hit in that page returns with m_hits still empty, so the next search asks
        // again.
        if ((error = matchInNextPage(name, fromRow, found)) || found)
            return found;
        if ((error = passOverColumn(name)))
            return std::nullopt;
    }
    const SongRows &rows = model.rows();
    // The search runs again through the in-memory branch, which ignores m_hits.
    if (!rows.isPaged()) // read whole meanwhile
        return firstMatch(column, fromRow, error);
    // Rows are walked in grid order, and each ID is checked against the hit set. An empty set ends
    // the walk at once.
    for (int r = fromRow; r < model.rowCount() && !m_hits->ids.empty(); ++r) {
        if (m_hits->ids.count(rows.idAt(r)))
            return r;
    }
    return std::nullopt;
}

DbError ColumnFinder::matchInNextPage(const QString &name, int fromRow, std::optional<int> &found)
{
    const SongRows &rows = m_window.Data1().model().rows();
    std::vector<qint64> ids;
    // At most PageSize rows: with fromRow 40, rows 40 to 40 + PageSize - 1.
    for (qsizetype r = fromRow; r < rows.rowCount() && r < fromRow + SongRows::PageSize; ++r)
        ids.push_back(rows.idAt(r));
    // Past the last row there is nothing to ask the database.
    if (ids.empty())
        return {};
    std::unordered_set<qint64> matches;
    const QString source = rows.source();
    const QString idColumn = rows.idColumn();
    // On failure the error is returned and found is left untouched.
    if (DbError e = m_window.Data1().runWatched([&](SongDb &db) {
            return db.matchingIds(source, idColumn, name, patternOf(m_window.FindText), &ids,
                                  matches);
        }))
        return e;
    // ids keeps the rows' order, so the first ID in the match set gives the earliest row.
    for (size_t i = 0; i < ids.size() && !matches.empty(); ++i) {
        if (matches.count(ids[i])) {
            found = fromRow + int(i);
            break;
        }
    }
    return {};
}

DbError ColumnFinder::passOverColumn(const QString &name)
{
    SongTableModel &model = m_window.Data1().model();
    const SongRows &rows = model.rows();
    // The hits are built apart from m_hits and stored only after a successful query, so a failed
    // pass leaves no partial set.
    Hits hits{name, m_window.FindText, {}};
    const QString source = rows.source();
    const QString idColumn = rows.idColumn();
    const QString pattern = patternOf(m_window.FindText);
    // Once every row is counted, one query over the whole column collects the matching IDs, with
    // no ID list to limit it.
    if (!model.rowsPending()) {
        if (DbError e = m_window.Data1().runWatched([&](SongDb &db) {
                return db.matchingIds(source, idColumn, name, pattern, nullptr, hits.ids);
            }))
            return e;
        m_hits = std::move(hits);
        return {};
    }
    // The rows still being counted come from the same pass, in the rows' order.
    std::vector<qint64> ids;
    bool allIntegers = true;
    const SongDb::Order order = rows.order();
    if (DbError e = m_window.Data1().runWatched([&](SongDb &db) {
            return db.visitMatches(source, idColumn, order, name, pattern,
                                   [&](const DbRow &row, bool matches) {
                                       // Every visited row's ID is recorded, matched or not, which
                                       // gives the complete ID list in the rows' order.
                                       // allIntegers notes whether each ID was an integer.
                                       allIntegers = allIntegers && row.isInteger(0);
                                       ids.push_back(row.integer(0));
                                       if (matches)
                                           hits.ids.insert(row.integer(0));
                                   });
        }))
        return e;
    // A database error above returns before the rows are completed and before m_hits is set.
    model.completeRows(std::move(ids), allIntegers);
    m_hits = std::move(hits);
    return {};
}
