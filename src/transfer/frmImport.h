/*
 * Describes the import window control by control, each one built by add from the properties
 * written beside it and kept as a reference. Declaration order is binding order, so Frame1 and
 * Frame2 precede the controls they contain, whose positions count from the frame's corner. From
 * top to bottom come the activity and the format, the file, the status list and a row of buttons.
 * That row ends at 6960 + 480 = 7440, and the height of 7980 set in the constructor has to hold it
 * and the window frame.
 */
#pragma once

#include "platform/forms/ComboBox.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/CommonDialog.h"
#include "platform/forms/Form.h"
#include "platform/forms/Frame.h"
#include "platform/forms/Label.h"
#include "platform/forms/ListBox.h"
#include "platform/forms/OptionButton.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Shape.h"
#include "platform/forms/TextBox.h"
#include "transfer/TransferDesign.h"

namespace transfer {

// The import window: the mode, the format, the file and the status list of
// the last run. See ImportWindow.h for its handlers and the run.
class frmImport : public forms::Form {
public:
    // The window's width and height are plain numbers in frmImport.cpp and do not follow the
    // controls, so a layout that grows here needs them raised there.
    frmImport();

    // ---- Header band --------------------------------------------------------
    forms::Shape& Shape1 = add<forms::Shape>({ .name = "Shape1", .left = -360, .top = -120, .width = 12495,
        .height = 1095, .back_color = design::kWhite, .fore_color = design::kWhite,
        .border_style = design::kBorderNone, .back_style = 1 });
    // The size is a starting one: with auto_size the box takes on that of its picture.
    forms::PictureBox& Picture3 = add<forms::PictureBox>({ .name = "Picture3", .width = 1275, .height = 930,
        .border_style = design::kBorderNone, .auto_size = true });
    forms::PictureBox& Picture1 = add<forms::PictureBox>({ .name = "Picture1", .left = 4190, .top = 330,
        .width = 1980, .height = 285, .border_style = design::kBorderNone, .auto_size = true });
    // Overlaps the white band, which ends at 975, by 15 twips. It reaches from -240 to 6560 in a
    // window 6240 wide, so neither of its ends shows.
    forms::PictureBox& picFade = add<forms::PictureBox>({ .name = "picFade", .left = -240, .top = 960,
        .width = 6800, .height = 180, .border_style = design::kBorderNone });

    // ---- Activity -----------------------------------------------------------
    forms::Frame& Frame1 = add<forms::Frame>({ .name = "Frame1", .left = 120, .top = 1080, .width = 6015,
        .height = 1485, .caption = " Activity ", .back_color = design::kGrey, .fore_color = design::kNavy,
        .font = design::arial(8.25f, true) });
    // Starts chosen, as Option2 is given no value; the window therefore opens on the import of
    // equipment.
    forms::OptionButton& Option1 = add<forms::OptionButton>({ .name = "Option1", .container = &Frame1,
        .left = 200, .top = 300, .width = 4695, .height = 255, .caption = "Import Equipment Data",
        .tool_tip = "Import Equipment data.", .back_color = design::kGrey, .font = design::arial(8.25f),
        .value = 1 });
    forms::OptionButton& Option2 = add<forms::OptionButton>({ .name = "Option2", .container = &Frame1,
        .left = 200, .top = 585, .width = 4695, .height = 255, .caption = "Import Template data.",
        .tool_tip = "Import Template data.", .back_color = design::kGrey, .font = design::arial(8.25f) });
    // auto_size fits the label to its caption; the width of 1300 given here would reach 1540, past
    // the left edge of Combo1 at 1440.
    forms::Label& Label2 = add<forms::Label>({ .name = "Label2", .container = &Frame1, .left = 240,
        .top = 990, .width = 1300, .height = 195, .caption = "Import Format:", .back_color = design::kGrey,
        .font = design::arial(8.25f), .auto_size = true });
    // A format is picked from the entries and cannot be typed.
    forms::ComboBox& Combo1 = add<forms::ComboBox>({ .name = "Combo1", .container = &Frame1, .left = 1440,
        .top = 945, .width = 4470, .height = 330, .tool_tip = "Select import format.",
        .font = design::arial(8.25f), .style = design::kDropDownList, .sorted = true });

    // ---- File ---------------------------------------------------------------
    forms::Frame& Frame2 = add<forms::Frame>({ .name = "Frame2", .left = 120, .top = 2550, .width = 6015,
        .height = 680, .back_color = design::kGrey });
    forms::Label& Label3 = add<forms::Label>({ .name = "Label3", .container = &Frame2, .left = 240,
        .top = 285, .width = 1300, .height = 195, .caption = "Load from File:", .back_color = design::kGrey,
        .font = design::arial(8.25f), .auto_size = true });
    // Holds the path Import_Equipment reads from, with at most 300 characters typed. It ends at
    // 5400, 60 twips before Command1.
    forms::TextBox& Text1 = add<forms::TextBox>({ .name = "Text1", .container = &Frame2, .left = 1440,
        .top = 240, .width = 3960, .height = 315,
        .tool_tip = "Enter path and filename of the file to be imported.", .font = design::arial(8.25f),
        .max_length = 300 });
    forms::CommandButton& Command1 = add<forms::CommandButton>({ .name = "Command1", .container = &Frame2,
        .left = 5460, .top = 250, .width = 420, .height = 320,
        .tool_tip = "Click to browse for a path / filename of the data import file.",
        .style = design::kGraphical });

    // ---- Status and buttons -------------------------------------------------
    // Scrolls sideways, so that a long refusal can be read whole.
    forms::ListBox& List1 = add<forms::ListBox>({ .name = "List1", .left = 120, .top = 3320, .width = 6015,
        .height = 3480, .tool_tip = "Import status window.", .font = design::arial(6.75f), .scroll_bars = 1 });
    // This button ends at 700 and Command15 begins at 5535; lblCount sits between them, from 840
    // to 5415.
    forms::CommandButton& Command3 = add<forms::CommandButton>({ .name = "Command3", .left = 120, .top = 6960,
        .width = 580, .height = 480, .tool_tip = "Click to perform the selected activity.",
        .style = design::kGraphical });
    // Esc presses this button as well, through cancel_button; the window is built without a
    // control box to close it by.
    forms::CommandButton& Command15 = add<forms::CommandButton>({ .name = "Command15", .left = 5535,
        .top = 6960, .width = 580, .height = 480, .tool_tip = "Click to close the data import screen.",
        .style = design::kGraphical, .cancel_button = true });
    // Needs no place in the layout, since the dialog brings its own window.
    forms::CommonDialog& cd1 = add<forms::CommonDialog>({ .name = "cd1" });

    // The count of lines read, shown as a run goes.
    forms::Label& lblCount = add<forms::Label>({ .name = "lblCount", .left = 840, .top = 7080, .width = 4575,
        .height = 255, .back_color = design::kGrey, .font = design::arial(8.25f), .alignment = 2 });
};

}
