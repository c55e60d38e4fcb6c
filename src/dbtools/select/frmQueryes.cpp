/*
 * Runs the saved-query window. The caller must call Form_Load, which sets the captions and fills
 * the list with the 'Q' entries. A click shows the query's SQL with the field list turned into
 * "*". Rename and delete go through QueryDefs and then reload the list, and a reload clears the
 * selection and disables both buttons. Every close passes through done, which refills the
 * library's list of sources.
 */
#include "dbtools/select/frmQueryes.h"

#include "core/ZelLocalize.h"
#include "dbtools/DbEngine.h"
#include "dbtools/DbErrorBox.h"
#include "dbtools/LibraryLink.h"
#include "dbtools/select/StatementRule.h"
#include "library/QueryList.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

frmQueryes::frmQueryes(LibraryLink &library, QWidget *parent) : QDialog(parent), m_library(library)
{
    auto *grid = new QGridLayout(this);
    lstQuery = new QListWidget(this);
    txtSQL = new QPlainTextEdit(this);
    txtSQL->setReadOnly(true);
    txtRename = new QLineEdit(this);
    cmdRename = new QPushButton(this);
    cmdDelete = new QPushButton(this);
    cmdExit = new QPushButton(this);
    grid->addWidget(lstQuery, 0, 0, 3, 1);
    grid->addWidget(txtSQL, 0, 1, 1, 2);
    grid->addWidget(txtRename, 1, 1);
    grid->addWidget(cmdRename, 1, 2);
    grid->addWidget(cmdDelete, 2, 1);
    grid->addWidget(cmdExit, 2, 2);
    for (QPushButton *button : {cmdRename, cmdDelete, cmdExit})
        button->setAutoDefault(false);

    connect(lstQuery, &QListWidget::itemClicked, this, [this] { lstQuery_Click(); });
    connect(txtRename, &QLineEdit::textChanged, this, [this] { txtRename_Change(); });
    connect(cmdRename, &QPushButton::clicked, this, [this] { cmdRename_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    // reject ends in the done override, so Exit also refills the library's list.
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::reject);
}

void frmQueryes::CaricaCaptionEMenu()
{
    setWindowTitle(GetMessageText(1022));
    cmdExit->setText(GetMessageText(1023));
    cmdRename->setText(GetMessageText(1024));
    cmdDelete->setText(GetMessageText(1025));
}

void frmQueryes::Form_Load()
{
    CaricaCaptionEMenu();
    LoadQueryList();
}

void frmQueryes::LoadQueryList()
{
    // With no open database the list is only emptied.
    if (SongDb *db = m_library.database())
        ListaQuery(lstQuery, *db, QLatin1Char('Q'), false);
    else
        lstQuery->clear();
    // A reload leaves nothing selected, so both buttons wait for the next click.
    cmdDelete->setEnabled(false);
    cmdRename->setEnabled(false);
    txtSQL->clear();
    txtRename->clear();
}

QString frmQueryes::selectedName() const
{
    const QListWidgetItem *item = lstQuery->currentItem();
    // The current item can remain after its selection is cleared, so a current item counts only
    // while it is selected.
    if (!item || !item->isSelected())
        return QString();
    // The stored name comes from the item data, not from the shown text.
    return item->data(Qt::UserRole).toString();
}

void frmQueryes::lstQuery_Click()
{
    const QString name = selectedName();
    SongDb *db = m_library.database();
    if (name.isEmpty() || !db)
        return;
    QString sql;
    // A failing read leaves the rename box, the SQL box and the buttons as they were.
    if (DbError error = QueryDefs(*db).SQL(name, sql)) {
        ShowSqlError(error);
        return;
    }
    txtRename->setText(name);
    txtSQL->setPlainText(ShownQuerySql(sql));
    cmdDelete->setEnabled(true);
    // setText raises txtRename_Change with the same name, which disables rename as well; it turns
    // on only after an edit.
    cmdRename->setEnabled(false);
}

void frmQueryes::txtRename_Change()
{
    const QString name = selectedName();
    // The compare ignores letter case, so changing "Rock" to "ROCK" does not enable rename.
    cmdRename->setEnabled(!name.isEmpty() && txtRename->text().toUpper() != name.toUpper());
}

void frmQueryes::cmdRename_Click()
{
    const QString name = selectedName();
    SongDb *db = m_library.database();
    if (name.isEmpty() || !db)
        return;
    // The new name is trimmed; the old one is passed as stored.
    if (DbError error = QueryDefs(*db).Rename(name, txtRename->text().trimmed())) {
        ShowSqlError(error);
        return;
    }
    LoadQueryList();
}

void frmQueryes::cmdDelete_Click()
{
    const QString name = selectedName();
    SongDb *db = m_library.database();
    if (name.isEmpty() || !db)
        return;
    // The "\r" breaks the message before the query name.
    if (!AskYesNo(QStringLiteral("Confirm delete for query:\r") + name))
        return;
    if (DbError error = QueryDefs(*db).Delete(name)) {
        ShowSqlError(error);
        return;
    }
    LoadQueryList();
}

void frmQueryes::done(int result)
{
    // Runs before the dialog closes, whatever the result.
    m_library.refillQueryList();
    QDialog::done(result);
}
