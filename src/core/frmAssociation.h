#pragma once

#include <QDialog>
#include <QList>

#include <array>

class QCheckBox;
class QGroupBox;
class QPushButton;

// The file association dialog: one box per playable file type, all ticked, the types that are
// already the program's greyed and fixed. Register takes over the ticked types; the other
// button gives every type back and leaves only the "Play in Zelvio" entries. Nothing is
// written before one of them; Cancel and Esc close it as it was.
class frmAssociation : public QDialog {
    Q_OBJECT

public:
    explicit frmAssociation(QWidget *parent = nullptr);

    QGroupBox *frmAss = nullptr;
    QList<QCheckBox *> chkFile;                 // box k stands for table entry k + 1
    std::array<QPushButton *, 2> cmdRegister{}; // 0 register, 1 give back
    QPushButton *cmdAnnulla = nullptr;

    // The association mask of the boxes: "*" for a ticked or greyed type, a blank otherwise.
    QString mask() const;

private:
    void Form_Load();
    void CaricaCaptionEMenu();
    void CaricaChecks();
    void cmdRegister_Click(int index);
    void registerTicked();
    void giveBack();
};

// Opens a new association dialog, modal; it is deleted when it closes, so every opening shows
// the desktop's state anew.
void ShowAssociationDialog();
