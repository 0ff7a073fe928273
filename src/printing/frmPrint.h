/*
 * Declares a browser view between a tool strip above and a status band below, three stacked areas
 * whose edges meet without a gap. The strip's buttons are picture boxes placed inside it, so their
 * positions count from the strip's corner. Picture1 and Picture6 have to stay declared before the
 * controls that name them as container, since members are initialized in declaration order.
 */
#pragma once

#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/WebBrowser.h"
#include "services/windows/WindowDesign.h"

namespace printing {

// The print preview window: the page in a browser view under a tool strip
// with print, print-through-dialog and close, and the page's size below.
class frmPrint : public forms::Form {
public:
    frmPrint();

    // Starts where the strip ends, -45 + 735 = 690, and ends where the band below begins, 690 +
    // 4935 = 5625.
    forms::WebBrowser& wb = add<forms::WebBrowser>({ .name = "wb", .left = 0, .top = 690, .width = 6855,
        .height = 4935 });
    forms::PictureBox& Picture1 = add<forms::PictureBox>({ .name = "Picture1", .left = -270, .top = -45,
        .width = 8070, .height = 735, .back_color = services::window_design::kGrey,
        .border_style = services::window_design::kBorderNone });
    // The offsets 270 and 45 cancel the strip's own -270 and -45, so this picture sits at the
    // window's top left corner.
    forms::PictureBox& Picture5 = add<forms::PictureBox>({ .name = "Picture5", .container = &Picture1,
        .left = 270, .top = 45, .width = 2600, .height = 645, .border_style = services::window_design::kBorderNone });
    forms::PictureBox& Picture3 = add<forms::PictureBox>({ .name = "Picture3", .container = &Picture1,
        .left = 3015, .top = 135, .width = 480, .height = 480, .tool_tip = "Click to send contents to printer.",
        .border_style = services::window_design::kBorderNone });
    forms::PictureBox& Picture4 = add<forms::PictureBox>({ .name = "Picture4", .container = &Picture1,
        .left = 5310, .top = 135, .width = 480, .height = 480, .tool_tip = "Print via Printer dialog.",
        .border_style = services::window_design::kBorderNone });
    forms::PictureBox& Picture2 = add<forms::PictureBox>({ .name = "Picture2", .container = &Picture1,
        .left = 6030, .top = 135, .width = 480, .height = 480, .tool_tip = "Click to close print preview.",
        .border_style = services::window_design::kBorderNone });
    forms::PictureBox& Picture6 = add<forms::PictureBox>({ .name = "Picture6", .left = 0, .top = 5625,
        .width = 6900, .height = 420, .back_color = forms::rgb(192, 192, 192) });
    // The caption stands until a page size is put in its place.
    forms::Label& Label1 = add<forms::Label>({ .name = "Label1", .container = &Picture6, .left = 120, .top = 90,
        .width = 3000, .height = 195, .caption = "Size: UNDEFINED", .fore_color = services::window_design::kNavy,
        .font = services::window_design::arial(6.75f), .back_style = 0 });
};

}
