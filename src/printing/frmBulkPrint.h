/*
 * Lays out a fixed window for running many prints: a header band, a sorted tick list with a count
 * above it, a row of picture buttons, and two hidden groups over the list that report on work in
 * progress. Each control is made by add() in its member initializer and bound to a reference, so
 * declaration order is creation order, and a container has to be declared before the controls that
 * name it. Positions are relative to the container where one is given, otherwise to the window.
 */
#pragma once

#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"
#include "platform/forms/Frame.h"
#include "platform/forms/Label.h"
#include "platform/forms/ListBox.h"
#include "platform/forms/PictureBox.h"
#include "services/windows/WindowDesign.h"

namespace printing {

namespace bulk_design {
inline constexpr forms::Color kDarkBlue = forms::rgb(0, 0, 128);
// Button style 1 lets a command button show a picture on its face.
inline constexpr int kGraphical = 1;
inline constexpr int kCentred = 2;
}

// The bulk print window: the items to tick, the run, tick all, untick all,
// every item of the database, and the progress of a run; see BulkPrint.h.
class frmBulkPrint : public forms::Form {
public:
    // The body only loads pictures; the member initializers have already created the controls when
    // it runs.
    frmBulkPrint();

    // ---- Header -------------------------------------------------------------
    forms::PictureBox& Picture2 = add<forms::PictureBox>({ .name = "Picture2", .width = 8430, .height = 930,
        .border_style = services::window_design::kBorderNone });
    // With auto_size the loaded picture sets the final size, so this width and height are only the
    // starting ones.
    forms::PictureBox& Picture4 = add<forms::PictureBox>({ .name = "Picture4", .left = 6780, .top = 360,
        .width = 1500, .height = 285, .border_style = services::window_design::kBorderNone, .auto_size = true });
    forms::PictureBox& picFade = add<forms::PictureBox>({ .name = "picFade", .top = 960, .width = 8430,
        .height = 180, .border_style = services::window_design::kBorderNone });

    // ---- The list -------------------------------------------------------------
    forms::Label& Label12 = add<forms::Label>({ .name = "Label12", .left = 120, .top = 1230, .width = 4000,
        .height = 195, .caption = "Select Items to Print:", .font = services::window_design::arial(8.25f, true),
        .back_style = 0 });
    // The right edge, 7230 + 1080 = 8310, lines up with the list's, 120 + 8190.
    forms::Label& Label2 = add<forms::Label>({ .name = "Label2", .left = 7230, .top = 1200, .width = 1080,
        .height = 240, .caption = "0", .tool_tip = "Displays number of available items to print.",
        .back_color = bulk_design::kDarkBlue, .fore_color = services::window_design::kWhite,
        .font = services::window_design::arial(8.25f, true), .alignment = bulk_design::kCentred });
    // Sorting puts a new row at its alphabetical place, so a row's index is not the order it was
    // added in and can shift as more rows come.
    forms::ListBox& List1 = add<forms::ListBox>({ .name = "List1", .left = 120, .top = 1470, .width = 8190,
        .height = 4590, .font = services::window_design::arial(8.25f), .style = forms::vbListBoxCheckbox,
        .sorted = true });

    // ---- Buttons --------------------------------------------------------------
    forms::CommandButton& Command10 = add<forms::CommandButton>({ .name = "Command10", .left = 120, .top = 6240,
        .width = 580, .height = 480, .tool_tip = "Start bulk printing.", .style = bulk_design::kGraphical });
    forms::CommandButton& Command4 = add<forms::CommandButton>({ .name = "Command4", .left = 900, .top = 6240,
        .width = 580, .height = 480, .tool_tip = "Click to select all items.", .style = bulk_design::kGraphical });
    forms::CommandButton& Command3 = add<forms::CommandButton>({ .name = "Command3", .left = 1560, .top = 6240,
        .width = 580, .height = 480, .tool_tip = "Click to deselect all items.", .style = bulk_design::kGraphical });
    forms::CommandButton& Command1 = add<forms::CommandButton>({ .name = "Command1", .left = 2220, .top = 6240,
        .width = 580, .height = 480, .tool_tip = "Click to show all items.", .style = bulk_design::kGraphical });
    // Escape presses this button, as the window has no control box to close it by. Its right edge,
    // 7730 + 580 = 8310, meets the list's.
    forms::CommandButton& Command5 = add<forms::CommandButton>({ .name = "Command5", .left = 7730, .top = 6240,
        .width = 580, .height = 480, .tool_tip = "Click here to close the bulk printing screen.",
        .style = bulk_design::kGraphical, .cancel_button = true });

    // ---- Progress of a run, over the list -------------------------------------
    forms::PictureBox& Picture1 = add<forms::PictureBox>({ .name = "Picture1", .left = 1515, .top = 2520,
        .width = 5400, .height = 1800, .visible = false, .back_color = services::window_design::kGrey });
    // Placed inside Picture1, so it hides and shows with that box; its top of 180 is 2700 in the
    // window.
    forms::Label& Label3 = add<forms::Label>({ .name = "Label3", .container = &Picture1, .left = 1080, .top = 180,
        .width = 4080, .height = 255, .caption = "Now Printing...", .fore_color = bulk_design::kDarkBlue,
        .font = services::window_design::arial(9.75f, true), .back_style = 0 });
    forms::PictureBox& Picture5 = add<forms::PictureBox>({ .name = "Picture5", .container = &Picture1, .left = 180,
        .top = 180, .width = 720, .height = 720, .border_style = services::window_design::kBorderNone });
    forms::Frame& Frame1 = add<forms::Frame>({ .name = "Frame1", .container = &Picture1, .left = 1080, .top = 600,
        .width = 4080, .height = 900 });
    // Nested two deep: its left in the window is 1515 + 1080 + 120 = 2715. It starts with no
    // caption.
    forms::Label& Label1 = add<forms::Label>({ .name = "Label1", .container = &Frame1, .left = 120, .top = 300,
        .width = 3840, .height = 375, .fore_color = bulk_design::kDarkBlue,
        .font = services::window_design::arial(12.0f, true), .back_style = 0, .alignment = bulk_design::kCentred });

    // ---- While every item is loaded -------------------------------------------
    forms::PictureBox& Picture3 = add<forms::PictureBox>({ .name = "Picture3", .left = 1515, .top = 3240,
        .width = 480, .height = 480, .visible = false, .border_style = services::window_design::kBorderNone });
    // Not contained in Picture1, so this label and Picture3 have to be shown and hidden on their
    // own. They lie across the same part of the list as Picture1 (3240 to 3720 falls within 2520
    // to 4320), so showing both groups at once would overlap them.
    forms::Label& Label4 = add<forms::Label>({ .name = "Label4", .left = 2115, .top = 3240, .width = 4800,
        .height = 480, .caption = "Retrieving entries... please wait.", .visible = false,
        .back_color = services::window_design::kGrey, .fore_color = bulk_design::kDarkBlue,
        .font = services::window_design::arial(9.75f, true) });
};

}
