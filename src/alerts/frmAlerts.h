/*
 * Lays out the alert list and the editor for a single condition as two form classes. A control is
 * a reference member whose initialiser calls add, so it is created in declaration order, after the
 * Form base and before the constructor body. Positions and sizes are in twips, 1440 to the inch.
 * The alert_design values are shared with the other alert windows that include this header.
 */
#pragma once

#include "platform/forms/ComboBox.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/FlexGrid.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Shape.h"

namespace alerts {

namespace alert_design {
inline constexpr forms::Color kGrey = forms::rgb(224, 224, 224);
inline constexpr forms::Color kWhite = forms::rgb(255, 255, 255);
inline constexpr forms::Color kNavy = forms::rgb(0, 0, 128);
// A command button shows its picture when its style is graphical; the buttons here have no
// caption, so the picture is what identifies them.
inline constexpr int kGraphical = 1;
// The user picks from the list and cannot type a value of their own.
inline constexpr int kDropDownList = 2;
// A fixed dialog's height is its design's client area with the frame on
// top, so the buttons at the bottom show.
inline constexpr forms::Twips kFrameHeight = 375;
}

// The alert conditions: one grid row per condition; new, edit, delete.
// Handlers in AlertWindows.cpp.
class frmAlerts : public forms::Form {
public:
    frmAlerts();

    // The white title band starts outside the window and runs past its right edge, so its sides do
    // not show; it ends at -120 + 1095 = 975.
    forms::Shape& Shape1 = add<forms::Shape>({ .name = "Shape1", .left = -600, .top = -120, .width = 12495,
        .height = 1095, .back_color = alert_design::kWhite, .fore_color = alert_design::kWhite, .border_style = 0,
        .back_style = 1 });
    forms::PictureBox& Picture3 = add<forms::PictureBox>({ .name = "Picture3", .width = 1275, .height = 930,
        .border_style = 0 });
    // The title badge ends 120 twips inside the client area (5205 wide), so
    // that it shows whole at every scale.
    forms::PictureBox& Picture1 = add<forms::PictureBox>({ .name = "Picture1", .left = 3960, .top = 330,
        .width = 1125, .height = 300, .border_style = 0 });
    // Starts at 960, 15 twips above the end of the white band at 975, so no gap opens between the
    // two.
    forms::PictureBox& picFade = add<forms::PictureBox>({ .name = "picFade", .left = -180, .top = 960,
        .width = 19665, .height = 105, .border_style = 0 });
    forms::PictureBox& Picture2 = add<forms::PictureBox>({ .name = "Picture2", .left = 120, .top = 1120,
        .width = 375, .height = 300, .back_color = alert_design::kGrey, .border_style = 0 });
    forms::Label& Label1 = add<forms::Label>({ .name = "Label1", .left = 550, .top = 1155, .width = 2000,
        .height = 255, .caption = "Active Alerts:", .back_color = alert_design::kGrey,
        .fore_color = alert_design::kNavy, .font = forms::Font { "Arial", 8.25f, true } });
    // Row 0 is the fixed heading row, so conditions start at row 1. The grid ends at 1500 + 2415 =
    // 3915, clear of the buttons at 4080.
    forms::FlexGrid& m1 = add<forms::FlexGrid>({ .name = "m1", .left = 120, .top = 1500, .width = 5055,
        .height = 2415, .cols = 3, .fixed_rows = 1, .fixed_cols = 0 });
    // The left-hand buttons stand 660 twips apart, 580 for the width and 80 for the gap, giving
    // 120, 780 and 1440.
    forms::CommandButton& Command14 = add<forms::CommandButton>({ .name = "Command14", .left = 120, .top = 4080,
        .width = 580, .height = 480, .tool_tip = "Click here to ADD a new alert.",
        .style = alert_design::kGraphical });
    forms::CommandButton& Command12 = add<forms::CommandButton>({ .name = "Command12", .left = 780, .top = 4080,
        .width = 580, .height = 480, .tool_tip = "Click here to EDIT the selected alert.",
        .style = alert_design::kGraphical });
    forms::CommandButton& Command13 = add<forms::CommandButton>({ .name = "Command13", .left = 1440, .top = 4080,
        .width = 580, .height = 480, .tool_tip = "Click here to DELETE the selected alert.",
        .style = alert_design::kGraphical });
    // Esc triggers this button through cancel_button, which matters because the form has no
    // control box to close it with.
    forms::CommandButton& Command15 = add<forms::CommandButton>({ .name = "Command15", .left = 4590, .top = 4080,
        .width = 580, .height = 480,
        .tool_tip = "Click to close the alert conditions screen.", .style = alert_design::kGraphical,
        .cancel_button = true });
};

// The editor of one condition. Label6 is the mode ("0" new, "1" edit);
// Label4 and Label5 remember the kind and account being edited.
class frmAlertNew : public forms::Form {
public:
    frmAlertNew();

