#pragma once

#include <QDialog>

class LibraryLink;
class QListWidget;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// Saved-query maintenance: lists the saved queries of the library's database, shows a
// query's SQL, renames and deletes queries.
class frmQueryes : public QDialog {
    Q_OBJECT
public:
    explicit frmQueryes(LibraryLink &library, QWidget *parent = nullptr);

    void Form_Load();
    void LoadQueryList();
    void lstQuery_Click();
    void cmdRename_Click();
    void cmdDelete_Click();

    // Every way of closing refills the library's list of sources.
    void done(int result) override;

    QListWidget *lstQuery = nullptr;
    QPlainTextEdit *txtSQL = nullptr;
    QLineEdit *txtRename = nullptr;
    QPushButton *cmdRename = nullptr;
    QPushButton *cmdDelete = nullptr;
    QPushButton *cmdExit = nullptr;

private:
    void CaricaCaptionEMenu();
    void txtRename_Change();
    // The stored name of the selected query; empty when nothing is selected.
    QString selectedName() const;

    LibraryLink &m_library;
};
