/*
 * Writes a position or size to one control, or the same value to several in turn.
 */
#include "mainwindow/layout/LayoutRules.h"

#include "platform/vb/Error.h"

namespace mainwindow::layout_rules {

void set(forms::Control& control, Prop property, double value)
{
    auto twips = static_cast<forms::Twips>(value);
    // The guard sits inside set, so in set_each one refusal does not stop the remaining controls.
    vb::skip_on_error([&] {
        switch (property) {
        case Left: control.set_left(twips); break;
        case Top: control.set_top(twips); break;
        case Width: control.set_width(twips); break;
        case Height: control.set_height(twips); break;
        }
    });
}

void set_each(std::initializer_list<forms::Control*> controls, Prop property, double value)
{
    for (forms::Control* control : controls)
        set(*control, property, value);
}

}
