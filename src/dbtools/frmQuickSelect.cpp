/*
 * Builds the quick search dialog, a text box and five check boxes, and fills them again from the
 * search remembered by RememberedSearch. OK is enabled only when the text is not blank and at
 * least one field box is checked. OK turns the text and the boxes into SQL with the given select
 * clause, sets it as the library's record source, shows any SQL error, resets the grid, switches
 * to the database view and remembers the choice.
 */
#include "dbtools/frmQuickSelect.h"

#include "dbtools/DbErrorBox.h"
#include "dbtools/LibraryLink.h"
#include "dbtools/QuickSearch.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmQuickSelect::frmQuickSelect(LibraryLink &library, const QString &selectClause, QWidget *parent)
    : QDialog(parent), m_library(library), m_selectClause(selectClause)
{
    setWindowTitle(QStringLiteral("Quick select from DB"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Text to find in DB:"), this));
    txtFind = new QLineEdit(this);
    layout->addWidget(txtFind);
    layout->addWidget(new QLabel(QStringLiteral("Find in:"), this));
    // One caption and one starting state per box, read in the order chkFind indexes the boxes up
    // to QuickSearchChoice::Boxes.
    const char *captions[] = {"Name", "Author", "Category", "Midifile ",
                              "Only karaoke songs (Codes = 'K')"};
    const bool initial[] = {true, true, true, false, true};
    for (int i = 0; i < QuickSearchChoice::Boxes; ++i) {
        auto *box = new QCheckBox(QString::fromLatin1(captions[i]), this);
        box->setChecked(initial[i]);
        chkFind << box;
        layout->addWidget(box);
        connect(box, &QCheckBox::toggled, this, [this] { UpdateOKButton(); });
    }
    auto *buttons = new QHBoxLayout;
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdAnnulla = new QPushButton(QStringLiteral("Cancel"), this);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdAnnulla);
    layout->addLayout(buttons);
    connect(txtFind, &QLineEdit::textChanged, this, [this] { UpdateOKButton(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdAnnulla, &QPushButton::clicked, this, &QDialog::reject);

    const QuickSearchChoice &remembered = RememberedSearch();
    // The remembered boxes are restored only together with a remembered text; with no text the
    // starting states above remain.
    if (!remembered.text.isEmpty()) {
        txtFind->setText(remembered.text);
        txtFind->selectAll();
        for (int i = 0; i < QuickSearchChoice::Boxes; ++i)
            chkFind[i]->setChecked(remembered.boxes[size_t(i)] != 0);
    }
    UpdateOKButton();
}

void frmQuickSelect::UpdateOKButton()
{
    bool field = false;
    // Only the first FieldBoxes boxes count as fields to look in, so a checked filter box beyond
    // them does not enable OK on its own.
    for (int i = 0; i < QuickSearchChoice::FieldBoxes; ++i)
        field = field || chkFind[i]->isChecked();
    cmdOK->setEnabled(field && !txtFind->text().trimmed().isEmpty());
}

void frmQuickSelect::cmdOK_Click()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QuickSearchChoice choice;
    choice.text = txtFind->text();
    for (int i = 0; i < QuickSearchChoice::Boxes; ++i)
        choice.boxes[size_t(i)] = chkFind[i]->isChecked() ? 1 : 0;

    // On an error the grid is still reset, the view is still switched and the choice is still
    // remembered.
    const DbError error = m_library.setRecordSource(BuildQuickSearchSql(m_selectClause, choice));
    if (error)
        ShowSqlError(error);
    else
        m_library.RifaiCaptionDB();
    m_library.resetGrid();
    if (!m_library.databaseView())
        m_library.setDatabaseView();
    RememberedSearch() = choice;
    QApplication::restoreOverrideCursor();
    accept();
}
