#include "addin/StartUpTimer.h"

#include "addin/frmMain.h"
#include "platform/forms/Windows.h"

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
    if (installed())
        return installed()();
    return forms::instance<frmMain>().Timer1;
}

}
