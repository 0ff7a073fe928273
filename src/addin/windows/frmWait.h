#pragma once

#include "services/windows/WindowDesign.h"

#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"

namespace addin {

// The wait window: stands on the screen, without a title bar, while the
// add-in starts up. Its only handler is its load step.
class frmWait : public forms::Form {
public:
    frmWait();

    forms::PictureBox& Picture2 = add<forms::PictureBox>({ .name = "Picture2", .left = 10, .top = 10,
        .width = 4335, .height = 495, .border_style = services::window_design::kBorderNone });
    forms::Label& Label1 = add<forms::Label>({ .name = "Label1", .container = &Picture2, .left = 600, .top = 40,
        .width = 3675, .height = 255, .caption = "Keldor loading...", .fore_color = services::window_design::kWhite,
        .font = services::window_design::arial(9.75f, true), .back_style = 0 });
    forms::Label& Label2 = add<forms::Label>({ .name = "Label2", .container = &Picture2, .left = 600, .top = 240,
        .width = 3675, .height = 255, .caption = "Please wait.", .fore_color = services::window_design::kYellow,
        .font = services::window_design::arial(8.25f, true), .back_style = 0 });
};

// The load step: at large fonts the window is made smaller and the two
// lines move up.
void LoadWaitWindow(frmWait& f);

}
