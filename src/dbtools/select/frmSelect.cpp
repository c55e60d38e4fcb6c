/*
 * Runs the query builder window. The caller must call Form_Load, which sets the captions, lists
 * every source and builds the first SQL. Each control change calls BuildSQL, which reads all the
 * controls through choice() and writes SelectBuilder::BuildSql's text into the SQL box. When
 * chkSQL is checked the box can be edited by hand, and control changes only beep. Apply, OK and
 * Save turn the box text into a statement through StatementFromText and set it as the library's
 * record source. Cancel and every other close put back the shared CurrentSQL.
 */
#include "dbtools/select/frmSelect.h"

#include "core/ZelLocalize.h"
#include "core/neighbours/SharedState.h"
#include "dbtools/DbEngine.h"
#include "dbtools/DbErrorBox.h"
#include "dbtools/LibraryLink.h"
#include "dbtools/select/StatementRule.h"
#include "library/LibraryDialogs.h"
#include "library/QueryList.h"
#include "library/RecordSource.h"
#include "library/SongFields.h"
#include "platform/ui/Beeper.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/NarrowButton.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

frmSelect::frmSelect(LibraryLink &library, LibraryDialogs &dialogs, QWidget *parent)
    : QDialog(parent), m_library(library), m_dialogs(dialogs)
{
    buildControls();
}

