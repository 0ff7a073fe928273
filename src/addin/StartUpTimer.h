#pragma once

#include <functional>

namespace forms {
class Timer;
}

namespace addin {

// The start-up timer is Timer1 of the main window, which lives in a layer
// above this one; the program installs how to reach it when it wires its
// windows together.
void set_start_up_timer(std::function<forms::Timer&()> timer);

// The installed timer; raises error 91 while none is installed, so a start
// request in a process without the main window only records its item.
forms::Timer& start_up_timer();

}
