#pragma once

namespace forms {
class Control;
}

namespace qtview {

class ControlView;
class FormWindow;

// The view of a control, or nullptr for a kind that is never drawn (timer,
// image list, data control, common dialog) or drawn by the window (menus).
ControlView* make_view(FormWindow& window, forms::Control& control);

}
