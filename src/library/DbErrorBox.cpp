/*
 * Shows a database error in an exclamation box with an Ok button.
 */
#include "library/DbErrorBox.h"

#include "core/MessageNumbers.h"
#include "core/ZelLocalize.h"
#include "platform/ui/MessageBoxes.h"

void showDbErrorBox(const DbError &error)
{
    // A NotAnswered error names the file in its own message. Any other error appends its number, a
    // space and its description to message 1106.
    const QString text = error.number == DbError::NotAnswered
                             ? GetMessageText(MessageNumber::DatabaseNotAnswering).arg(error.file)
                             : GetMessageText(1106) + QString::number(error.number) +
                                   QLatin1Char(' ') + error.description;
    MessageBoxes::instance().show(text, QString(), MessageBoxes::Exclamation, MessageBoxes::Ok,
                                  true);
}
