#pragma once

#include "platform/forms/Form.h"

#include <functional>
#include <memory>
#include <string_view>
#include <typeindex>
#include <vector>

namespace forms {

// The window registry: one instance per window class, loaded on first touch.
//
//   auto& admin = forms::instance<frmAdmin>();  // loads it (Load runs) when needed
//
// A subsystem connects its handlers to a window class once; the connection
// is applied to every instance before its Load runs, and at once to an
// instance already loaded:
//
//   forms::connect<frmMain>([](frmMain& f) { f.Command2.on_click = [] { ... }; });

namespace detail {
Form* loaded_instance(std::type_index type);
Form& adopt_instance(std::type_index type, std::unique_ptr<Form> form);
void add_connector(std::type_index type, std::function<void(Form&)> connector);
}

template<typename T>
T& instance()
{
    if (Form* form = detail::loaded_instance(typeid(T)))
        return static_cast<T&>(*form);
    return static_cast<T&>(detail::adopt_instance(typeid(T), std::make_unique<T>()));
}

template<typename T>
bool is_loaded()
{
    return detail::loaded_instance(typeid(T)) != nullptr;
}

template<typename T>
void connect(std::function<void(T&)> connector)
{
    detail::add_connector(typeid(T), [connector](Form& form) { connector(static_cast<T&>(form)); });
}

// The loaded windows, in load order (VB's Forms collection).
std::vector<Form*> loaded_forms();
// The window that is active (the last shown and not yet hidden).
Form* active_form();
// The window that becomes active once LEAVING is hidden or unloaded: the
// last shown before it that is still shown.
Form* active_form_after(const Form& leaving);

// The keystroke sender: types the text into the focused control of the
// active window as if it came from the keyboard, character by character;
// every key has run through the key pipeline when this returns.
void send_keys(std::string_view text);

// Unloaded windows are kept until no handler of theirs can be running any
// more; the program's event loop calls this between events, with the depth
// of the handlers still running (Driver::handler_depth). A reference to a
// window stays valid until then. A window loaded inside handlers that have
// all returned goes: only they can have held it. At depth 0 every unloaded
// window goes. (A window opened and closed again and again over another
// modal window would otherwise pile up until that one closes.) Answers how
// many went.
int release_unloaded(int depth = 0);

// Lets an unloaded window go now, with what the driver kept of it, rather
// than once the handlers around the caller have returned: for the code
// that showed it, when it knows that nothing holds the window any more. A
// window still loaded is left as it is. (A print run once per item would
// otherwise keep every preview it closed until the whole run returns.)
void release_closed(Form& form);

// For tests: unloads every window without running its events, drops them,
// and forgets the connections.
void reset_windows();

}
