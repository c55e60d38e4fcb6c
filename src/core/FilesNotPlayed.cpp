/*
 * Puts the unsupported-type message on the main frame's status panel 2, followed by the files'
 * bare names joined by ", ". It does nothing when there is no frame.
 */
#include "core/FilesNotPlayed.h"

#include "core/MessageNumbers.h"
#include "core/ZelLocalize.h"
#include "core/ZelUtilities.h"
#include "core/neighbours/MainFrame.h"
#include "core/neighbours/Neighbours.h"

void TellTypesNotPlayed(const QStringList &paths)
{
    MainFrame *frame = neighbours().frame;
    if (paths.isEmpty() || !frame)
        return;
    QStringList names;
    for (const QString &path : paths)
        names << FileNameOfPath(path);
    frame->setPanelText(2, GetMessageText(MessageNumber::UnsupportedFileType) +
                               names.join(QStringLiteral(", ")));
}
