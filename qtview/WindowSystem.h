#pragma once

#include <memory>

class QWindow;

namespace qtview {

// What the window system says of a top-level window where Qt does not tell
// it, and what it is told where Qt does not tell it. The modal windows'
// keeper asks it; tests put one of their own in its place.
class WindowSystem {
public:
    virtual ~WindowSystem() = default;
    // Whether the window is mapped and may be seen.
    virtual bool exposed(const QWindow& window) const;
    // Whether the window manager holds the window: shown, minimised, shaded,
    // or left on a workspace that is not shown. A window it never mapped, or
    // withdrew, it does not hold; neither where the window system cannot tell.
    virtual bool held_by_window_manager(const QWindow& window) const;
    // Tells the window manager that the window, just shown, belongs above
    // OWNER, the window it blocks: it keeps it there whichever of the two is
    // raised. Qt tells it itself only for dialogs and tool windows, and takes
    // it back from other windows each time it shows them.
    virtual void keep_above(const QWindow& window, const QWindow& owner);
};

// The window system the program runs on: the window manager's own word on
// X11, Qt's alone elsewhere.
std::unique_ptr<WindowSystem> native_window_system();

}
