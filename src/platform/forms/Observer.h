#pragma once

#include "platform/forms/Types.h"

namespace forms {

// Watches one window's model as it changes, so that a renderer can mirror
// each change when it happens. Every function has an empty default; an
// observer overrides what it mirrors. Observers are told after the change.
class Observer {
public:
    virtual ~Observer() = default;

    virtual void property_changed(Control&, Property) { }
    virtual void form_changed(Form&, Property) { }
    // A control array member loaded or unloaded at run time.
    virtual void control_added(Control&) { }
    virtual void control_removed(Control&) { }
    virtual void focus_changed(Form&, Control* /*now_active*/) { }
};

}
