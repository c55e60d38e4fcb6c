/*
 * Polls the event queue on the first call, then at most once per interval.
 */
#include "dbtools/check/ThrottledYield.h"

#include <QCoreApplication>

void ThrottledYield::operator()()
{
    if (m_since.isValid() && m_since.elapsed() < IntervalMs)
        return;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    m_since.start();
}
