/*
 * Shows a caption through a callback while a replaceable Caps Lock source reports on, and an empty
 * text otherwise. An application-wide event filter refreshes the panel on each Caps Lock press or
 * release and on every application state change. setSource and setCaption refresh at once, so the
 * panel is current right after either call.
 */
#include "core/mainwindow/CapsLockIndicator.h"

#include "platform/ui/KeyLocks.h"

#include <QCoreApplication>
#include <QKeyEvent>

CapsLockIndicator::CapsLockIndicator(std::function<void(const QString &)> show, QObject *parent)
    : QObject(parent), m_show(std::move(show)), m_source(capsLockOn)
{
    // When no QCoreApplication exists yet, no filter is installed, and the panel then changes only
    // through explicit calls.
    if (QCoreApplication *app = QCoreApplication::instance())
        app->installEventFilter(this);
}

void CapsLockIndicator::setSource(Source source)
{
    m_source = std::move(source);
    refresh();
}

void CapsLockIndicator::setCaption(const QString &caption)
{
    m_caption = caption;
    refresh();
}

void CapsLockIndicator::refresh()
{
    // An empty Source, or a source that returns nullopt, counts as off, so the panel is blanked
    // rather than left showing an old state.
    m_show(m_source && m_source().value_or(false) ? m_caption : QString());
}

bool CapsLockIndicator::eventFilter(QObject *, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_CapsLock)
            refresh();
        break;
    case QEvent::ApplicationStateChange:
        refresh();
        break;
    default:
        break;
    }
    // Returning false lets every event go on to its target; the filter only watches.
    return false;
}
