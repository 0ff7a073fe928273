/*
 * Lays out the picker as one sorted list with a count, a check box and two buttons. The
 * initialisers run in declaration order during construction and set the starting state: a count of
 * 0, the maximise choice ticked, the run button as default and the close button as cancel.
 */
#pragma once

#include "reports/ReportWindowDesign.h"

#include "platform/forms/CheckBox.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/ListBox.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Shape.h"

namespace reports {

// The report picker: the reports the signed-in account may run, a run
// button and the per-user choice of a maximised output window.
class frmRepQuery : public forms::Form {
public:
    frmRepQuery();

    // From -120 the band runs to 7380 across and to 960 down, where picFade begins.
    forms::Shape& Shape1 = add<forms::Shape>(design::band(-120, -120, 7500, 1080));
    forms::PictureBox& Picture3 = add<forms::PictureBox>({ .name = "Picture3", .width = 1275, .height = 930,
        .border_style = design::kBorderNone });
    forms::PictureBox& Picture4 = add<forms::PictureBox>({ .name = "Picture4", .left = 5840, .top = 300,
        .width = 1200, .height = 480, .back_color = design::kNavy, .border_style = design::kBorderNone });
    forms::PictureBox& picFade = add<forms::PictureBox>({ .name = "picFade", .left = -120, .top = 960,
        .width = 7500, .height = 120, .border_style = design::kBorderNone });
    forms::Label& Label7 = add<forms::Label>({ .name = "Label7", .left = 120, .top = 1110, .width = 2000,
        .height = 210, .caption = "Available Reports:", .fore_color = design::kNavy,
        .font = design::arial(8.25f, true), .back_style = 0 });
    // Titles stand in sorted order, not in the order they were added, so a row's index says
    // nothing about its place in a query's result.
    forms::ListBox& List1 = add<forms::ListBox>({ .name = "List1", .left = 120, .top = 1350, .width = 6975,
        .height = 5730, .font = design::arial(8.25f), .sorted = true });
    forms::Label& Label2 = add<forms::Label>({ .name = "Label2", .left = 6360, .top = 7140, .width = 735,
        .height = 255, .caption = "0", .tool_tip = "Displays the number of available reports.",
        .back_color = design::kNavy, .fore_color = design::kWhite, .font = design::arial(8.25f, true),
        .border_style = design::kBorderSingle, .alignment = 2 });
    // Ticked at the start, so a user's stored choice has to be written over it after construction.
    forms::CheckBox& Check1 = add<forms::CheckBox>({ .name = "Check1", .left = 120, .top = 7170, .width = 3000,
        .height = 255, .caption = "Maximize output screen.", .back_color = design::kGrey,
        .font = design::arial(8.25f, true), .value = 1 });
    // design::button takes no default flag, so it is set on the design before add uses it.
    forms::CommandButton& Command4 = [this]() -> forms::CommandButton& {
        auto d = design::button("Command4", 120, 7590, "Click to run selected report.");
        d.default_button = true;
        return add<forms::CommandButton>(d);
    }();
    // 6515 + 580 = 7095, the right edge of the list (120 + 6975) and of the count (6360 + 735).
    forms::CommandButton& Command5 = [this]() -> forms::CommandButton& {
        auto d = design::button("Command5", 6515, 7590, "Click to close the reports screen.");
        d.cancel_button = true;
        return add<forms::CommandButton>(d);
    }();
};

}
