#pragma once

#include "dbtools/select/SelectBuilder.h"

#include <QDialog>
#include <QList>

class LibraryDialogs;
class LibraryLink;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class SongDb;
struct DbError;

// The query builder: a source, up to two conditions and a sort order make the SQL text that
// Apply and OK hand to the library's grid and "Save SQL as Query" stores under a name. The
// rules live in SelectBuilder and StatementRule; this window forwards events and shows text.
class frmSelect : public QDialog {
    Q_OBJECT
public:
    frmSelect(LibraryLink &library, LibraryDialogs &dialogs, QWidget *parent = nullptr);

    void Form_Load();
    void BuildSQL();
    void cmdApplica_Click();
    void cmdOK_Click();
    void cmdAnnulla_Click();
    void cmdSaveSQL_Click();

    // Esc and the close box cancel like cmdAnnulla.
    void reject() override;
    // Every way of closing refills the library's list of sources.
    void done(int result) override;

    QComboBox *lstQuery = nullptr;
    QLineEdit *lblFrom = nullptr;
    QPlainTextEdit *lblSql = nullptr;
    QList<QListWidget *> lstWhere;  // rows 0 and 1
    QList<QRadioButton *> optWhere; // 0..4 row 0, 5..9 row 1
    QList<QLineEdit *> txtWhere;    // rows 0 and 1
    QList<QPushButton *> OptANDOR;  // 0 AND, 1 OR
    QListWidget *lstOrder = nullptr;
    QListWidget *lstOrderAD = nullptr;
    QCheckBox *chkSQL = nullptr;
    QPushButton *cmdApplica = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdAnnulla = nullptr;
    QPushButton *cmdSaveSQL = nullptr;

private:
    void buildControls();
    QListWidget *fieldList();
    void CaricaCaptionEMenu();
    void lstWhere_ItemCheck(int row, QListWidgetItem *item);
    void lstOrder_ItemCheck(QListWidgetItem *item);
    void lstOrderAD_Click(QListWidgetItem *item);
    void txtWhere_Change(int row);
    void chkSQL_Click();
    SelectBuilder::Choice choice() const;
    QString statement() const;
    bool applyStatement(const QString &statement);
    DbError storeQuery(SongDb &db, const QString &name, const QString &statement);
    void showSqlBase(bool editable);

    LibraryLink &m_library;
    LibraryDialogs &m_dialogs;
    QList<QButtonGroup *> m_operators; // one per row
    QLabel *lblWarn1 = nullptr;
    QLabel *lblAscDesc = nullptr;
    bool m_checking = false; // while a handler changes check boxes itself
};
