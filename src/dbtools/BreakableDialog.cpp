/*
 * Routes Esc, reject and the window's close button through Form_Unload; once it agrees, m_closed
 * stays true and later closes pass without asking again.
 */
#include "dbtools/BreakableDialog.h"

#include <QCloseEvent>
#include <QKeyEvent>

void BreakableDialog::reject()
{
    // The assignment runs only while m_closed is false, so a refusing Form_Unload leaves the
    // dialog open.
    if (m_closed || (m_closed = Form_Unload()))
        QDialog::reject();
}

void BreakableDialog::closeEvent(QCloseEvent *event)
{
    if (m_closed || (m_closed = Form_Unload())) {
        QDialog::done(Rejected);
        event->accept();
    } else {
        event->ignore();
    }
}

void BreakableDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}
