#include "qtview/WindowSystem.h"

#include <QGuiApplication>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace qtview {

bool WindowSystem::exposed(const QWindow& window) const
{
    return window.isExposed();
}

bool WindowSystem::held_by_window_manager(const QWindow&) const
{
    return false;
}

void WindowSystem::keep_above(const QWindow&, const QWindow&) { }

#if QT_CONFIG(xcb)
namespace {

template<typename T>
using XcbReply = std::unique_ptr<T, decltype(&std::free)>;

// The window manager sets WM_STATE on every window it manages: normal or
// iconic, and iconic also for a window on a workspace that is not shown. It
// sets it to withdrawn, or takes it away, when it gives a window up; a
// window it never mapped has none.
constexpr std::uint32_t kWithdrawnState = 0;

class X11WindowSystem : public WindowSystem {
public:
    explicit X11WindowSystem(xcb_connection_t* connection)
        : m_connection(connection)
        , m_wm_state(atom("WM_STATE"))
    {
    }

    bool held_by_window_manager(const QWindow& window) const override
    {
        if (m_wm_state == xcb_atom_t { XCB_ATOM_NONE })
            return false;
        const auto id = static_cast<xcb_window_t>(window.winId());
        const xcb_get_property_cookie_t cookie = xcb_get_property(m_connection, 0, id, m_wm_state, m_wm_state, 0, 1);
        XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(m_connection, cookie, nullptr), &std::free);
        if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
            return false;
        std::uint32_t state = 0;
        std::memcpy(&state, xcb_get_property_value(reply.get()), sizeof state);
        return state != kWithdrawnState;
    }

    void keep_above(const QWindow& window, const QWindow& owner) override
    {
        const auto id = static_cast<xcb_window_t>(window.winId());
        const auto owner_id = static_cast<xcb_window_t>(owner.winId());
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW,
            32, 1, &owner_id);
        xcb_flush(m_connection);
    }

private:
    xcb_atom_t atom(const char* name) const
    {
        const xcb_intern_atom_cookie_t cookie
            = xcb_intern_atom(m_connection, 1, static_cast<std::uint16_t>(std::strlen(name)), name);
        XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(m_connection, cookie, nullptr), &std::free);
        return reply ? reply->atom : xcb_atom_t { XCB_ATOM_NONE };
    }

    xcb_connection_t* m_connection;
    xcb_atom_t m_wm_state;
};

}
#endif

std::unique_ptr<WindowSystem> native_window_system()
{
#if QT_CONFIG(xcb)
    // Some platforms other than X11 answer for it too, without a connection.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 && x11->connection())
        return std::make_unique<X11WindowSystem>(x11->connection());
#endif
    return std::make_unique<WindowSystem>();
}

}
