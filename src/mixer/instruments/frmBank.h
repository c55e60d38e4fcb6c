#pragma once

#include <QDialog>

#include <array>

class BankNumberBox;
class QLabel;
class QPushButton;

// The bank and program dialog: bank select MSB, bank select LSB and program, typed for the
// mixer's selected channel or, when it is -1, for the vocalist voice of the options. OK
// sends a channel's choice at once and relabels the channel in the mixer; for the vocalist
// it only stores the three numbers as the picked instrument (program + 256 x LSB + 65536 x
// MSB).
// Cancel and Esc send nothing and give the vocalist -1. Shown modally.
class frmBank : public QDialog {
    Q_OBJECT
public:
    explicit frmBank(QWidget *parent = nullptr);

    static constexpr int Vocalist = -1;

    // Boxes and captions left to right: 0 MSB, 1 LSB, 2 program.
    BankNumberBox *txtMSB(int i) const { return m_txtMSB[std::size_t(i)]; }
    QLabel *lblMSB(int i) const { return m_lblMSB[std::size_t(i)]; }
    QPushButton *cmdOK() const { return m_cmdOK; }
    QPushButton *cmdAnnulla() const { return m_cmdAnnulla; }

    // Enables OK at the first box whose value is above 0 and returns true; with none above 0
    // returns false and leaves OK as it is (never disables it).
    bool ValidateBank();

public slots:
    void reject() override; // Cancel, Esc and the close box

private:
    void Form_Load();
    void txtMSB_Change(int index);
    void cmdOK_Click();
    // The vocalist's answer, for the options dialog that waits for it.
    static void pick(int value);

    int m_channel = Vocalist;
    std::array<BankNumberBox *, 3> m_txtMSB{};
    std::array<QLabel *, 3> m_lblMSB{};
    QPushButton *m_cmdOK = nullptr;
    QPushButton *m_cmdAnnulla = nullptr;
};
