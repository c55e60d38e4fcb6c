#include "library/DbErrorBox.h"

#include "core/ZelLocalize.h"
#include "platform/ui/MessageBoxes.h"

void showDbErrorBox(const DbError &error)
{
    MessageBoxes::instance().show(GetMessageText(1106) + QString::number(error.number) +
                                      QLatin1Char(' ') + error.description,
                                  QString(), MessageBoxes::Exclamation, MessageBoxes::Ok, true);
}
