#pragma once

#include "platform/forms/Control.h"

#include <functional>

namespace forms {

// A timer. While its window is loaded, Enabled and an Interval above 0 arm
// it with the driver, which calls tick() each interval. A tick never runs
// the handler while it is still running (inside a message box or
// DoEvents), so a slow handler is not entered twice.
class Timer : public Control {
public:
    Timer(Form& form, const Design& design);
    ~Timer() override;

    int interval() const { return m_interval; }
    void set_interval(int milliseconds); // error 380 outside 0..65535
    bool armed() const { return m_armed; }
    bool running() const { return m_running; }

    std::function<void()> on_timer;

    // Delivers one tick; false when it was not delivered (not armed, or the
    // handler still runs).
    bool tick();

    bool takes_focus() const override { return false; }

protected:
    void enabled_changed() override;
    void window_loaded() override;
    void window_unloading() override;

private:
    void rearm();

    int m_interval;
    bool m_armed = false;
    bool m_running = false;
};

}
