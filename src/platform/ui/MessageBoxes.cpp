/*
 * Sends every box through one instance, either the static real dialogs or a replacement that was
 * installed, and maps the program's icon, button-set and answer enums to QMessageBox's and back.
 * The real show() builds a modal QMessageBox over the active window; for a foreground box it keeps
 * the box on top and raises and activates it before exec() runs the modal loop.
 */
#include "platform/ui/MessageBoxes.h"

#include <QApplication>
#include <QMessageBox>

namespace {
// The replacement that setInstance() installs; it is not owned, and instance() prefers it over the
// real dialogs while it is set.
MessageBoxes *g_override = nullptr;

// The title of a box given none: the program's name, where the window system would otherwise
// show the executable's lower-case name.
constexpr char UntitledBoxTitle[] = "Zelvio";

QMessageBox::Icon qtIcon(MessageBoxes::Icon icon)
{
    switch (icon) {
    case MessageBoxes::Information: return QMessageBox::Information;
    case MessageBoxes::Exclamation: return QMessageBox::Warning;
    case MessageBoxes::Critical: return QMessageBox::Critical;
    case MessageBoxes::Question: return QMessageBox::Question;
    case MessageBoxes::NoIcon: break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons qtButtons(MessageBoxes::Buttons buttons)
{
    switch (buttons) {
    case MessageBoxes::Ok: return QMessageBox::Ok;
    case MessageBoxes::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageBoxes::AbortRetryIgnore:
        return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    case MessageBoxes::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MessageBoxes::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case MessageBoxes::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

// Any button not listed here, Ok among them, maps to AnswerOk.
MessageBoxes::Answer answerOf(int button)
{
    switch (button) {
    case QMessageBox::Cancel: return MessageBoxes::Cancel;
    case QMessageBox::Abort: return MessageBoxes::Abort;
    case QMessageBox::Retry: return MessageBoxes::Retry;
    case QMessageBox::Ignore: return MessageBoxes::Ignore;
    case QMessageBox::Yes: return MessageBoxes::Yes;
    case QMessageBox::No: return MessageBoxes::No;
    default: return MessageBoxes::AnswerOk;
    }
}
} // namespace

MessageBoxes &MessageBoxes::instance()
{
    static DialogMessageBoxes dialogs;
    return g_override ? *g_override : dialogs;
}

void MessageBoxes::setInstance(MessageBoxes *boxes)
{
    g_override = boxes;
}

MessageBoxes::Answer DialogMessageBoxes::show(const Box &box)
{
    const QString title = box.title.isEmpty() ? QString::fromLatin1(UntitledBoxTitle) : box.title;
    QMessageBox dialog(qtIcon(box.icon), title, box.text, qtButtons(box.buttons),
                       QApplication::activeWindow());
    // Only No is honoured as a default; any other value leaves QMessageBox's own choice.
    if (box.defaultButton == MessageBoxes::No)
        dialog.setDefaultButton(QMessageBox::No);
    // The box is shown before exec() so that the raise and activation act on a visible window.
    if (box.foreground) {
        dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
        dialog.show();
        dialog.raise();
        dialog.activateWindow();
    }
    return answerOf(dialog.exec());
}