    forms::Shape& Shape1 = add<forms::Shape>({ .name = "Shape1", .left = -240, .top = -120, .width = 12495,
        .height = 1095, .back_color = alert_design::kWhite, .fore_color = alert_design::kWhite, .border_style = 0,
        .back_style = 1 });
    forms::PictureBox& Picture3 = add<forms::PictureBox>({ .name = "Picture3", .width = 1275, .height = 930,
        .border_style = 0 });
    // The title badge ends 120 twips inside the client area (4350 wide).
    forms::PictureBox& Picture1 = add<forms::PictureBox>({ .name = "Picture1", .left = 3105, .top = 360,
        .width = 1125, .height = 300, .border_style = 0 });
    forms::PictureBox& picFade = add<forms::PictureBox>({ .name = "picFade", .left = -480, .top = 960,
        .width = 19665, .height = 105, .border_style = 0 });
    forms::Label& Label1 = add<forms::Label>({ .name = "Label1", .left = 120, .top = 1200, .width = 3000,
        .height = 255, .caption = "Set an alert for:", .back_color = alert_design::kGrey,
        .fore_color = alert_design::kNavy, .font = forms::Font { "Arial", 8.25f, true } });
    // Sorted, so an entry's index follows the alphabet and not the order of adding; find an entry
    // by its text.
    forms::ComboBox& Combo1 = add<forms::ComboBox>({ .name = "Combo1", .left = 120, .top = 1440, .width = 4215,
        .height = 330, .tool_tip = "Select user.", .style = alert_design::kDropDownList, .sorted = true });
    forms::Label& Label2 = add<forms::Label>({ .name = "Label2", .left = 120, .top = 1800, .width = 3000,
        .height = 255, .caption = "When a record is:", .back_color = alert_design::kGrey,
        .fore_color = alert_design::kNavy, .font = forms::Font { "Arial", 8.25f, true } });
    forms::ComboBox& Combo2 = add<forms::ComboBox>({ .name = "Combo2", .left = 120, .top = 2040, .width = 3015,
        .height = 330, .tool_tip = "Select type.", .style = alert_design::kDropDownList, .sorted = true });
    forms::Label& Label3 = add<forms::Label>({ .name = "Label3", .left = 120, .top = 2400, .width = 3000,
        .height = 255, .caption = "Set Priority to:", .back_color = alert_design::kGrey,
        .fore_color = alert_design::kNavy, .font = forms::Font { "Arial", 8.25f, true } });
    // Sorting applies here as well, so a priority's place in the list says nothing about its rank.
    forms::ComboBox& Combo3 = add<forms::ComboBox>({ .name = "Combo3", .left = 120, .top = 2640, .width = 3030,
        .height = 330, .tool_tip = "Select priority.", .style = alert_design::kDropDownList, .sorted = true });
    forms::CommandButton& Command16 = add<forms::CommandButton>({ .name = "Command16", .left = 120, .top = 3240,
        .width = 580, .height = 480, .tool_tip = "Save alert.",
        .style = alert_design::kGraphical });
    // Ends at 3750 + 580 = 4330, inside the client width of 4350. Esc presses it, so leaving by
    // keyboard cancels.
    forms::CommandButton& Command15 = add<forms::CommandButton>({ .name = "Command15", .left = 3750, .top = 3240,
        .width = 580, .height = 480, .tool_tip = "Cancel.", .style = alert_design::kGraphical,
        .cancel_button = true });
    // Invisible labels serve as the window's memory; "--" stands here until a real value is put
    // in.
    forms::Label& Label4 = add<forms::Label>({ .name = "Label4", .caption = "--", .visible = false });
    forms::Label& Label5 = add<forms::Label>({ .name = "Label5", .caption = "--", .visible = false });
    // Holds text, not a number. The starting "0" makes a fresh window an editor for a new
    // condition.
    forms::Label& Label6 = add<forms::Label>({ .name = "Label6", .caption = "0", .visible = false });
};

}
