#pragma once

#include <Qt>

class QWidget;

namespace qtview {

// What a title bar offers beyond closing.
struct OfferedStates {
    bool minimise = false;
    bool maximise = false;
};

// The states among STATES that a window offering OFFERED does not take.
// Some window managers minimise, maximise or show full screen any window
// whatever its title bar offers (openbox offers minimise on every dialog,
// maximise on every window it may resize, full screen on all). Full screen
// goes with maximise: a window that offers no maximise keeps its title bar.
Qt::WindowStates states_not_offered(Qt::WindowStates states, OfferedStates offered);

// What a window's own flags offer: a box or dialog names its buttons there.
OfferedStates offered_by(Qt::WindowFlags flags);

// The window's states, the window system's own word first: a size may come
// before the state it goes with.
Qt::WindowStates window_system_states(const QWidget& window);

// Out of the minimised state and in front, with the keyboard focus: a
// window the person must answer before anything else.
void bring_to_front(QWidget& window);

}
