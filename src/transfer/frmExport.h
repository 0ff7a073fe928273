/*
 * Lays out the export window as data: each control member is a reference bound by add to a control
 * built from the properties beside it. Members are bound in the order they are declared, so a
 * frame has to stand above the controls that name it as their container. Positions are in twips,
 * and those of a contained control count from its frame's corner, not the window's. The frames
 * share a left edge of 120 and a width of 5895, figures the window width in frmExport.cpp repeats,
 * so they change together.
 */
#pragma once

#include "platform/forms/ComboBox.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/CommonDialog.h"
#include "platform/forms/Form.h"
#include "platform/forms/Frame.h"
#include "platform/forms/Label.h"
#include "platform/forms/OptionButton.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Shape.h"
#include "platform/forms/TextBox.h"
#include "transfer/TransferDesign.h"

namespace transfer {

// The export window: the activity, the category, the file and its kind. Its
// run button writes the file; see ExportWindow.h for its handlers.
class frmExport : public forms::Form {
public:
    // Sets the window's own properties; the controls come from the member initialisers below,
    // which run once the base Form is built and so can call add on it.
    frmExport();

    // ---- Header band --------------------------------------------------------
    forms::Shape& Shape1 = add<forms::Shape>({ .name = "Shape1", .left = -360, .top = -120, .width = 12495,
        .height = 1095, .back_color = design::kWhite, .fore_color = design::kWhite,
        .border_style = design::kBorderNone, .back_style = 1 });
    // auto_size fits the box to its picture, so the size given here holds until one is set.
    forms::PictureBox& Picture3 = add<forms::PictureBox>({ .name = "Picture3", .width = 1275, .height = 930,
        .border_style = design::kBorderNone, .auto_size = true });
    forms::PictureBox& Picture1 = add<forms::PictureBox>({ .name = "Picture1", .left = 4060, .top = 330,
        .width = 2010, .height = 285, .border_style = design::kBorderNone, .auto_size = true });
    // Starts 15 twips above the lower edge of Shape1 (-120 + 1095 = 975), so no gap opens under
    // the white band. It runs from -480 to 6320, past both sides of the window.
    forms::PictureBox& picFade = add<forms::PictureBox>({ .name = "picFade", .left = -480, .top = 960,
        .width = 6800, .height = 180, .border_style = design::kBorderNone });

    // ---- Activity -----------------------------------------------------------
    forms::Frame& Frame1 = add<forms::Frame>({ .name = "Frame1", .left = 120, .top = 1080, .width = 5895,
        .height = 1530, .caption = " Activity ", .back_color = design::kGrey, .fore_color = design::kNavy,
        .font = design::arial(8.25f, true) });
    // Of the two options this one is given a value, so the window starts with the equipment export
    // chosen.
    forms::OptionButton& Option1 = add<forms::OptionButton>({ .name = "Option1", .container = &Frame1,
        .left = 120, .top = 300, .width = 4695, .height = 255, .caption = "Export Equipment Data",
        .tool_tip = "Exports Equipment data.", .back_color = design::kGrey, .font = design::arial(8.25f),
        .value = 1 });
    forms::OptionButton& Option2 = add<forms::OptionButton>({ .name = "Option2", .container = &Frame1,
        .left = 120, .top = 585, .width = 4695, .height = 255, .caption = "Export Template Data",
        .tool_tip = "Exports Template data.", .back_color = design::kGrey, .font = design::arial(8.25f) });
    forms::Label& Label2 = add<forms::Label>({ .name = "Label2", .container = &Frame1, .left = 120,
        .top = 1080, .width = 1300, .height = 195, .caption = "Select Category:", .back_color = design::kGrey,
        .font = design::arial(8.25f), .auto_size = true });
    // Sorted, so an entry's index need not match the order it was added in. As a drop-down list it
    // takes one of its entries and no typed text.
    forms::ComboBox& Combo1 = add<forms::ComboBox>({ .name = "Combo1", .container = &Frame1, .left = 1440,
        .top = 1035, .width = 4335, .height = 315, .tool_tip = "Allows you to export data based on category.",
        .font = design::arial(8.25f), .style = design::kDropDownList, .sorted = true });

    // ---- File ---------------------------------------------------------------
    forms::Frame& Frame2 = add<forms::Frame>({ .name = "Frame2", .left = 120, .top = 2595, .width = 5895,
        .height = 680, .back_color = design::kGrey });
    forms::Label& Label3 = add<forms::Label>({ .name = "Label3", .container = &Frame2, .left = 60,
        .top = 285, .width = 1375, .height = 195, .caption = "Save to Filename:", .back_color = design::kGrey,
        .font = design::arial(8.25f), .auto_size = true });
    // Ends at 1440 + 3820 = 5260, which leaves 70 twips before Command1 at 5330.
    forms::TextBox& Text1 = add<forms::TextBox>({ .name = "Text1", .container = &Frame2, .left = 1440,
        .top = 240, .width = 3820, .height = 315,
        .tool_tip = "Enter path and filename which to save data export information.",
        .font = design::arial(8.25f), .max_length = 300 });
    forms::CommandButton& Command1 = add<forms::CommandButton>({ .name = "Command1", .container = &Frame2,
        .left = 5330, .top = 240, .width = 420, .height = 320,
        .tool_tip = "Click to browse for a path / filename to save export data.", .style = design::kGraphical });

    // ---- Kind ---------------------------------------------------------------
    forms::Frame& Frame3 = add<forms::Frame>({ .name = "Frame3", .left = 120, .top = 3315, .width = 5895,
        .height = 615, .back_color = design::kGrey });
    forms::Label& Label4 = add<forms::Label>({ .name = "Label4", .container = &Frame3, .left = 120,
        .top = 230, .width = 1300, .height = 195, .caption = "Export Type:", .back_color = design::kGrey,
        .font = design::arial(8.25f), .auto_size = true });
    // Sorted as Combo1 is, so adding a kind can shift the index of those already listed.
    forms::ComboBox& Combo2 = add<forms::ComboBox>({ .name = "Combo2", .container = &Frame3, .left = 1440,
        .top = 185, .width = 4335, .height = 315, .tool_tip = "Click to select export type.",
        .font = design::arial(8.25f), .style = design::kDropDownList, .sorted = true });

    // ---- Buttons ------------------------------------------------------------
    forms::CommandButton& Command3 = add<forms::CommandButton>({ .name = "Command3", .left = 90, .top = 4035,
        .width = 580, .height = 480, .tool_tip = "Click to perform the selected activity.",
        .style = design::kGraphical });
    // The window has no control box, so this button is the visible way out; cancel_button lets Esc
    // press it too.
    forms::CommandButton& Command15 = add<forms::CommandButton>({ .name = "Command15", .left = 5445,
        .top = 4035, .width = 580, .height = 480, .tool_tip = "Click to close the data export screen.",
        .style = design::kGraphical, .cancel_button = true });
    // Takes no position, as the dialog opens in a window of its own.
    forms::CommonDialog& cd1 = add<forms::CommonDialog>({ .name = "cd1" });
};

}
