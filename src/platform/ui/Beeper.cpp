/*
 * instance() returns the installed override if any, else one static SystemBeeper calling
 * QApplication::beep().
 */
#include "platform/ui/Beeper.h"

#include <QApplication>

namespace {
Beeper *g_override = nullptr;
}

Beeper &Beeper::instance()
{
    static SystemBeeper system;
    return g_override ? *g_override : system;
}

void Beeper::setInstance(Beeper *beeper)
{
    g_override = beeper;
}

void SystemBeeper::beep()
{
    QApplication::beep();
}
