/*
 * Combines a controller value with its master setting, by scaling it or moving it toward a bound.
 */
#include "platform/queue/ControllerScale.h"

int ScaleValue(int v, int lo, int hi, int pct, int mode)
{
    if (mode == 0)
        return hi == 0 ? 0 : v * pct / hi;
    if (pct >= 0)
        return v + pct * (hi - v) / 100;
    return v + pct * (v - lo) / 100;
}
