/*
 * Describes the administration window as data and builds it while the form object is being
 * constructed. The base form takes the window's own design first. Then each reference member calls
 * add with a Design and binds to the control that comes back, in declaration order, and the
 * constructor body connects the commands last, once the controls exist. The admin_design helpers
 * fill in what controls of one kind share, so a declaration gives little more than a place and its
 * texts. The name strings matter at run time as well, since option_box finds a box by its string
 * and not by its member.
 */
#pragma once

#include "platform/forms/CheckBox.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/CommonDialog.h"
#include "platform/forms/Form.h"
#include "platform/forms/Frame.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Shape.h"
#include "platform/forms/TextBox.h"

#include <string>
#include <string_view>

namespace settings {

namespace admin_design {

using forms::Color;
using forms::Control;
using forms::Design;
using forms::Font;
using forms::Twips;

// The form itself uses this grey for its background too, so the frames and option boxes blend into
// the window; a separate value for one of them would show up as a patch.
constexpr Color kGrey = forms::rgb(224, 224, 224);
constexpr Color kWhite = forms::rgb(255, 255, 255);
constexpr Color kNavy = forms::rgb(0, 0, 128);

// Declared inline so that the source files including this header share one object for each font
// instead of each having a copy.
inline const Font kFont { "Arial", 8.25f };
inline const Font kFrameFont { "Arial", 8.25f, true };

// One of the nineteen option boxes of the parameters frame.
inline Design optionBox(std::string name, Control* frame, Twips top, std::string caption, std::string tip)
{
    // Neighbouring boxes sit 240 twips apart but are 255 high, so they overlap by 15: the first
    // ends at 240 + 255 = 495 and the second starts at 480. The width ends at 120 + 6500 = 6620,
    // inside the 6850 of the frame. Here and in the other designs the fields must be named in the
    // order in which Design declares them, or the initializer does not compile; fields left out
    // keep their defaults.
    return { .name = std::move(name), .container = frame, .left = 120, .top = top, .width = 6500,
        .height = 255, .caption = std::move(caption), .tool_tip = std::move(tip), .back_color = kGrey,
        .font = kFont };
}

// One of the fourteen buttons of the functions frame: column 0 or 1, row 0 to 6.
inline Design functionButton(std::string name, Control* frame, int column, int row, std::string caption,
    std::string tip)
{
    // A column other than 0 lands at 2750, 130 twips after the first column ends (120 + 2500 =
    // 2620). Rows step by 480 for a height of 375, which leaves 105 between them; row 6 starts at
    // 360 + 2880 = 3240 and ends at 3615. The cast is required because braces refuse to narrow a
    // run-time int to the floating-point Twips.
    return { .name = std::move(name), .container = frame, .left = column == 0 ? 120.0f : 2750.0f,
        .top = static_cast<Twips>(360 + 480 * row), .width = 2500, .height = 375,
        .caption = std::move(caption), .tool_tip = std::move(tip), .back_color = kWhite, .font = kFont };
}

// A function button whose caption needs more than the column's width:
// EXTRA twips wider, reaching as far to the left as to the right, so its
// caption keeps clear of its edges at either scale.
inline Design widened(Design button, Twips extra)
{
    // The button was passed by value, so this changes a copy. Half of the extra moves the left
    // edge and the whole of it goes on the width, which keeps the centre still: 2750 and 2500 with
    // 100 extra become 2700 and 2600, centred on 4000 both times.
    button.left -= extra / 2;
    button.width += extra;
    return button;
}

// Sets no container, so left and top count from the window, while the controls inside a frame
// count from that frame.
inline Design frame(std::string name, Twips left, Twips top, Twips width, Twips height, std::string caption)
{
    return { .name = std::move(name), .left = left, .top = top, .width = width, .height = height,
        .caption = std::move(caption), .back_color = kGrey, .fore_color = kNavy, .font = kFrameFont };
}

}

// The administration window: the nineteen system options, the two database
// folders, the repair and the launchers of the administration tools. The
// options load fills it and the save reads it back; see AdminWindow.h for
// its commands.
class frmAdmin : public forms::Form {
public:
    frmAdmin();

    // The option box of that name ("Check1" .. "Check19").
    forms::CheckBox& option_box(std::string_view name);

