/*
 * Sets up the print preview window: the design goes to the base form, then the pictures are loaded
 * and the window is connected.
 */
#include "printing/frmPrint.h"

#include "printing/PrintPreview.h"

namespace printing {

namespace {

forms::FormDesign print_design()
{
    return { .name = "frmPrint", .caption = "Print (Print Preview)", .width = 6870, .height = 6000,
        .key_preview = true, .control_box = false, .back_color = services::window_design::kWhite };
}

}

frmPrint::frmPrint()
    : Form(print_design())
{
    services::window_design::load_design_picture(Picture3, "print-Picture3.png");
    services::window_design::load_design_picture(Picture4, "print-Picture4.png");
    services::window_design::load_design_picture(Picture2, "print-Picture2.png");
    services::window_design::load_design_picture(Picture5, "print-Picture5.png");
    // Runs last, when the controls exist and their pictures have been loaded.
    ConnectPrintWindow(*this);
}

}
