/*
 * A filter on the whole application watches modal windows. When one shows, it notes the focused
 * control that takes command keys. When one hides, it queues returnKeyboard for the next loop
 * turn, which puts the keyboard back on that control, an ancestor, or the song list.
 */
#include "core/shortcuts/KeyboardAfterDialogs.h"

#include "core/shortcuts/ExecuteShortcut.h"
#include "core/shortcuts/ShortcutKeyFilter.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {

bool isModalWindow(QObject *object)
{
    if (!object->isWidgetType())
        return false;
    // The cast is sound only after the isWidgetType test above.
    const auto *widget = static_cast<QWidget *>(object);
    return widget->isWindow() && widget->isModal();
}

} // namespace

KeyboardAfterDialogs::KeyboardAfterDialogs(QWidget *frame) : QObject(frame), m_frame(frame)
{
    // Installed on the application object, so the filter sees the events of every window.
    qApp->installEventFilter(this);
}

KeyboardAfterDialogs::~KeyboardAfterDialogs()
{
    qApp->removeEventFilter(this);
}

bool KeyboardAfterDialogs::takesCommandKeys(const QWidget *widget)
{
    return widget && widget->isEnabled() && widget->isVisible() &&
           ShortcutKeyFilter::keysReachCommands(widget);
}

bool KeyboardAfterDialogs::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::Show || type == QEvent::Hide) && isModalWindow(watched)) {
        if (type == QEvent::Show) {
            // The first of nested dialogs notes where the keyboard was; a dialog that follows
            // another at once keeps what the first one noted.
            QWidget *focus = QApplication::focusWidget();
            // A focus inside the first dialog does not take command keys, so it cannot overwrite
            // what that dialog noted.
            if (takesCommandKeys(focus))
                m_before = focus;
        } else {
            // After the window system has moved the activation on.
            QTimer::singleShot(0, this, [this] { returnKeyboard(); });
        }
    }
    return QObject::eventFilter(watched, event);
}

void KeyboardAfterDialogs::returnKeyboard()
{
    // Another modal dialog is still open; its own hide will try again.
    if (QApplication::activeModalWidget())
        return;
    if (QApplication::activeWindow() && takesCommandKeys(QApplication::focusWidget()))
        return;
    QWidget *target = m_before;
    // m_before is null if the control was destroyed. Otherwise the loop climbs parents until one
    // is enabled, visible and routed.
    while (target && !takesCommandKeys(target))
        target = target->parentWidget();
    if (!target) {
        // A hidden frame gets no activation, and the keyboard stays where it is.
        if (m_frame->isVisible()) {
            m_frame->activateWindow();
            FocusSongList();
        }
        return;
    }
    target->activateWindow();
    target->setFocus(Qt::OtherFocusReason);
}