    // ---- Header band ------------------------------------------------------
    forms::Shape& Shape1 = add<forms::Shape>({ .name = "Shape1", .left = -240, .top = -120, .width = 14000,
        .height = 1095, .back_color = admin_design::kWhite, .fore_color = admin_design::kWhite,
        .border_style = 0, .back_style = 1 });
    forms::PictureBox& Picture1 = add<forms::PictureBox>({ .name = "Picture1", .width = 1275, .height = 930,
        .border_style = 0, .auto_size = true });
    // Ends at 10050 + 2535 = 12585, only 45 twips short of the window's width of 12630.
    forms::PictureBox& Picture2 = add<forms::PictureBox>({ .name = "Picture2", .left = 10050, .top = 330,
        .width = 2535, .height = 285, .border_style = 0, .auto_size = true });
    // Runs from -960 to 13040, past both sides of the window, so neither end of the strip shows.
    // Its top overlaps the white band by 15 twips, as that band ends at -120 + 1095 = 975, and its
    // bottom at 1140 reaches 60 twips into the area of the two frames that start at 1080.
    forms::PictureBox& picFade = add<forms::PictureBox>({ .name = "picFade", .left = -960, .top = 960,
        .width = 14000, .height = 180, .border_style = 0 });

    // ---- System parameters ------------------------------------------------
    forms::Frame& Frame2 = add<forms::Frame>(admin_design::frame("Frame2", 120, 1080, 6850, 5415,
        " System Parameters "));
    // Frame2 has to stay declared above its boxes: members are initialized in declaration order,
    // and taking its address earlier would use a reference that is not bound yet.
    forms::CheckBox& Check1 = add<forms::CheckBox>(admin_design::optionBox("Check1", &Frame2, 240,
        "Close system to all non-administrator accounts.", "Enable/Disable system closure for non-administrators."));
    forms::CheckBox& Check2 = add<forms::CheckBox>(admin_design::optionBox("Check2", &Frame2, 480,
        "Allow regular accounts to add / delete lookup values.", "Enable/Disable lookup control."));
    // The number in a name says nothing about the row: Check9 is third and Check3 is tenth. Move a
    // box by changing its top, not its name, because the name is what option_box looks up.
    forms::CheckBox& Check9 = add<forms::CheckBox>(admin_design::optionBox("Check9", &Frame2, 720,
        "Display last update date to non-administrator accounts.", "Enable/Disable last update date display."));
    forms::CheckBox& Check4 = add<forms::CheckBox>(admin_design::optionBox("Check4", &Frame2, 960,
        "Regular accounts may add / copy / rename an item.", "Enable/Disable add/copy/rename control."));
    forms::CheckBox& Check5 = add<forms::CheckBox>(admin_design::optionBox("Check5", &Frame2, 1200,
        "Regular accounts may edit an existing item.", "Enable/Disable editing control."));
    forms::CheckBox& Check17 = add<forms::CheckBox>(admin_design::optionBox("Check17", &Frame2, 1440,
        "Allow regular accounts to save / update templates.", "Enable/Disable template control."));
    forms::CheckBox& Check6 = add<forms::CheckBox>(admin_design::optionBox("Check6", &Frame2, 1680,
        "Regular accounts may delete items.", "Enable/Disable deletion control."));
    forms::CheckBox& Check7 = add<forms::CheckBox>(admin_design::optionBox("Check7", &Frame2, 1920,
        "Allow read-only accounts to print items.", "Enable/Disable printing control."));
    forms::CheckBox& Check10 = add<forms::CheckBox>(admin_design::optionBox("Check10", &Frame2, 2160,
        "Allow non-administrators to utilize e-Mail / web links.", "Enable/Disable web control."));
    forms::CheckBox& Check3 = add<forms::CheckBox>(admin_design::optionBox("Check3", &Frame2, 2400,
        "Allow non-administrator accounts to view financial information.", "Enable/Disable financial control."));
    forms::CheckBox& Check11 = add<forms::CheckBox>(admin_design::optionBox("Check11", &Frame2, 2640,
        "Maximize to full-screen on startup.", "Enable/Disable full-screen on startup."));
    forms::CheckBox& Check12 = add<forms::CheckBox>(admin_design::optionBox("Check12", &Frame2, 2880,
        "Bypass print preview screen when printing.", "Enable/Disable print preview control."));
    forms::CheckBox& Check13 = add<forms::CheckBox>(admin_design::optionBox("Check13", &Frame2, 3120,
        "Allow non-administrator accounts to utilize links menu.", "Enable/Disable links control."));
    forms::CheckBox& Check14 = add<forms::CheckBox>(admin_design::optionBox("Check14", &Frame2, 3360,
        "Allow non-administrator accounts to view category breakdown.",
        "Enable/Disable category breakdown control."));
    forms::CheckBox& Check15 = add<forms::CheckBox>(admin_design::optionBox("Check15", &Frame2, 3600,
        "Allow regular accounts to perform category transfers.", "Enable/Disable category transfer control."));
    forms::CheckBox& Check16 = add<forms::CheckBox>(admin_design::optionBox("Check16", &Frame2, 3840,
        "Allow non-administrator accounts to access reports.", "Enable/Disable reporting control."));
    forms::CheckBox& Check8 = add<forms::CheckBox>(admin_design::optionBox("Check8", &Frame2, 4080,
        "Bypass missing image errors.", "Enable/Disable missing image error bypass."));
    forms::CheckBox& Check18 = add<forms::CheckBox>(admin_design::optionBox("Check18", &Frame2, 4320,
        "Bypass confirmation messages.", "Bypass confirmation messages."));
    // The last row ends at 4560 + 255 = 4815 in a frame 5415 high, so two more rows would fit at
    // the same step, at 4800 and 5040.
    forms::CheckBox& Check19 = add<forms::CheckBox>(admin_design::optionBox("Check19", &Frame2, 4560,
        "Enable Auto-Size to expand sizeable forms.", "Enables/disables automatic expansion of sizeable forms."));

