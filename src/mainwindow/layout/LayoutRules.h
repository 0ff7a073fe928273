#pragma once

// The assignment that every layout rule of the main window is made of; private
// to this folder.

#include "platform/forms/Control.h"

#include <initializer_list>

namespace mainwindow {

class frmMain;

namespace layout_rules {

enum class Prop { Left, Top, Width, Height };
using enum Prop;

// One assignment of the layout. Positions are single-precision twips, so a
// value computed in double precision (the split factors) is stored rounded
// to single. A refused value is skipped and the next assignment runs.
void set(forms::Control& control, Prop property, double value);
void set_each(std::initializer_list<forms::Control*> controls, Prop property, double value);

}

// The widths and horizontal places inside the eight section panels.
void layout_section_panels(frmMain& f);

}
