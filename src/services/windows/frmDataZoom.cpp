/*
 * Builds the zoom window from a fixed design, puts pictures on its three buttons and has
 * ConnectDataZoom connect it.
 */
#include "services/windows/frmDataZoom.h"

#include "services/windows/DataZoom.h"

namespace services {

namespace {

// Client area 8625 x 6120 inside a fixed single frame.
forms::FormDesign zoom_design()
{
    return { .name = "frmDataZoom", .caption = "Data Zoom", .width = 8715, .height = 6555,
        .border_style = forms::vbFixedSingle, .min_button = false, .max_button = true,
        .back_color = window_design::kGrey,
        .start_up_position = window_design::kCentreOwner };
}

}

frmDataZoom::frmDataZoom()
    : Form(zoom_design())
{
    // The buttons already exist here: the header's member initialisers add them before this body
    // runs.
    window_design::load_design_picture(Command17, "zoom-Command17.png");
    window_design::load_design_picture(Command1, "zoom-Command1.png");
    window_design::load_design_picture(cmdCancel, "zoom-cmdCancel.png");
    ConnectDataZoom(*this);
}

}