    // ---- Administrative functions -------------------------------------------
    forms::Frame& Frame3 = add<forms::Frame>(admin_design::frame("Frame3", 7080, 1080, 5400, 5415,
        " Administrative Functions "));
    // The two numbers are the column and then the row, so 0, 0 is the top left button. An
    // ampersand marks the access letter that follows it; D, E, I, O, P, A, F, K and M are each
    // taken once in this window, so a new caption needs a different letter to keep its shortcut
    // unambiguous.
    forms::CommandButton& Command5 = add<forms::CommandButton>(admin_design::functionButton("Command5", &Frame3,
        0, 0, "REPAIR &DATABASES", "Click to repair databases."));
    forms::CommandButton& Command12 = add<forms::CommandButton>(admin_design::functionButton("Command12", &Frame3,
        1, 0, "ALERT CONDITIONS", "Click to view and set alert conditions."));
    forms::CommandButton& Command6 = add<forms::CommandButton>(admin_design::functionButton("Command6", &Frame3,
        0, 1, "DATA &EXPORT", "Click to export database information."));
    forms::CommandButton& Command3 = add<forms::CommandButton>(admin_design::functionButton("Command3", &Frame3,
        1, 1, "DATA &IMPORT", "Click to export database information."));
    forms::CommandButton& Command10 = add<forms::CommandButton>(admin_design::functionButton("Command10",
        &Frame3, 0, 2, "REPORTING &OPTIONS", "Click to open the reporting menu."));
    forms::CommandButton& Command13 = add<forms::CommandButton>(admin_design::functionButton("Command13",
        &Frame3, 1, 2, "RE&PORT EDITOR", "Click to open the report editor."));
    forms::CommandButton& Command7 = add<forms::CommandButton>(admin_design::functionButton("Command7", &Frame3,
        0, 3, "B&ACKUP / RESTORE DB", "Click to backup/restore the database."));
    forms::CommandButton& Command4 = add<forms::CommandButton>(admin_design::functionButton("Command4", &Frame3,
        1, 3, "SET DE&FAULTS", "Click to open the default settings menu."));
    forms::CommandButton& Command16 = add<forms::CommandButton>(admin_design::functionButton("Command16",
        &Frame3, 0, 4, "DEPRECIATION SETUP", "Click to set up depreciation information."));
    forms::CommandButton& Command18 = add<forms::CommandButton>(admin_design::functionButton("Command18",
        &Frame3, 1, 4, "SET OPERATING CLASSES", "Click to set operating status classifications."));
    forms::CommandButton& Command11 = add<forms::CommandButton>(admin_design::functionButton("Command11",
        &Frame3, 0, 5, "BUL&K DELETE", "Click to bulk delete items."));
    forms::CommandButton& Command17 = add<forms::CommandButton>(admin_design::functionButton("Command17",
        &Frame3, 1, 5, "STARTUP SCREEN SIZING", "Click to adjust the startup screen sizing."));
    forms::CommandButton& Command14 = add<forms::CommandButton>(admin_design::functionButton("Command14",
        &Frame3, 0, 6, "SUM&MARY REPORT", "Click to view a summary report."));
    // The place still comes from the grid, and widening it gives a span from 2700 to 5300: 80
    // twips clear of the first column and 100 clear of the frame's right edge at 5400. There is
    // little left to give, as an extra of 260 would already touch the first column at 2620.
    forms::CommandButton& Command15 = add<forms::CommandButton>(admin_design::widened(
        admin_design::functionButton("Command15", &Frame3, 1, 6, "CHECK ADD-IN CONNECTIVITY",
            "Click to check connectivity of external add-in's."),
        100));

