#pragma once

#include <functional>

namespace forms {
class Timer;
}

namespace addin {

// The start-up timer is Timer1 of the main window, which lives in a layer
// above this one; the program installs how to reach it. Until then the
// minimal frmMain of this folder stands in, so the host's start request
// still arms a timer.
void set_start_up_timer(std::function<forms::Timer&()> timer);
forms::Timer& start_up_timer();

}
