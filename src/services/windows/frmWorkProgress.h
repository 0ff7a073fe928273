#pragma once

#include "services/windows/WindowDesign.h"

#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"

namespace services {

// The progress notice: a small window without a title bar that stands over
// the others while long work runs, saying what is being done (Label1) and
// how far it has come (Label2). WorkProgress shows, updates and unloads it.
// Work the user may stop shows the Stop button (Esc presses it) below the
// labels, and the notice grows to hold it.
class frmWorkProgress : public forms::Form {
public:
    static constexpr forms::Twips kHeight = 900;
    static constexpr forms::Twips kHeightWithStop = 1395;

    frmWorkProgress();

    forms::Label& Label1 = add<forms::Label>({ .name = "Label1", .left = 120, .top = 120, .width = 4110,
        .height = 255, .caption = "Please wait.", .fore_color = window_design::kWhite,
        .font = window_design::arial(9.75f, true), .back_style = window_design::kTransparent, .alignment = 2 });
    forms::Label& Label2 = add<forms::Label>({ .name = "Label2", .left = 120, .top = 420, .width = 4110,
        .height = 255, .fore_color = window_design::kYellow, .font = window_design::arial(8.25f, true),
        .back_style = window_design::kTransparent, .alignment = 2 });
    forms::CommandButton& Command1 = add<forms::CommandButton>({ .name = "Command1", .left = 1680, .top = 825,
        .width = 1080, .height = 375, .caption = "&Stop", .tool_tip = "Stop this work.",
        .visible = false, .font = window_design::kCaption, .cancel_button = true });
};

}
