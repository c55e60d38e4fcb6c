/*
 * Returns one function-local static SettingsSeam, made on first call with its defaults.
 */
#include "core/SettingsSeam.h"

SettingsSeam &settingsSeam()
{
    static SettingsSeam s;
    return s;
}
