#pragma once

// Reaching the controls of a window this folder only knows by its getter:
// the commands fill another subsystem's window by the names its design
// gives, as a late-bound form would. Private to this folder.

#include "platform/forms/Form.h"
#include "platform/vb/Error.h"

#include <string_view>

namespace mainwindow::detail {

// The named control as the kind the caller is about to use; error 438 when
// the window has no such control, as a call on a missing member raises.
template<typename T>
T& control_of(forms::Form& window, std::string_view name)
{
    auto* control = dynamic_cast<T*>(window.find(name));
    if (!control)
        vb::raise(438, "Object doesn't support this property or method");
    return *control;
}

// The main window's logo into the named logo box of a window.
void HandOverLogo(forms::Form& window, std::string_view box);

// The main window's decorative fade strip into the named box of a window.
void HandOverFade(forms::Form& window, std::string_view box);

// With the option that sizes windows to the main window on, a window opens
// 600 twips narrower and lower than the main window is; otherwise it keeps
// its designed size.
void SizeFromMainWindow(forms::Form& window);

}
