/*
 * Builds a small black notice window with one centred line of white text. Two helpers fill plain
 * design records; the constructor gives one to the Form base and the other to the label.
 */
#include "schema/frmVersionUpdate.h"

namespace schema {

namespace {

forms::FormDesign windowDesign()
{
    forms::FormDesign design;
    design.name = "frmVersionUpdate";
    design.width = 4680;
    design.height = 495;
    design.border_style = forms::vbFixedDialog;
    design.control_box = false;
    design.min_button = false;
    design.max_button = false;
    design.show_in_taskbar = false;
    design.back_color = forms::kBlack;
    design.start_up_position = 2; // centre of the screen
    return design;
}

forms::Design label1Design()
{
    forms::Design design;
    design.name = "Label1";
    design.left = 120;
    design.top = 120;
    design.width = 4455;
    design.height = 280;
    design.caption = "Upgrading system... Please wait.";
    design.fore_color = forms::kWhite;
    design.font = forms::Font { "Arial", 11.25f, true, true, false };
    design.back_style = 0; // transparent
    design.alignment = 2;  // centred
    return design;
}

}

// The base is built before the member, so the form's own design is in place when add is called for
// the label.
frmVersionUpdate::frmVersionUpdate()
    : Form(windowDesign())
    , Label1(add<forms::Label>(label1Design()))
{
}

}
