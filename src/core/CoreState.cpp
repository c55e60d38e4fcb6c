/*
 * Hands out the single CoreState, made on first use as a function-local static.
 */
#include "core/CoreState.h"

CoreState &coreState()
{
    static CoreState state;
    return state;
}
