/*
 * Keeps a function that reaches the timer, not the timer itself, so start_up_timer calls it anew
 * each time; installing another replaces it.
 */
#include "addin/StartUpTimer.h"

#include "platform/vb/Error.h"

namespace addin {


namespace {

std::function<forms::Timer&()>& installed()
{
    static std::function<forms::Timer&()> timer;
    return timer;
}

}

void set_start_up_timer(std::function<forms::Timer&()> timer) { installed() = std::move(timer); }

forms::Timer& start_up_timer()
{
    if (!installed())
        vb::raise(91, "Object variable or With block variable not set");
    return installed()();
}

}
