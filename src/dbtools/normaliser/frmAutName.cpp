/*
 * Runs the name and author normaliser window. Form_Load reads the current row's author and name,
 * and NameAuthorCleaner turns them into candidate lists and texts. When the author has at least
 * three characters, the database's author search adds more entries. A correction the host
 * confirmed earlier replaces the proposed author when the cleaning proposes that same text again;
 * it lives in one NormaliserMemory shared by every window. The constructor only builds the
 * controls, so Form_Load must run before the window is used.
 */
#include "dbtools/normaliser/frmAutName.h"

#include "core/ZelLocalize.h"
#include "core/ZelUtilities.h"
#include "core/neighbours/SharedState.h"
#include "dbtools/DbErrorBox.h"
#include "dbtools/LibraryLink.h"
#include "dbtools/normaliser/AuthorSearch.h"
#include "dbtools/normaliser/NameAuthorCleaner.h"
#include "library/RecordSource.h"
#include "platform/ui/PanelFont.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Shorter authors start no automatic search when the window loads; the button still searches texts
// of any length.
constexpr int MinimumSearchLength = 3;

// Sets an editable list's entries and then its text, which adding entries would change.
void fill(QComboBox *list, const QStringList &entries, const QString &text)
{
    list->clear();
    list->addItems(entries);
    list->setEditText(text);
}

QStringList entries(const QComboBox *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->itemText(i);
    return out;
}

} // namespace

// Gives the remembered correction for this proposal, otherwise the proposal itself. An empty
// proposal never matches, so a correction stored for an empty author is never offered. Example:
// after confirm("abc", "Abc Def"), offerFor("abc") gives "Abc Def" and offerFor("xyz") gives
// "xyz".
QString NormaliserMemory::offerFor(const QString &proposal) const
{
    const bool corrected = !proposal.isEmpty() && proposal == CorrectedProposal;
    return corrected ? Correction : proposal;
}

// Only one correction is kept: a new differing choice replaces the earlier pair, and accepting an
// unrelated proposal unchanged leaves it in place.
void NormaliserMemory::confirm(const QString &proposal, const QString &chosen)
{
    if (chosen != proposal) {
        CorrectedProposal = proposal;
        Correction = chosen;
    } else if (proposal == CorrectedProposal) {
        // The host took the proposal back over the correction: it is no longer one.
        CorrectedProposal.clear();
        Correction.clear();
    }
}

// A function-local static, built on the first call and kept until the program ends, so every
// window shares it.
NormaliserMemory &RememberedAuthors()
{
    static NormaliserMemory remembered;
    return remembered;
}

frmAutName::frmAutName(LibraryLink &library, QWidget *parent) : QDialog(parent), m_library(library)
{
    buildControls();
}

void frmAutName::buildControls()
{
    usePanelFont(*this);
    auto *layout = new QGridLayout(this);
    lblName = new QLabel(QStringLiteral("Name"), this);
    lblAut = new QLabel(QStringLiteral("Author"), this);
    cmbName = new QComboBox(this);
    cmbAut = new QComboBox(this);
    for (QComboBox *list : {cmbName, cmbAut}) {
        list->setEditable(true);
        // NoInsert keeps typed texts out of the entry lists; only the cleaning and the search add
        // entries.
        list->setInsertPolicy(QComboBox::NoInsert);
        list->setMinimumWidth(360);
    }
    layout->addWidget(lblName, 0, 0);
    layout->addWidget(cmbName, 0, 1);
    layout->addWidget(lblAut, 1, 0);
    layout->addWidget(cmbAut, 1, 1);
    cmdCercaNelDB = new QPushButton(this);
    cmdInverti = new QPushButton(this);
    layout->addWidget(cmdCercaNelDB, 1, 2);
    layout->addWidget(cmdInverti, 0, 2);
    lblAdded = new QLabel(this);
    layout->addWidget(lblAdded, 2, 1);
    auto *buttons = new QHBoxLayout;
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdAnnulla = new QPushButton(this);
    cmdOK->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdAnnulla);
    layout->addLayout(buttons, 3, 0, 1, 3);

    const std::pair<QWidget *, const char *> names[] = {{lblName, "lblName"},
                                                        {lblAut, "lblAut"},
                                                        {cmbName, "cmbName"},
                                                        {cmbAut, "cmbAut"},
                                                        {cmdCercaNelDB, "cmdCercaNelDB"},
                                                        {cmdInverti, "cmdInverti"},
                                                        {lblAdded, "lblAdded"},
                                                        {cmdOK, "cmdOK"},
                                                        {cmdAnnulla, "cmdAnnulla"}};
    for (const auto &[control, name] : names)
        control->setObjectName(QString::fromLatin1(name));

    connect(cmdOK, &QPushButton::clicked, this, &frmAutName::cmdOK_Click);
    connect(cmdAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdInverti, &QPushButton::clicked, this, &frmAutName::cmdInverti_Click);
    connect(cmdCercaNelDB, &QPushButton::clicked, this, &frmAutName::cmdCercaNelDB_Click);
    // textEdited is raised by the host's typing but not by setEditText, so typing an author makes
    // the search available again.
    connect(cmbAut->lineEdit(), &QLineEdit::textEdited, this,
            [this] { cmdCercaNelDB->setEnabled(true); });
}

