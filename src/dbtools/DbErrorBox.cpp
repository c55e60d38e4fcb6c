/*
 * Formats the tools' database and SQL errors as exclamation boxes and asks Yes/No questions, all
 * through the shared MessageBoxes instance.
 */
#include "dbtools/DbErrorBox.h"

#include "platform/ui/MessageBoxes.h"

namespace {

void showError(const QString &heading, const DbError &error)
{
    // "\r" separates the heading from the number and description, which are joined by one blank.
    MessageBoxes::instance().show(
        QStringLiteral("%1\r%2 %3").arg(heading).arg(error.number).arg(error.description),
        QString(), MessageBoxes::Exclamation, MessageBoxes::Ok, true);
}

} // namespace

void ShowDbError(const DbError &error)
{
    showError(QStringLiteral("Error on DB:"), error);
}

void ShowSqlError(const DbError &error)
{
    showError(QStringLiteral("Error on SQL:"), error);
}

bool AskYesNo(const QString &text)
{
    MessageBoxes::Box box;
    box.text = text;
    box.icon = MessageBoxes::Exclamation;
    box.buttons = MessageBoxes::YesNo;
    box.foreground = true;
    box.defaultButton = MessageBoxes::No;
    // Any result other than Yes gives false.
    return MessageBoxes::instance().show(box) == MessageBoxes::Yes;
}
