/*
 * Keeps the one SharedState, built on first use; a reset assigns into it, so references stay
 * valid.
 */
#include "services/SharedState.h"

namespace services {

SharedState& state()
{
    static SharedState shared;
    return shared;
}

void reset_state() { state() = SharedState {}; }

}