QListWidget *frmSelect::fieldList()
{
    // The condition rows and the order list all use this list: one unchecked, checkable item per
    // field, in field order.
    auto *list = new QListWidget(this);
    for (const QString &field : SelectBuilder::Fields()) {
        auto *item = new QListWidgetItem(field, list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    return list;
}

void frmSelect::buildControls()
{
    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Select from"), this), 0, 0);
    lstQuery = new QComboBox(this);
    grid->addWidget(lstQuery, 0, 1, 1, 3);
    lblFrom = new QLineEdit(QStringLiteral("SELECT * FROM"), this);
    lblFrom->setReadOnly(true);
    grid->addWidget(lblFrom, 1, 0);
    lblSql = new QPlainTextEdit(this);
    // Two lines of text plus a 12 pixel margin for the frame.
    lblSql->setFixedHeight(lblSql->fontMetrics().lineSpacing() * 2 + 12);
    grid->addWidget(lblSql, 1, 1, 1, 3);

    grid->addWidget(new QLabel(QStringLiteral("Where"), this), 2, 0);
    // Row r takes entries r*5 to r*5+4; the second row lists them in reverse, so optWhere[0] and
    // optWhere[9] are both Like.
    const char *operators[] = {"Like", "=", "<>", "<", ">", ">", "<", "<>", "=", "Like"};
    for (int row = 0; row < 2; ++row) {
        lstWhere << fieldList();
        auto *picture = new QWidget(this);
        auto *buttons = new QHBoxLayout(picture);
        buttons->setContentsMargins(0, 0, 0, 0);
        // A button group is exclusive, so each row has exactly one operator once one is checked.
        auto *group = new QButtonGroup(this);
        for (int i = 0; i < 5; ++i) {
            auto *option = new QRadioButton(QString::fromLatin1(operators[row * 5 + i]), picture);
            optWhere << option;
            group->addButton(option);
            buttons->addWidget(option);
        }
        m_operators << group;
        txtWhere << new QLineEdit(this);
        // Row 0 takes grid columns 0 and 1, row 1 takes columns 2 and 3.
        grid->addWidget(lstWhere[row], 3, row * 2, 1, 2);
        grid->addWidget(picture, 4, row * 2, 1, 2);
        grid->addWidget(txtWhere[row], 5, row * 2, 1, 2);
    }
    optWhere[0]->setChecked(true);
    optWhere[9]->setChecked(true);

    auto *joins = new QButtonGroup(this);
    auto *picture2 = new QWidget(this);
    auto *joinLayout = new QHBoxLayout(picture2);
    joinLayout->setContentsMargins(0, 0, 0, 0);
    for (const char *caption : {"AND", "OR"}) {
        auto *button = new QPushButton(QString::fromLatin1(caption), picture2);
        button->setCheckable(true);
        joins->addButton(button);
        joinLayout->addWidget(button);
        OptANDOR << button;
    }
    // OR is checked at the start, the same as the default of Choice.
    OptANDOR[1]->setChecked(true);
    grid->addWidget(picture2, 6, 0, 1, 2);
    lblWarn1 = new QLabel(this);
    lblWarn1->setWordWrap(true);
    grid->addWidget(lblWarn1, 7, 0, 1, 4);

    grid->addWidget(new QLabel(QStringLiteral("Order by"), this), 8, 0);
    lstOrder = fieldList();
    lstOrderAD = new QListWidget(this);
    grid->addWidget(lstOrder, 9, 0, 1, 2);
    grid->addWidget(lstOrderAD, 9, 2, 1, 2);
    lblAscDesc = new QLabel(this);
    grid->addWidget(lblAscDesc, 10, 2, 1, 2);

    chkSQL = new QCheckBox(this);
    grid->addWidget(chkSQL, 11, 0, 1, 2);
    // Buttons as narrow as their captions: the row stays within a small screen's width.
    cmdApplica = new NarrowButton(QString(), this);
    cmdOK = new NarrowButton(QString(), this);
    cmdAnnulla = new NarrowButton(QString(), this);
    cmdSaveSQL = new NarrowButton(QString(), this);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *button : {cmdApplica, cmdOK, cmdAnnulla, cmdSaveSQL}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    grid->addLayout(buttons, 12, 0, 1, 4);

    // activated comes only from the user, so Form_Load's setCurrentIndex does not build the SQL;
    // Form_Load calls BuildSQL itself.
    connect(lstQuery, &QComboBox::activated, this, [this] { BuildSQL(); });
    for (int row = 0; row < 2; ++row) {
        // itemChanged also fires when lstWhere_ItemCheck unchecks the other items, which is why
        // that handler guards itself.
        connect(lstWhere[row], &QListWidget::itemChanged, this,
                [this, row](QListWidgetItem *item) { lstWhere_ItemCheck(row, item); });
        connect(m_operators[row], &QButtonGroup::buttonClicked, this, [this] { BuildSQL(); });
        connect(txtWhere[row], &QLineEdit::textChanged, this,
                [this, row] { txtWhere_Change(row); });
    }
    connect(joins, &QButtonGroup::buttonClicked, this, [this] { BuildSQL(); });
    connect(lstOrder, &QListWidget::itemChanged, this,
            [this](QListWidgetItem *item) { lstOrder_ItemCheck(item); });
    connect(lstOrderAD, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { lstOrderAD_Click(item); });
    connect(chkSQL, &QCheckBox::clicked, this, [this] { chkSQL_Click(); });
    connect(cmdApplica, &QPushButton::clicked, this, [this] { cmdApplica_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdAnnulla, &QPushButton::clicked, this, [this] { cmdAnnulla_Click(); });
    connect(cmdSaveSQL, &QPushButton::clicked, this, [this] { cmdSaveSQL_Click(); });

    // The box stays read-only until chkSQL is checked, and showSqlBase gives it the window colour
    // to match.
    lblSql->setReadOnly(true);
    showSqlBase(false);
}

void frmSelect::CaricaCaptionEMenu()
{
    setWindowTitle(GetMessageText(875));
    lblWarn1->setText(GetMessageText(882));
    lblAscDesc->setText(GetMessageText(881));
    chkSQL->setText(GetMessageText(878));
    cmdApplica->setText(GetMessageText(653));
    cmdOK->setText(GetMessageText(655));
    cmdAnnulla->setText(GetMessageText(654));
    cmdSaveSQL->setText(GetMessageText(877));
}

void frmSelect::Form_Load()
{
    CaricaCaptionEMenu();
    lstQuery->clear();
    if (SongDb *db = m_library.database()) {
        // A database whose sources cannot be listed leaves the list empty; the library
        // window has already said why.
        QList<QueryListEntry> entries;
        // The '*' filter asks for every source; each item shows its display text and keeps its
        // name as data, which choice() reads.
        BuildQueryList(*db, QLatin1Char('*'), true, entries);
        for (const QueryListEntry &entry : entries)
            lstQuery->addItem(entry.display, entry.name);
    }
    // An empty list leaves no current index, and the source becomes an empty name.
    lstQuery->setCurrentIndex(lstQuery->count() > 0 ? 0 : -1);
    BuildSQL();
}

SelectBuilder::Choice frmSelect::choice() const
{
    SelectBuilder::Choice c;
    c.source = lstQuery->currentData().toString();
    for (int row = 0; row < 2; ++row) {
        SelectBuilder::Condition &condition = c.rows[size_t(row)];
        for (int i = 0; i < lstWhere[row]->count(); ++i) {
            // Only the first checked field is taken; lstWhere_ItemCheck keeps at most one checked
            // anyway.
            if (lstWhere[row]->item(i)->checkState() == Qt::Checked) {
                condition.field = lstWhere[row]->item(i)->text();
                break;
            }
        }
        // The operator is the text of the checked button, so the two rows can use the same
        // operator from different positions.
        if (QAbstractButton *op = m_operators[row]->checkedButton())
            condition.op = op->text();
        condition.value = txtWhere[row]->text();
    }
    c.joinWithAnd = OptANDOR[0]->isChecked();
    // The terms come from the shown list, so each Asc or Desc set by a click is kept.
    for (int i = 0; i < lstOrderAD->count(); ++i)
        c.orderTerms << lstOrderAD->item(i)->text();
    return c;
}

void frmSelect::BuildSQL()
{
    // While the box is edited by hand, control changes do not overwrite it; the beep signals the
    // ignored change.
    if (chkSQL->isChecked()) {
        Beeper::instance().beep();
        return;
    }
    lblSql->setPlainText(SelectBuilder::BuildSql(choice()));
}

void frmSelect::lstWhere_ItemCheck(int row, QListWidgetItem *item)
{
    // Unchecking the others below raises itemChanged again, and the guard keeps those calls from
    // rebuilding the SQL for each item.
    if (m_checking)
        return;
    if (item->checkState() == Qt::Checked) {
        m_checking = true;
        for (int i = 0; i < lstWhere[row]->count(); ++i) {
            if (lstWhere[row]->item(i) != item)
                lstWhere[row]->item(i)->setCheckState(Qt::Unchecked);
        }
        m_checking = false;
    }
    BuildSQL();
}

void frmSelect::lstOrder_ItemCheck(QListWidgetItem *item)
{
    // The terms are taken from the shown list before the change, so other fields keep their order
    // and direction.
    QStringList terms = choice().orderTerms;
    SelectBuilder::OrderFieldChanged(terms, item->text(), item->checkState() == Qt::Checked);
    lstOrderAD->clear();
    lstOrderAD->addItems(terms);
    BuildSQL();
}

void frmSelect::lstOrderAD_Click(QListWidgetItem *item)
{
    // Example: "Name Asc" becomes "Name Desc", and a second click turns it back.
    item->setText(SelectBuilder::ToggledOrderTerm(item->text()));
    BuildSQL();
}

// Setting the text raises the change again, so each quote is removed by its own call.
void frmSelect::txtWhere_Change(int row)
{
    QString value = txtWhere[row]->text();
    // The position is taken before the removal, so the cursor goes where the quote was: "O'Brien"
    // becomes "OBrien" with the cursor at 1.
    const qsizetype quote = value.indexOf(QLatin1Char('\''));
    if (SelectBuilder::RemoveFirstQuote(value)) {
        Beeper::instance().beep();
        txtWhere[row]->setText(value);
        txtWhere[row]->setCursorPosition(int(quote));
        return;
    }
    BuildSQL();
}

void frmSelect::showSqlBase(bool editable)
{
    QPalette palette = lblSql->palette();
    // An editable box takes a list's base colour; a read-only one takes the window colour.
    palette.setColor(QPalette::Base, editable ? lstOrder->palette().color(QPalette::Base)
                                              : this->palette().color(QPalette::Window));
    lblSql->setPalette(palette);
}

void frmSelect::chkSQL_Click()
{
    const bool editable = chkSQL->isChecked();
    lblSql->setReadOnly(!editable);
    showSqlBase(editable);
    // Leaving edit mode rebuilds the text from the controls, so the hand edits are lost.
    if (!editable)
        BuildSQL();
}

QString frmSelect::statement() const
{
    return StatementFromText(lblSql->toPlainText(), BuildSelectClause());
}

bool frmSelect::applyStatement(const QString &sql)
{
    // On failure the error is shown and the dialog stays open; the caption and grid are left as
    // they were.
    if (DbError error = m_library.setRecordSource(sql)) {
        ShowSqlError(error);
        return false;
    }
    m_library.RifaiCaptionDB();
    m_library.resetGrid();
    return true;
}

void frmSelect::cmdApplica_Click()
{
    applyStatement(statement());
}

void frmSelect::cmdOK_Click()
{
    // OK closes only when the statement was applied.
    if (applyStatement(statement()))
        accept();
}

void frmSelect::cmdAnnulla_Click()
{
    // An Apply may have changed the record source; Cancel puts back the shared SQL when the data
    // control holds anything else.
    const QString &current = sharedState().library.CurrentSQL;
    RecordSource *data = m_library.dataControl();
    if (data && data->recordSource() != current)
        applyStatement(current);
    QDialog::reject();
}

void frmSelect::reject()
{
    // Esc and the close box also restore the SQL through Cancel.
    cmdAnnulla_Click();
}

void frmSelect::done(int result)
{
    // Runs for every close, after OK, Cancel or Save.
    m_library.refillQueryList();
    QDialog::done(result);
}

// A name taken by a query is replaced when the user agrees; the replacement is one
// transaction, so a failure leaves the old query whole.
DbError frmSelect::storeQuery(SongDb &db, const QString &name, const QString &sql)
{
    // A plain create comes first; success or any error other than an existing name is returned as
    // it is.
    DbError error = QueryDefs(db).CreateQueryDef(name, sql);
    if (error.number != DbError::ObjectExists)
        return error;
    if (!AskYesNo(QStringLiteral("Query: '") + name +
                  QStringLiteral("' already exists !\r\nDo you want update ?")))
        return {};
    return db.replaceQuery(name, sql);
}

void frmSelect::cmdSaveSQL_Click()
{
    const std::optional<QString> name =
        m_dialogs.inputText(QStringLiteral("Please input Query name:"), QString(), QString());
    // No name given, or the input cancelled: nothing is stored.
    if (!name || name->isEmpty())
        return;
    SongDb *db = m_library.database();
    if (!db)
        return;
    const QString sql = statement();
    if (DbError error = storeQuery(*db, *name, sql)) {
        MessageBoxes::instance().show(QStringLiteral("Error on Create Query:\r\n%1 %2")
                                          .arg(error.number)
                                          .arg(error.description),
                                      QString(), MessageBoxes::Exclamation, MessageBoxes::Ok, true);
        return;
    }
    if (!applyStatement(sql))
        return;
    // The shared SQL takes the source as the data control now holds it, so a later restore keeps
    // the saved query.
    sharedState().library.CurrentSQL = m_library.dataControl()->recordSource();
    accept();
}
