#include "dbtools/DbErrorBox.h"

#include "platform/ui/MessageBoxes.h"

void ShowDbError(const DbError &error)
{
    MessageBoxes::instance().show(
        QStringLiteral("Error on DB:\r%1 %2").arg(error.number).arg(error.description), QString(),
        MessageBoxes::Exclamation, MessageBoxes::Ok, true);
}
