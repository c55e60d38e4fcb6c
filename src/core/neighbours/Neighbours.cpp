/*
 * A function-local static, built on the first call and then shared by every caller.
 */
#include "core/neighbours/Neighbours.h"

Neighbours &neighbours()
{
    static Neighbours registry;
    return registry;
}
