/*
 * Implements the options dialog's dialogs with Qt. The colour dialog converts to and from the
 * stored colour numbers. The file dialogs return the first chosen path, or an empty string when
 * cancelled. The popup blocks at the mouse position until the menu closes.
 */
#include "options/OptionsDialogs.h"

#include "lyrics/surface/KaraokeColors.h"
#include "platform/ui/FileDialogs.h"

#include <QColorDialog>
#include <QCursor>
#include <QFileDialog>
#include <QMenu>

std::optional<long> QtOptionsDialogs::chooseColour(const QString &title, long current)
{
    const QColor colour = QColorDialog::getColor(colorFromWin(current), m_parent, title);
    // Qt returns an invalid colour when the dialog is cancelled.
    if (!colour.isValid())
        return std::nullopt;
    return winFromColor(colour);
}

QString QtOptionsDialogs::openPicture(const FileRequest &request)
{
    QFileDialog dialog(m_parent, request.title, request.folder, request.filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setDefaultSuffix(request.defaultSuffix);
    // An accepted dialog with no selected file is treated as cancelled.
    if (FileDialogs::exec(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

QString QtOptionsDialogs::saveFile(const FileRequest &request)
{
    QFileDialog dialog(m_parent, request.title, request.folder, request.filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(request.defaultSuffix);
    // Proposes a name. Qt's save dialog asks before replacing an existing file unless told
    // otherwise.
    dialog.selectFile(request.proposedName);
    if (FileDialogs::exec(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

void QtOptionsDialogs::popup(QMenu &menu)
{
    // exec blocks until the menu closes, so the pick can be read right after popup returns.
    menu.exec(QCursor::pos());
}
