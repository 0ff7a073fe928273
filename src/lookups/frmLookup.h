/*
 * Lays out the lookup dialog in twips: a header band, the grid with its record count, three
 * buttons below, and an add panel that starts hidden. Each control is created by add() as its
 * member is initialised, which C++ does in the order of declaration. So Data1 must stand before
 * the grid that names it as data source, and Picture2 before the controls placed in it. No
 * behaviour is set here; ConnectLookupEditor attaches the handlers that show, hide and enable the
 * controls.
 */
#pragma once

#include "platform/forms/CommandButton.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/FlexGrid.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Shape.h"
#include "platform/forms/TextBox.h"

namespace lookups {

namespace lookup_design {

inline constexpr forms::Color kGrey = forms::rgb(224, 224, 224);
inline constexpr forms::Color kWhite = forms::rgb(255, 255, 255);
inline constexpr forms::Color kNavy = forms::rgb(0, 0, 128);
inline constexpr int kBorderNone = 0;
// Style 1 is the graphical button, the style that lets a command button show a picture; LoadEditor
// loads one for each of the five.
inline constexpr int kGraphical = 1;

inline const forms::Font kText { "Arial", 8.25f };
inline const forms::Font kBold { "Arial", 8.25f, true };
inline const forms::Font kBanner { "Arial", 8.25f, true, true };

// Gives the five buttons a common size, 580 by 480 twips, and the graphical style, so a caller
// passes only what differs. The buttons outside the add panel pass a null container.
forms::Design button(const char* name, forms::Control* container, forms::Twips left, forms::Twips top,
    const char* toolTip, bool cancel = false);

}

// "Lookup Table": the values of one lookup table in a grid bound to a saved
// query, with buttons to add, delete and close, and a panel over the grid to
// type a new value. A lookup button of the main window configures it and
// shows it modally; see LookupEditor.h for its handlers.
class frmLookup : public forms::Form {
public:
    frmLookup();

    // ---- Header band --------------------------------------------------------
    forms::Shape& Shape1 = add<forms::Shape>({ .name = "Shape1", .left = -120, .top = -120, .width = 6840,
        .height = 1095, .back_color = lookup_design::kWhite, .fore_color = lookup_design::kWhite,
        .border_style = lookup_design::kBorderNone, .back_style = 1 });
    // Runs from 5640 to 5670, a line across the bottom edge of the grid, which ends at 1080 + 4575
    // = 5655.
    forms::Shape& Shape2 = add<forms::Shape>({ .name = "Shape2", .left = -120, .top = 5640, .width = 6840,
        .height = 30, .back_color = lookup_design::kNavy, .fore_color = lookup_design::kNavy,
        .border_style = lookup_design::kBorderNone, .back_style = 1 });
    forms::PictureBox& Picture3 = add<forms::PictureBox>({ .name = "Picture3", .width = 1275, .height = 930,
        .back_color = lookup_design::kWhite, .border_style = lookup_design::kBorderNone });
    // Ends at 5210 + 1110 = 6320. With large fonts LoadEditor moves it to a place worked out from
    // the window's width.
    forms::PictureBox& Picture1 = add<forms::PictureBox>({ .name = "Picture1", .left = 5210, .top = 330,
        .width = 1110, .height = 285, .back_color = lookup_design::kWhite, .border_style = lookup_design::kBorderNone });
    forms::PictureBox& picFade = add<forms::PictureBox>({ .name = "picFade", .left = -180, .top = 960,
        .width = 11475, .height = 180, .border_style = lookup_design::kBorderNone });

    // ---- The table ----------------------------------------------------------
    // Below the visible area: the user never sees it.
    forms::DataControl& Data1 = add<forms::DataControl>({ .name = "Data1", .left = 120, .top = 7200,
        .width = 2535, .height = 345, .visible = false });
    // PickValue relies on the value being in column 0, and ShowRecordCount on there being one
    // heading row: its subtraction of 1 must change along with fixed_rows.
    forms::FlexGrid& MSFlexGrid1 = add<forms::FlexGrid>({ .name = "MSFlexGrid1", .left = 120, .top = 1080,
        .width = 6255, .height = 4575, .font = lookup_design::kText, .cols = 1, .fixed_rows = 1,
        .fixed_cols = 0, .data_source = &Data1 });
    // The "0" stands until ShowRecordCount replaces it on activation.
    forms::Label& Label20 = add<forms::Label>({ .name = "Label20", .left = 120, .top = 5680, .width = 735,
        .height = 255, .caption = "0", .tool_tip = "Displays the number of records.",
        .back_color = lookup_design::kNavy, .fore_color = lookup_design::kWhite, .font = lookup_design::kBold,
        .alignment = 2 });

    // ---- Buttons ------------------------------------------------------------
    forms::CommandButton& Command14 = add<forms::CommandButton>(
        lookup_design::button("Command14", nullptr, 120, 6120, "Click to add a new entry to the lookup table."));
    forms::CommandButton& Command13 = add<forms::CommandButton>(
        lookup_design::button("Command13", nullptr, 780, 6120, "Click to delete an entry from the lookup table."));
    // Starts as the cancel button, so Escape closes the dialog; OpenAddPanel hands that role to
    // Command5 and CloseAddPanel gives it back.
    forms::CommandButton& Command1 = add<forms::CommandButton>(
        lookup_design::button("Command1", nullptr, 5805, 6120, "Click to close the lookup table.", true));

    // ---- The add panel, over the grid --------------------------------------
    forms::PictureBox& Picture2 = add<forms::PictureBox>({ .name = "Picture2", .left = 1080, .top = 2520,
        .width = 4380, .height = 1695, .visible = false, .back_color = lookup_design::kGrey, .border_style = 1 });
    forms::Label& Label1 = add<forms::Label>({ .name = "Label1", .container = &Picture2, .width = 4380,
        .height = 255, .caption = "Add Lookup Value", .back_color = lookup_design::kNavy,
        .fore_color = lookup_design::kWhite, .font = lookup_design::kBanner, .alignment = 2 });
    forms::Label& Label2 = add<forms::Label>({ .name = "Label2", .container = &Picture2, .left = 120,
        .top = 360, .width = 4095, .height = 195, .caption = "Enter New Value:",
        .fore_color = lookup_design::kNavy, .font = lookup_design::kBold, .back_style = 0 });
    // OpenAddPanel empties it each time, and Enter in it saves just as Command16 does.
    forms::TextBox& Text1 = add<forms::TextBox>({ .name = "Text1", .container = &Picture2, .left = 120,
        .top = 600, .width = 4095, .height = 315, .tool_tip = "Enter new lookup value.",
        .font = lookup_design::kText });
    forms::CommandButton& Command16 = add<forms::CommandButton>(
        lookup_design::button("Command16", &Picture2, 120, 1080, "Click to SAVE entry to the lookup table."));
    // Closes only the panel, without saving, and the dialog stays open. It is not the cancel
    // button at first because the panel starts hidden.
    forms::CommandButton& Command5 = add<forms::CommandButton>(
        lookup_design::button("Command5", &Picture2, 3620, 1080, "Click to close the lookup addition window."));
};

}
