#pragma once

#include <initializer_list>

#include "platform/forms/Control.h"
#include "platform/vb/Error.h"

namespace mainwindow {

// Rights and modes switch whole sets of controls; a control that refuses the
// change is skipped and the rest still change.
inline void set_enabled(std::initializer_list<forms::Control*> controls, bool enabled)
{
    for (forms::Control* control : controls)
        vb::skip_on_error([&] { control->set_enabled(enabled); });
}

inline void set_visible(std::initializer_list<forms::Control*> controls, bool visible)
{
    for (forms::Control* control : controls)
        vb::skip_on_error([&] { control->set_visible(visible); });
}

}
