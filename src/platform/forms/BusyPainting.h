#pragma once

#include <functional>

namespace forms {

// Long work on the program's one thread, such as the start-up on a site of
// a million items, keeps the windows it shows painted: while an object of
// this class lives, keep_windows_painted, which the work's loops call at
// each row or entry, lets the windows repaint and follow the window system
// a few times a second. The user's clicks, keys and close requests are
// dropped meanwhile (DoEventsWhileBusy), so that nothing starts and no
// window goes before the work is done.
//
// Work that shows a notice of its own (services::WorkProgress) gives what
// renews it: it runs each time the windows repaint, so that the notice
// comes and stays up however the work's time is spent.
class KeepWindowsPainted {
public:
    KeepWindowsPainted();
    explicit KeepWindowsPainted(std::function<void()> renew);
    ~KeepWindowsPainted();
    KeepWindowsPainted(const KeepWindowsPainted&) = delete;
    KeepWindowsPainted& operator=(const KeepWindowsPainted&) = delete;

private:
    std::function<void()> m_outer_renew;
    bool m_renews = false;
};

// Cheap enough to call for each of a million entries: the clock is read
// only every so many calls. Does nothing outside a KeepWindowsPainted, on
// another thread, or inside the events it runs itself.
void keep_windows_painted();

}
