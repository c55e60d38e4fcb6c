/*
 * A line edit for the bank dialog that lets in only digit keys plus a fixed set of editing and
 * navigation keys, beeping on anything else. It selects its whole text on focus, including after a
 * mouse click. The static valueOf parses a leading sign and digits, so any text the box holds
 * reads as a number.
 */
#include "mixer/instruments/BankNumberBox.h"

#include "platform/ui/Beeper.h"

#include <QKeyEvent>
#include <QTimer>

BankNumberBox::BankNumberBox(QWidget *parent) : QLineEdit(parent)
{
    // Text can come in only by typing, where each character is checked.
    setContextMenuPolicy(Qt::NoContextMenu);
    setAcceptDrops(false);
}

int BankNumberBox::valueOf(const QString &text)
{
    // Parsing reads at most 10 characters, counting a leading '-'. For example, "12x" gives 12,
    // while "-" or "" gives 0 because toInt returns 0 when it fails.
    qsizetype end = text.startsWith('-') ? 1 : 0;
    while (end < text.size() && text[end].isDigit() && end < 10)
        ++end;
    return text.left(end).toInt();
}

void BankNumberBox::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // These keys edit or move the cursor, or they close or leave the field, so they bypass the
        // digit check.
        QLineEdit::keyPressEvent(event);
        return;
    default:
        break;
    }
    const QString text = event->text();
    // Keys with no text, such as modifiers and function keys, pass through. Otherwise only a
    // single ASCII digit is accepted.
    if (text.isEmpty() || (text.size() == 1 && text[0] >= '0' && text[0] <= '9')) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    Beeper::instance().beep();
    // The rejected key is accepted so that it does not propagate to the parent dialog.
    event->accept();
}

void BankNumberBox::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // Selecting all on focus lets the first typed digit replace the whole value, which matters for
    // Tab focus.
    selectAll();
    // A click places the cursor after the focus arrives: select again once it has.
    if (event->reason() == Qt::MouseFocusReason)
        QTimer::singleShot(0, this, &QLineEdit::selectAll);
}
