/*
 * Resolves a message number through ZelMess; a result of zero or less falls through to the
 * default, then to the marker text.
 */
#include "core/MessageSeam.h"

#include "platform/messages/MessageCatalogue.h"

QString GetMessageText(int number, const QString &defaultText)
{
    QString buffer;
    if (ZelMess(number, buffer) > 0)
        return buffer;
    if (!defaultText.isEmpty())
        return defaultText;
    return QStringLiteral("!!?!!");
}
