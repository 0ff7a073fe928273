#include "alerts/frmAlerts.h"

namespace alerts {

frmAlerts::frmAlerts()
    : Form({ .name = "frmAlerts", .caption = "Alert Conditions", .width = 5295, .height = 4680 + alert_design::kFrameHeight,
          .border_style = forms::vbFixedDialog, .control_box = false, .show_in_taskbar = false,
          .back_color = alert_design::kGrey, .start_up_position = 1 })
{
}

frmAlertNew::frmAlertNew()
    : Form({ .name = "frmAlertNew", .caption = "Alert Condition", .width = 4440, .height = 3840 + alert_design::kFrameHeight,
          .border_style = forms::vbFixedDialog, .control_box = false, .show_in_taskbar = false,
          .back_color = alert_design::kGrey, .start_up_position = 1 })
{
}

}
