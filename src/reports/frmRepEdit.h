/*
 * Lays out the editor in two halves under a dark band: the titles on the left, the SQL text and
 * access level on the right, and a row of buttons below. Member initialisers build the controls in
 * declaration order and fix the starting state: the count reads 0, the level is Regular and saving
 * is disabled.
 */
#pragma once

#include "reports/ReportWindowDesign.h"

#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/ListBox.h"
#include "platform/forms/OptionButton.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Shape.h"
#include "platform/forms/TextBox.h"

namespace reports {

// The report editor: every stored report, its SQL text and its minimum
// access level; new, delete, save, the two writing aids, the zoom and a
// test run of the saved report.
class frmRepEdit : public forms::Form {
public:
    frmRepEdit();

    // Starts left of and above the window so that its edges there stay out of sight; 15000 from
    // -600 reaches 14400, past the text box, which ends at 13190.
    forms::Shape& Shape1 = add<forms::Shape>(design::band(-600, -120, 15000, 1095));
    forms::PictureBox& Picture1 = add<forms::PictureBox>({ .name = "Picture1", .width = 1275, .height = 930,
        .border_style = design::kBorderNone });
    forms::PictureBox& Picture4 = add<forms::PictureBox>({ .name = "Picture4", .left = 11000, .top = 330,
        .width = 2000, .height = 480, .back_color = design::kNavy, .border_style = design::kBorderNone });
    forms::PictureBox& picFade = add<forms::PictureBox>({ .name = "picFade", .left = -720, .top = 960,
        .width = 15000, .height = 120, .border_style = design::kBorderNone });
    forms::Label& Label1 = add<forms::Label>({ .name = "Label1", .left = 120, .top = 1095, .width = 2000,
        .height = 210, .caption = "Available Reports:", .fore_color = design::kNavy,
        .font = design::arial(8.25f, true), .back_style = 0 });
    // Sorted, so a new title lands at its place in the order, and an index taken before an
    // insertion may then name another report.
    forms::ListBox& List1 = add<forms::ListBox>({ .name = "List1", .left = 120, .top = 1340, .width = 6975,
        .height = 6150, .tool_tip = "Report listing.", .font = design::arial(8.25f), .sorted = true });
    // The count is a plain caption, not tied to the list, so code that adds or removes titles has
    // to update it as well.
    forms::Label& Label4 = add<forms::Label>({ .name = "Label4", .left = 6380, .top = 7560, .width = 735,
        .height = 255, .caption = "0", .tool_tip = "Displays the number of reports.",
        .back_color = design::kNavy, .fore_color = design::kWhite, .font = design::arial(8.25f, true),
        .border_style = design::kBorderSingle, .alignment = 2 });
    forms::Label& Label2 = add<forms::Label>({ .name = "Label2", .left = 7200, .top = 1095, .width = 2000,
        .height = 210, .caption = "SQL Command:", .fore_color = design::kNavy,
        .font = design::arial(8.25f, true), .back_style = 0 });
    // Fixed-width type keeps hand-aligned SQL in line. No max_length is set here, unlike the title
    // box in frmInputBox with its 80 characters.
    forms::TextBox& Text1 = add<forms::TextBox>({ .name = "Text1", .left = 7200, .top = 1340, .width = 5990,
        .height = 5655, .font = forms::Font { .name = "Courier New", .size = 9 }, .multi_line = true,
        .scroll_bars = 2 });
    forms::Label& Label3 = add<forms::Label>({ .name = "Label3", .left = 7200, .top = 7020, .width = 2400,
        .height = 210, .caption = "Minimum Access Level:", .fore_color = design::kNavy,
        .font = design::arial(8.25f, true), .back_style = 0 });
    // The three options sit in one row with gaps of 100 and 80 twips, so a longer caption means
    // moving the next option.
    forms::OptionButton& Option1 = add<forms::OptionButton>({ .name = "Option1", .left = 7200, .top = 7250,
        .width = 1100, .height = 255, .caption = "Read-Only", .tool_tip = "All users can run report.",
        .back_color = design::kGrey, .font = design::arial(6.75f, true) });
    // Preselected through value, so a level is chosen before a report is loaded.
    forms::OptionButton& Option2 = add<forms::OptionButton>({ .name = "Option2", .left = 8400, .top = 7250,
        .width = 1000, .height = 255, .caption = "Regular",
        .tool_tip = "Regular and SysAdmin accounts can run report.", .back_color = design::kGrey,
        .font = design::arial(6.75f, true), .value = 1 });
    forms::OptionButton& Option3 = add<forms::OptionButton>({ .name = "Option3", .left = 9480, .top = 7250,
        .width = 2000, .height = 255, .caption = "System Administrator",
        .tool_tip = "Only SysAdmin's can run report.", .back_color = design::kGrey,
        .font = design::arial(6.75f, true) });
    // The left buttons stand 660 apart, 580 of width and a gap of 80: 120, 780, 1440, 2100, 2760.
    forms::CommandButton& Command14 = add<forms::CommandButton>(
        design::button("Command14", 120, 7630, "Click here to create a new report."));
    forms::CommandButton& Command13 = add<forms::CommandButton>(
        design::button("Command13", 780, 7630, "Click to delete the selected report."));
    // Disabled in the design itself, so the button cannot be clicked until code enables it.
    forms::CommandButton& Command17 = [this]() -> forms::CommandButton& {
        auto d = design::button("Command17", 1440, 7630, "Click to save report information.");
        d.enabled = false;
        return add<forms::CommandButton>(d);
    }();
    forms::CommandButton& Command1 = add<forms::CommandButton>(
        design::button("Command1", 2100, 7630, "View field mapping."));
    forms::CommandButton& Command2 = add<forms::CommandButton>(
        design::button("Command2", 2760, 7630, "View available SQL variables."));
    // Keeps the 660 step to Command5, whose right edge at 13180 stays just inside the text box's
    // 13190.
    forms::CommandButton& Command4 = add<forms::CommandButton>(
        design::button("Command4", 11940, 7630, "Click to run selected report."));
    forms::CommandButton& Command5 = [this]() -> forms::CommandButton& {
        auto d = design::button("Command5", 12600, 7630, "Click to close the report editor.");
        d.cancel_button = true;
        return add<forms::CommandButton>(d);
    }();
};

}
