/*
 * Declares two dialogs whose controls are created by default member initialisers, in the order
 * they are declared, before the constructor body attaches the handlers. Positions and sizes are in
 * twips, 1440 to the inch. The variables window relies on its opener for its text and one picture,
 * while the fields window fills itself on load from ReportFieldEntries.
 */
#pragma once

#include <string>
#include <vector>

#include "reports/ReportWindowDesign.h"

#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/ListBox.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Shape.h"
#include "platform/forms/TextBox.h"

namespace reports {

// The report editor's two writing aids: the variables a report's SQL may
// hold, and the tables and fields it can query. Both only show text.

class frmRepVar : public forms::Form {
public:
    // The opener must set Text1 and Picture1 before showing the window, since neither the
    // constructor nor the load handler does.
    frmRepVar();

    forms::Shape& Shape1 = add<forms::Shape>(design::band(-600, -120, 7500, 1095));
    forms::PictureBox& Picture1 = add<forms::PictureBox>({ .name = "Picture1", .width = 1275, .height = 930,
        .border_style = design::kBorderNone });
    forms::PictureBox& Picture4 = add<forms::PictureBox>({ .name = "Picture4", .left = 3900, .top = 330,
        .width = 2000, .height = 480, .back_color = design::kNavy, .border_style = design::kBorderNone });
    // Wider than the window on purpose of coverage: from -480 it reaches 7020, past the window's
    // width of 6135, so no gap shows at either side.
    forms::PictureBox& picFade = add<forms::PictureBox>({ .name = "picFade", .left = -480, .top = 960,
        .width = 7500, .height = 120, .border_style = design::kBorderNone });
    forms::Label& Label7 = add<forms::Label>({ .name = "Label7", .left = 120, .top = 1200, .width = 2400,
        .height = 210, .caption = "Report Variables:", .fore_color = design::kNavy,
        .font = design::arial(8.25f, true), .back_style = 0 });
    // Locked, so the user can scroll and select the text but not edit it.
    forms::TextBox& Text1 = add<forms::TextBox>({ .name = "Text1", .left = 120, .top = 1440, .width = 5805,
        .height = 3900, .locked = true, .font = forms::Font { .name = "Courier New", .size = 9 },
        .multi_line = true, .scroll_bars = 2 });
    // The count is fixed text, not computed. It matches the seven lines of ReportVariablesText and
    // must be changed by hand when a variable is added or removed there.
    forms::Label& Label12 = add<forms::Label>({ .name = "Label12", .left = 120, .top = 5460, .width = 735,
        .height = 255, .caption = "7", .tool_tip = "Displays the number of available report variables.",
        .back_color = design::kNavy, .fore_color = design::kWhite, .font = design::arial(8.25f, true),
        .border_style = design::kBorderSingle, .alignment = 2 });
    // The lambda lets the cancel flag be set on the design before add creates the button from it.
    forms::CommandButton& Command5 = [this]() -> forms::CommandButton& {
        auto d = design::button("Command5", 5345, 5280, "Click to close the variables screen.");
        d.cancel_button = true;
        return add<forms::CommandButton>(d);
    }();
};

class frmSchema : public forms::Form {
public:
    // Needs nothing from its opener: the load handler sets the pictures and fills the list.
    frmSchema();

    forms::Shape& Shape1 = add<forms::Shape>(design::band(-600, -120, 8700, 1095));
    forms::PictureBox& Picture3 = add<forms::PictureBox>({ .name = "Picture3", .width = 1275, .height = 930,
        .border_style = design::kBorderNone });
    forms::PictureBox& Picture4 = add<forms::PictureBox>({ .name = "Picture4", .left = 5100, .top = 330,
        .width = 2000, .height = 480, .back_color = design::kNavy, .border_style = design::kBorderNone });
    forms::PictureBox& Picture5 = add<forms::PictureBox>({ .name = "Picture5", .left = -480, .top = 960,
        .width = 8700, .height = 120, .border_style = design::kBorderNone });
    forms::Label& Label2 = add<forms::Label>({ .name = "Label2", .left = 120, .top = 1200, .width = 2800,
        .height = 210, .caption = "Active Database Fields:", .fore_color = design::kNavy,
        .font = design::arial(8.25f, true), .back_style = 0 });
    // Must stay declared before List1, which takes this member's address as its container; members
    // are initialised in declaration order.
    forms::PictureBox& Picture1 = add<forms::PictureBox>({ .name = "Picture1", .left = 120, .top = 1440,
        .width = 7020, .height = 4110, .border_style = design::kBorderSingle });
    // Its position is relative to Picture1: 60 + 6870 = 6930 keeps it inside the container's width
    // of 7020, and 60 + 3960 = 4020 inside its height of 4110.
    forms::ListBox& List1 = add<forms::ListBox>({ .name = "List1", .container = &Picture1, .left = 60,
        .top = 60, .width = 6870, .height = 3960, .tool_tip = "Fields available within active database.",
        .font = design::arial(8.25f) });
    // The cancel button of a window without a control box, so Esc closes it as a click does.
    forms::CommandButton& Command2 = [this]() -> forms::CommandButton& {
        auto d = design::button("Command2", 6560, 5700, "Close the report fields menu.");
        d.cancel_button = true;
        return add<forms::CommandButton>(d);
    }();
};

// The 81 entries of the field list; the tabs of three entries depend on
// the screen's twips per pixel.
std::vector<std::string> ReportFieldEntries(int twipsPerPixel);

}
