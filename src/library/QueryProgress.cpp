/*
 * Paces event handling while a query runs on the window thread. start resets the stop flag and
 * both timers, and the running query polls stopRequested. finish destroys the progress window. The
 * window is created only once the query has run for WindowMs. After it is cancelled or hidden,
 * every call returns true until the next start.
 */
#include "library/QueryProgress.h"

#include "core/MessageNumbers.h"
#include "core/ZelLocalize.h"

#include <QCoreApplication>
#include <QProgressDialog>

QueryProgress::QueryProgress(QWidget *parent) : m_parent(parent) {}

QueryProgress::~QueryProgress() = default;

void QueryProgress::start()
{
    m_stopped = false;
    m_running.start();
    m_sinceEvents.start();
}

bool QueryProgress::stopRequested()
{
    // This is the cheap path. Within 40 ms of the last event pass, or once stopped, the stored
    // answer is returned without running events; for example, a poll 10 ms after the last pass
    // returns false.
    if (m_stopped || m_sinceEvents.elapsed() < EventsMs)
        return m_stopped;
    if (!m_dialog && m_running.elapsed() >= WindowMs) {
        m_dialog = std::make_unique<QProgressDialog>(GetMessageText(MessageNumber::QueryRunning),
                                                     GetMessageText(654), 0, 0, m_parent);
        m_dialog->setWindowModality(Qt::ApplicationModal);
        m_dialog->setMinimumDuration(0);
        m_dialog->show();
    }
    // Until the modal window is up, clicks and keys wait: they could start another query on
    // the connection that is busy with this one.
    QCoreApplication::processEvents(m_dialog ? QEventLoop::AllEvents
                                             : QEventLoop::ExcludeUserInputEvents);
    m_sinceEvents.restart();
    // Esc hides the window rather than cancelling it, so a hidden window counts as a stop too.
    if (m_dialog && (m_dialog->wasCanceled() || !m_dialog->isVisible()))
        m_stopped = true;
    return m_stopped;
}

void QueryProgress::finish()
{
    // m_stopped is left as it is; only the next start clears it.
    m_dialog.reset();
}
