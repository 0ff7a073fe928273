#pragma once

#include <string>

#include "platform/forms/ScriptedDriver.h"
#include "platform/forms/Windows.h"
#include "services/windows/frmWorkProgress.h"

namespace test_support {

// Long work under test shows its progress notice: the clock moves on 0.3 s
// at each reading, so the notice's quiet second soon passes. Once the notice
// shows, its count goes into `count` and Esc presses its Stop button.
inline void stop_when_the_notice_shows(forms::ScriptedDriver& driver, std::string& count)
{
    driver.set_clock_step(0.3);
    driver.at_busy_do_events([&count] {
        auto& notice = forms::instance<services::frmWorkProgress>();
        count = notice.Label2.caption();
        notice.press_key(forms::vbKeyEscape);
    });
}

}
