#include "platform/forms/BusyPainting.h"

#include "platform/forms/Driver.h"

#include <atomic>
#include <utility>
#include <thread>

namespace forms {

namespace {

// Often enough that a window uncovered meanwhile is drawn again before a
// person sees a hole in it, seldom enough to cost the work nothing.
constexpr double kPaintSeconds = 0.1;
constexpr unsigned kCallsPerClockRead = 16;

// Only the thread that keeps the windows painted touches more than
// `thread`: other threads (a database's progress hook on another
// connection) read it, and leave.
struct Painting {
    int scopes = 0;
    std::atomic<std::thread::id> thread; // the painting thread's while a scope lives
    bool inside = false;
    unsigned calls = 0;
    double next = 0;
    std::function<void()> renew;
};

Painting& painting()
{
    static Painting state;
    return state;
}

}

KeepWindowsPainted::KeepWindowsPainted(std::function<void()> renew)
    : KeepWindowsPainted()
{
    m_outer_renew = std::exchange(painting().renew, std::move(renew));
    m_renews = true;
}

KeepWindowsPainted::KeepWindowsPainted()
{
    Painting& p = painting();
    if (p.scopes++ == 0) {
        p.next = has_driver() ? driver().monotonic_seconds() + kPaintSeconds : 0;
        p.thread = std::this_thread::get_id();
    }
}

KeepWindowsPainted::~KeepWindowsPainted()
{
    Painting& p = painting();
    if (m_renews)
        p.renew = std::move(m_outer_renew);
    if (--p.scopes == 0)
        p.thread = std::thread::id();
}

void keep_windows_painted()
{
    Painting& p = painting();
    if (p.thread.load(std::memory_order_relaxed) != std::this_thread::get_id())
        return; // no scope lives, or another thread calls
    if (p.inside || ++p.calls % kCallsPerClockRead != 0 || !has_driver())
        return;
    const double now = driver().monotonic_seconds();
    if (now < p.next)
        return;
    p.next = now + kPaintSeconds;
    p.inside = true;
    try {
        if (p.renew)
            p.renew();
        driver().do_events_while_busy();
    } catch (...) {
        p.inside = false;
        throw;
    }
    p.inside = false;
}

}
