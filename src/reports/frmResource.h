/*
 * Lays out a chart with a line of text for the selected bar, a check box for the jump and two
 * buttons. The initialisers run in declaration order while the form is constructed and leave the
 * window with no selection reported and the transfer button disabled.
 */
#pragma once

#include "reports/ReportWindowDesign.h"

#include "platform/forms/Chart.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Shape.h"

namespace reports {

// The category breakdown: a bar per category of the most items; a bar's
// selection reports its count or jumps the main window to the category.
class frmResource : public forms::Form {
public:
    frmResource();

    forms::Shape& Shape1 = add<forms::Shape>(design::band(-120, -120, 11250, 1095));
    forms::PictureBox& Picture1 = add<forms::PictureBox>({ .name = "Picture1", .width = 1275, .height = 930,
        .border_style = design::kBorderNone });
    // Navy, the colour fill_band gives a band, so the title box merges with it.
    forms::PictureBox& Picture3 = add<forms::PictureBox>({ .name = "Picture3", .left = 7300, .top = 330,
        .width = 2900, .height = 480, .back_color = design::kNavy, .border_style = design::kBorderNone });
    forms::PictureBox& picFade = add<forms::PictureBox>({ .name = "picFade", .left = -120, .top = 960,
        .width = 11300, .height = 120, .border_style = design::kBorderNone });
    forms::Chart& m1 = add<forms::Chart>({ .name = "m1", .left = 120, .top = 1200, .width = 10590,
        .height = 5645, .tool_tip = "Category breakdown graph." });
    // The & makes J the access key, so Alt+J reaches the box; the sign itself is not displayed.
    forms::CheckBox& Check1 = add<forms::CheckBox>({ .name = "Check1", .left = 120, .top = 6755, .width = 5000,
        .height = 255, .caption = "&Jump to category when category is selected.",
        .tool_tip = "Enable to jump to selected category.", .back_color = design::kGrey,
        .font = design::arial(8.25f) });
    // Ends at 120 + 7000 = 7120, which leaves a long category name room without reaching Command2
    // at 9495.
    forms::Label& Label1 = add<forms::Label>({ .name = "Label1", .left = 120, .top = 7155, .width = 7000,
        .height = 255, .caption = "No data point selected.", .tool_tip = "Series information.",
        .fore_color = design::kNavy, .font = design::arial(8.25f, true), .back_style = 0 });
    // Enabling has to happen after construction, since the design disables the button each time a
    // form is built.
    forms::CommandButton& Command2 = [this]() -> forms::CommandButton& {
        auto d = design::button("Command2", 9495, 6855, "Click to perform a category transfer.");
        d.enabled = false; // the opener's rights decide
        return add<forms::CommandButton>(d);
    }();
    // One step of 660 right of Command2: 580 of width and a gap of 80.
    forms::CommandButton& Command5 = [this]() -> forms::CommandButton& {
        auto d = design::button("Command5", 10155, 6855, "Click to close the category breakdown screen.");
        d.cancel_button = true;
        return add<forms::CommandButton>(d);
    }();
};

}
