#pragma once

#include <QDialog>
#include <QString>

class LibraryLink;
class QComboBox;
class QLabel;
class QPushButton;

// The author correction the normaliser keeps while the program runs, never saved: the
// proposal the host last changed before OK, and the author confirmed in its place. It is
// offered again only where the cleaning proposes that same author.
struct NormaliserMemory {
    QString CorrectedProposal;
    QString Correction;

    QString offerFor(const QString &proposal) const;
    void confirm(const QString &proposal, const QString &chosen);
};
NormaliserMemory &RememberedAuthors();

// The normaliser window: proposes the cleaned name and author of the library grid's current
// row, with similar authors of the database, and writes the chosen texts into that row on OK.
class frmAutName : public QDialog {
    Q_OBJECT
public:
    explicit frmAutName(LibraryLink &library, QWidget *parent = nullptr);

    void Form_Load();
    void NormalizeNameAuthor();
    void SearchAuthorInDB();
    void cmdOK_Click();
    void cmdInverti_Click();
    void cmdCercaNelDB_Click();

    QComboBox *cmbAut = nullptr;
    QComboBox *cmbName = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdAnnulla = nullptr;
    QPushButton *cmdInverti = nullptr;
    QPushButton *cmdCercaNelDB = nullptr;
    QLabel *lblAdded = nullptr;
    QLabel *lblName = nullptr;
    QLabel *lblAut = nullptr;

private:
    void buildControls();
    void CaricaCaptionEMenu();

    LibraryLink &m_library;
    int m_row = -1;
    QString m_workAuthor;
    QString m_workName;
    QString m_proposedAuthor; // the cleaning's author, before a remembered correction
};
