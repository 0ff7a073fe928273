/*
 * Builds two fixed-size dialogs centred on their owner and wires the click of each one's Command5
 * to unload the window. An error raised by the unload is skipped, so it does not reach the event's
 * caller.
 */
#include "reports/PendingReportAids.h"

#include "platform/vb/Error.h"

namespace reports {

frmRepVar::frmRepVar()
    : Form({ .name = "frmRepVar", .caption = "Report Variables", .width = 5400, .height = 4600,
          .border_style = forms::vbFixedDialog, .back_color = design::kWindowGrey,
          .start_up_position = design::kCentreOwner })
{
    Command5.on_click = [this] { vb::skip_on_error([this] { unload(); }); };
}

frmSchema::frmSchema()
    : Form({ .name = "frmSchema", .caption = "Report Fields", .width = 5400, .height = 4600,
          .border_style = forms::vbFixedDialog, .back_color = design::kWindowGrey,
          .start_up_position = design::kCentreOwner })
{
    Command5.on_click = [this] { vb::skip_on_error([this] { unload(); }); };
}

}