    // ---- Databases ----------------------------------------------------------
    forms::Frame& Frame4 = add<forms::Frame>(admin_design::frame("Frame4", 120, 6495, 12375, 975, " Databases "));
    // Tops here count from Frame4, which itself starts where the two frames above end, at 1080 +
    // 5415 = 6495. The label ends at 240 + 225 = 465, just above the text box at 480.
    forms::Label& Label2 = add<forms::Label>({ .name = "Label2", .container = &Frame4, .left = 120, .top = 240,
        .width = 5580, .height = 225, .caption = "Path of Active Database: (GEINFO.MDB)",
        .back_color = admin_design::kGrey, .font = admin_design::kFont, .back_style = 0 });
    // The row is laid out end to end: this box ends at 5700, its button runs from 5760 to 6180 and
    // the backup group starts at 6315, so widening one part means moving the rest. Both path boxes
    // have the same limit of 255 characters.
    forms::TextBox& Text1 = add<forms::TextBox>({ .name = "Text1", .container = &Frame4, .left = 120, .top = 480,
        .width = 5580, .height = 345, .font = admin_design::kFont, .max_length = 255 });
    // The caption is the same three dots as on Command9, so the tool tip is what tells the two
    // apart.
    forms::CommandButton& Command8 = add<forms::CommandButton>({ .name = "Command8", .container = &Frame4,
        .left = 5760, .top = 480, .width = 420, .height = 345, .caption = "...",
        .tool_tip = "Click to select the location for the active database.", .font = admin_design::kFont });
    forms::Label& Label3 = add<forms::Label>({ .name = "Label3", .container = &Frame4, .left = 6315, .top = 240,
        .width = 5460, .height = 225, .caption = "Path of Backup Database: (GEINFO.BAK)",
        .back_color = admin_design::kGrey, .font = admin_design::kFont, .back_style = 0 });
    forms::TextBox& Text2 = add<forms::TextBox>({ .name = "Text2", .container = &Frame4, .left = 6315,
        .top = 480, .width = 5460, .height = 345, .font = admin_design::kFont, .max_length = 255 });
    // The backup box is 120 twips narrower than the active one, which lets this button end at
    // 11835 + 420 = 12255, inside the frame's width of 12375.
    forms::CommandButton& Command9 = add<forms::CommandButton>({ .name = "Command9", .container = &Frame4,
        .left = 11835, .top = 480, .width = 420, .height = 345, .caption = "...",
        .tool_tip = "Click to select the location to store the backup database.", .font = admin_design::kFont });

    // ---- Save and close -------------------------------------------------------
    forms::CommandButton& Command1 = add<forms::CommandButton>({ .name = "Command1", .left = 120, .top = 7620,
        .width = 580, .height = 480, .tool_tip = "Click to save administrative options.",
        .back_color = admin_design::kWhite, .font = admin_design::kFont, .style = 1 });
    // Shares its top and size with the save button; both end at 7620 + 480 = 8100, leaving 135 of
    // the client height of 8235. Neither has a caption, so the tool tip carries the wording. As
    // the cancel button it is the one Esc presses, which matters because the form has no control
    // box to close it with.
    forms::CommandButton& Command2 = add<forms::CommandButton>({ .name = "Command2", .left = 11880, .top = 7620,
        .width = 580, .height = 480, .tool_tip = "Click to close administrative window.",
        .back_color = admin_design::kWhite, .font = admin_design::kFont, .style = 1, .cancel_button = true });

    // Needs no place or size: a common dialog takes no room on the form and appears only when code
    // opens it.
    forms::CommonDialog& CD1 = add<forms::CommonDialog>({ .name = "CD1" });
};

}
