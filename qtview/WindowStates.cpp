/*
 * Works out which window states a title bar does not offer, reads the states a window is in and
 * brings a window to the front.
 */
#include "qtview/WindowStates.h"

#include <QWidget>
#include <QWindow>

namespace qtview {

Qt::WindowStates states_not_offered(Qt::WindowStates states, OfferedStates offered)
{
    Qt::WindowStates refused;
    if (states.testFlag(Qt::WindowMinimized) && !offered.minimise)
        refused |= Qt::WindowMinimized;
    if (!offered.maximise)
        refused |= states & (Qt::WindowMaximized | Qt::WindowFullScreen);
    return refused;
}

OfferedStates offered_by(Qt::WindowFlags flags)
{
    return { flags.testFlag(Qt::WindowMinimizeButtonHint), flags.testFlag(Qt::WindowMaximizeButtonHint) };
}

Qt::WindowStates window_system_states(const QWidget& window)
{
    Qt::WindowStates states = window.windowState();
    // The handle is null until the native window exists; until then the widget's state alone
    // counts.
    if (const QWindow* handle = window.windowHandle())
        states |= handle->windowStates();
    return states;
}

void bring_to_front(QWidget& window)
{
    // Clearing this one flag leaves the others, so a maximised window comes back maximised.
    if (window.isMinimized())
        window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.raise();
    window.activateWindow();
}

}
