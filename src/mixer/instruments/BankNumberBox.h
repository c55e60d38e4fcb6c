#pragma once

#include <QLineEdit>

// A number box of the bank dialog: only the digits 0-9 can be typed; any other character,
// Backspace included, beeps and is dropped, while Delete and the cursor keys edit as usual.
// Focus selects the whole text.
class BankNumberBox : public QLineEdit {
    Q_OBJECT
public:
    explicit BankNumberBox(QWidget *parent = nullptr);

    // The numeric value of the text: its leading sign and digits, 0 when there are none
    // (an empty box counts as 0).
    static int valueOf(const QString &text);
    int value() const { return valueOf(text()); }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
};
