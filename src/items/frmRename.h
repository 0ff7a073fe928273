/*
 * Lays out the rename window as a fixed design in twips: a white header band, two label and box
 * pairs, and a row of two buttons. Each control is created by its member's initializer and kept as
 * a reference, so the handlers connected elsewhere reach it by name. Positions are absolute, so
 * moving one row means moving those below it by hand.
 */
#pragma once

#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Shape.h"
#include "platform/forms/TextBox.h"

namespace items {

namespace rename_design {

inline constexpr forms::Color kGrey = forms::rgb(224, 224, 224);
inline constexpr forms::Color kWhite = forms::rgb(255, 255, 255);
inline constexpr forms::Color kNavy = forms::rgb(0, 0, 128);
inline constexpr int kBorderNone = 0;
inline constexpr int kGraphical = 1;

inline const forms::Font kText { "Arial", 8.25f };
inline const forms::Font kCaption { "Arial", 8.25f, true };

}

// The rename window: the item's current identifier and the new one. Its OK
// button runs the rename; see RenameWindow.h for its handlers.
class frmRename : public forms::Form {
public:
    // The Form base is built before the member initializers run, which is what lets each of them
    // call add; they run in the order of declaration.
    frmRename();

    // ---- Header band --------------------------------------------------------
    forms::Shape& Shape1 = add<forms::Shape>({ .name = "Shape1", .left = -240, .top = -120, .width = 12495,
        .height = 1095, .back_color = rename_design::kWhite, .fore_color = rename_design::kWhite,
        .border_style = rename_design::kBorderNone, .back_style = 1 });
    // With auto_size the width and height here hold only until a picture is set.
    forms::PictureBox& Picture1 = add<forms::PictureBox>({ .name = "Picture1", .width = 1275, .height = 930,
        .border_style = rename_design::kBorderNone, .auto_size = true });
    // The title badge, 134 pixels wide, ends 120 twips inside the client
    // area (5970 wide) at 15 twips a pixel; at 12 the load places it.
    forms::PictureBox& Picture2 = add<forms::PictureBox>({ .name = "Picture2", .left = 3840, .top = 330,
        .width = 2010, .height = 285, .border_style = rename_design::kBorderNone, .auto_size = true });
    // Overlaps the band by 15 twips (the band ends at -120 + 1095 = 975) and ends at 960 + 180 =
    // 1140, where the first label begins. From -720 it reaches 6080, past the 5970 of the client
    // area.
    forms::PictureBox& picFade = add<forms::PictureBox>({ .name = "picFade", .left = -720, .top = 960,
        .width = 6800, .height = 180, .border_style = rename_design::kBorderNone });

    // ---- Identifiers --------------------------------------------------------
    forms::Label& Label2 = add<forms::Label>({ .name = "Label2", .left = 120, .top = 1140, .width = 3000,
        .height = 195, .caption = "Current Equipment Identification (ID):", .back_color = rename_design::kGrey,
        .fore_color = rename_design::kNavy, .font = rename_design::kCaption, .auto_size = true });
    // Shown only: no tab stop, so the window opens with the focus in the box
    // the new identifier is typed into.
    forms::TextBox& Text1 = add<forms::TextBox>({ .name = "Text1", .left = 120, .top = 1380, .width = 5835,
        .height = 315, .tool_tip = "Current equipment ID.", .locked = true, .tab_stop = false,
        .font = rename_design::kText, .max_length = 25 });
    // This pair repeats the one above 660 twips lower: label 1140 to 1800, box 1380 to 2040.
    forms::Label& Label1 = add<forms::Label>({ .name = "Label1", .left = 120, .top = 1800, .width = 3000,
        .height = 195, .caption = "New Equipment Identification (ID):", .back_color = rename_design::kGrey,
        .fore_color = rename_design::kNavy, .font = rename_design::kCaption, .auto_size = true });
    // Unlike the box above it is neither locked nor taken out of the tab order.
    forms::TextBox& Text2 = add<forms::TextBox>({ .name = "Text2", .left = 120, .top = 2040, .width = 5835,
        .height = 315, .tool_tip = "Enter new equipment ID.", .font = rename_design::kText, .max_length = 25 });

    // ---- Buttons ------------------------------------------------------------
    forms::CommandButton& Command1 = add<forms::CommandButton>({ .name = "Command1", .left = 120, .top = 2520,
        .width = 580, .height = 480, .tool_tip = "Click to rename item.", .style = rename_design::kGraphical,
        .default_button = true });
    // As the cancel button it also answers Esc, which matters because the frame has no control
    // box. Its right edge, 5370 + 580 = 5950, nearly meets that of the boxes at 5955.
    forms::CommandButton& Command25 = add<forms::CommandButton>({ .name = "Command25", .left = 5370, .top = 2520,
        .width = 580, .height = 480, .tool_tip = "Close the rename item screen.",
        .style = rename_design::kGraphical, .cancel_button = true });
};

}
