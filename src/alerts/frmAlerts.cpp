/*
 * Builds the two alert windows: sets the form properties, then loads the pictures of the title and
 * the buttons. The controls are members with initialisers in the header, so they exist before a
 * constructor body loads pictures into them.
 */
#include "alerts/frmAlerts.h"

#include "services/windows/WindowDesign.h"

namespace alerts {

// 4680 + 375 = 5055 twips outside leaves a client area of 4680, and the button row ends at 4560
// within it. With no control box, Command15 is the way to close, by click or by Esc.
frmAlerts::frmAlerts()
    : Form({ .name = "frmAlerts", .caption = "Alert Conditions", .width = 5295, .height = 4680 + alert_design::kFrameHeight,
          .border_style = forms::vbFixedDialog, .control_box = false,
          .min_button = false, .max_button = false, .show_in_taskbar = false,
          .back_color = alert_design::kGrey, .start_up_position = 1 })
{
    using services::window_design::load_design_picture;
    load_design_picture(Picture1, "alerts-title.png");
    load_design_picture(Picture2, "alerts-bell.png");
    load_design_picture(Command14, "alerts-new.png");
    load_design_picture(Command12, "alerts-edit.png");
    load_design_picture(Command13, "alerts-delete.png");
    load_design_picture(Command15, "alerts-close.png");
}

// 3840 + 375 = 4215 by the same rule; the buttons end at 3240 + 480 = 3720.
frmAlertNew::frmAlertNew()
    : Form({ .name = "frmAlertNew", .caption = "Alert Condition", .width = 4440, .height = 3840 + alert_design::kFrameHeight,
          .border_style = forms::vbFixedDialog, .control_box = false,
          .min_button = false, .max_button = false, .show_in_taskbar = false,
          .back_color = alert_design::kGrey, .start_up_position = 1 })
{
    using services::window_design::load_design_picture;
    load_design_picture(Picture1, "alerts-new-title.png");
    load_design_picture(Command16, "alerts-save.png");
    load_design_picture(Command15, "alerts-cancel.png");
}

}