void frmAutName::CaricaCaptionEMenu()
{
    setWindowTitle(GetMessageText(1260));
    cmdAnnulla->setText(GetMessageText(654));
    cmdCercaNelDB->setText(GetMessageText(1261));
    cmdInverti->setText(GetMessageText(1262));
}

void frmAutName::Form_Load()
{
    CaricaCaptionEMenu();
    // OK writes into this row. With no record source or a negative row, the work texts stay as
    // they were and OK reports that no row is selected.
    m_row = m_library.currentRow();
    RecordSource *source = m_library.dataControl();
    if (source && m_row >= 0) {
        m_workAuthor = source->model().fieldText(m_row, SongField::Author).trimmed();
        m_workName = source->model().fieldText(m_row, SongField::Name).trimmed();
    }
    fill(cmbAut, {}, QString());
    fill(cmbName, {}, QString());
    NormalizeNameAuthor();
}

void frmAutName::NormalizeNameAuthor()
{
    const NameAuthorProposal proposal = NameAuthorCleaner::clean(m_workAuthor, m_workName);
    fill(cmbAut, proposal.authors, proposal.authorText);
    fill(cmbName, proposal.names, proposal.nameText);
    if (cmbAut->currentText().size() >= MinimumSearchLength)
        SearchAuthorInDB();

    // Taken after the search, which puts the edit text back, and before the memory is applied, so
    // confirm can compare the cleaning's own author with the host's choice.
    m_proposedAuthor = cmbAut->currentText();
    cmbAut->setEditText(RememberedAuthors().offerFor(m_proposedAuthor));
}

void frmAutName::SearchAuthorInDB()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Kept because adding entries can change an editable list's text; it is put back afterwards.
    const QString text = cmbAut->currentText();
    QStringList authors = entries(cmbAut);
    const qsizetype before = authors.size();
    int added = 0;
    const DbError error =
        AuthorSearch::run(sharedState().library.DatabaseName, text, authors, added);
    // Only entries after the original count are added, so those already shown are not doubled,
    // even when an error is reported.
    cmbAut->addItems(authors.mid(before));
    cmbAut->setEditText(text);
    if (added > 0)
        lblAdded->setText(GetMessageText(1087) + QString::number(added) +
                          QStringLiteral(" Authors"));
    // The cursor is restored before any error box, so the box does not show the wait cursor.
    QApplication::restoreOverrideCursor();
    if (error)
        ShowDbError(error);
}

void frmAutName::cmdOK_Click()
{
    RecordSource *source = m_library.dataControl();
    // The error narrows as each check passes: no row, then no Author or Name column, then each
    // write. It ends empty only when both writes succeed, and the name is written only after the
    // author was.
    DbError error{DbError::InvalidStatement, QStringLiteral("No song row is selected")};
    if (source && m_row >= 0) {
        SongTableModel &model = source->model();
        const SongColumns &columns = model.columns();
        error = {DbError::MissingField, QStringLiteral("The rows have no Name or Author")};
        if (columns.has(SongField::Author) && columns.has(SongField::Name)) {
            error = model.writeCell(m_row, columns[SongField::Author],
                                    ProperCase(cmbAut->currentText()));
            if (!error)
                error = model.writeCell(m_row, columns[SongField::Name], cmbName->currentText());
        }
    }
    // On any failure the window stays open and the memory keeps its earlier correction.
    if (error) {
        ShowDbError(error);
        return;
    }
    // Compares the text from before ProperCase, so a change of case alone counts as a correction.
    RememberedAuthors().confirm(m_proposedAuthor, cmbAut->currentText());
    accept();
}

void frmAutName::cmdInverti_Click()
{
    const QString author = cmbAut->currentText();
    const QString name = cmbName->currentText();
    // These setEditText calls raise no textEdited, so the search button is enabled below.
    cmbAut->setEditText(ProperCase(name));
    cmbName->setEditText(NameAuthorCleaner::sentenceCase(author));
    cmdCercaNelDB->setEnabled(true);
}

void frmAutName::cmdCercaNelDB_Click()
{
    // Disabled until the author is typed over or swapped, so the button does not search the same
    // text twice.
    cmdCercaNelDB->setEnabled(false);
    SearchAuthorInDB();
}
