/*
 * Holds the single SharedState, built on the first call and kept for the rest of the run.
 */
#include "core/neighbours/SharedState.h"

SharedState &sharedState()
{
    static SharedState state;
    return state;
}
