#pragma once

#include "services/windows/WindowDesign.h"

#include "platform/forms/Form.h"
#include "platform/forms/Label.h"

namespace services {

// The progress notice: a small window without a title bar that stands over
// the others while long work runs, saying what is being done (Label1) and
// how far it has come (Label2). WorkProgress shows, updates and unloads it.
class frmWorkProgress : public forms::Form {
public:
    frmWorkProgress();

    forms::Label& Label1 = add<forms::Label>({ .name = "Label1", .left = 120, .top = 120, .width = 4110,
        .height = 255, .caption = "Please wait.", .fore_color = window_design::kWhite,
        .font = window_design::arial(9.75f, true), .back_style = window_design::kTransparent, .alignment = 2 });
    forms::Label& Label2 = add<forms::Label>({ .name = "Label2", .left = 120, .top = 420, .width = 4110,
        .height = 255, .fore_color = window_design::kYellow, .font = window_design::arial(8.25f, true),
        .back_style = window_design::kTransparent, .alignment = 2 });
};

}
