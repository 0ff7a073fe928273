/*
 * Keeps one state object; a reset assigns over it, so references stay valid.
 */
#include "addin/SharedState.h"

namespace addin {

SharedState& state()
{
    static SharedState shared;
    return shared;
}

void reset_state() { state() = SharedState {}; }

}
