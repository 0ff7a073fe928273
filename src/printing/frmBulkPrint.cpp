#include "printing/frmBulkPrint.h"

#include "printing/BulkPrint.h"

namespace printing {

// The height holds the client area the design lays out, down to the buttons
// at the bottom, and the window frame on top of it.
frmBulkPrint::frmBulkPrint()
    : Form({ .name = "frmBulkPrint", .caption = "Bulk Print", .width = 8430, .height = 6960 + 420,
          .border_style = forms::vbFixedDialog, .control_box = false,
          .min_button = false, .max_button = false, .show_in_taskbar = false,
          .back_color = services::window_design::kGrey,
          .start_up_position = services::window_design::kCentreOwner })
{
    services::window_design::load_design_picture(Picture4, "bulkprint-Picture4.png");
    services::window_design::load_design_picture(Picture5, "bulkprint-Picture5.png");
    services::window_design::load_design_picture(Picture3, "bulkprint-Picture3.png");
    services::window_design::load_design_picture(Command10, "bulkprint-Command10.png");
    services::window_design::load_design_picture(Command4, "bulkprint-Command4.png");
    services::window_design::load_design_picture(Command3, "bulkprint-Command3.png");
    services::window_design::load_design_picture(Command1, "bulkprint-Command1.png");
    services::window_design::load_design_picture(Command5, "bulkprint-Command5.png");
}

}
