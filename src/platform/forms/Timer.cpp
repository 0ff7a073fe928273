/*
 * Arms the timer with the driver only while its form is loaded, it is enabled and its interval is
 * above 0; every change to one of these goes through rearm, which disarms before it decides again.
 */
#include "platform/forms/Timer.h"

#include "platform/forms/Driver.h"
#include "platform/forms/Form.h"
#include "platform/forms/Raise.h"

namespace forms {

Timer::Timer(Form& form, const Design& design)
    : Control(form, ControlKind::Timer, design)
    , m_interval(design.interval)
{
    if (m_interval < 0 || m_interval > 65535)
        fail::invalid_property_value();
}

Timer::~Timer()
{
    if (m_armed && has_driver())
        driver().disarm_timer(*this);
}

void Timer::set_interval(int milliseconds)
{
    if (milliseconds < 0 || milliseconds > 65535)
        fail::invalid_property_value();
    m_interval = milliseconds;
    rearm();
}

void Timer::enabled_changed() { rearm(); }
void Timer::window_loaded() { rearm(); }

void Timer::window_unloading()
{
    if (m_armed)
        driver().disarm_timer(*this);
    m_armed = false;
}

// Setting Interval or Enabled restarts the count, as the window system does.
void Timer::rearm()
{
    if (m_armed)
        driver().disarm_timer(*this);
    m_armed = form().loaded() && enabled() && m_interval > 0;
    if (m_armed)
        driver().arm_timer(*this);
}

bool Timer::tick()
{
    if (!m_armed || m_running)
        return false;
    // The flag turns away a tick that arrives while the handler runs, and Done clears it on every
    // way out, so a handler that throws does not leave the timer silent.
    m_running = true;
    struct Done {
        bool& running;
        ~Done() { running = false; }
    } done { m_running };
    if (on_timer)
        on_timer();
    return true;
}

}
