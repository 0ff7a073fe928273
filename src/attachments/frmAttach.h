/*
 * Lays out the attachments window: a white header band, a tree view for the list and a row of
 * picture buttons. Controls are created by member initializers in declaration order, so one whose
 * address another takes must stay above it. Positions are in twips and count from the container,
 * or from the form where none is named.
 */
#pragma once

#include "attachments/WindowDesign.h"

#include "platform/forms/CommandButton.h"
#include "platform/forms/CommonDialog.h"
#include "platform/forms/Form.h"
#include "platform/forms/ImageList.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Shape.h"
#include "platform/forms/TreeView.h"

namespace attachments {

// The attachments of the main window's item: the list, opened by a double
// click, and while the item is edited the add, remove and save commands.
// Its handlers are in Attachments.h.
class frmAttach : public forms::Form {
public:
    frmAttach();

    // ---- Header band --------------------------------------------------------
    forms::Shape& Shape1 = add<forms::Shape>({ .name = "Shape1", .left = -240, .top = 0, .width = 11345,
        .height = 1095, .back_color = design::kWhite, .fore_color = design::kWhite,
        .border_style = design::kBorderNone, .back_style = 1 });
    forms::PictureBox& Picture1 = add<forms::PictureBox>({ .name = "Picture1", .width = 1275, .height = 930,
        .back_color = design::kWhite, .border_style = design::kBorderNone, .auto_size = true });
    // With auto_size the box takes the size of its picture, so the width and height here hold
    // until one is loaded.
    forms::PictureBox& Picture3 = add<forms::PictureBox>({ .name = "Picture3", .left = 8495, .top = 330,
        .width = 2010, .height = 285, .back_color = design::kWhite, .border_style = design::kBorderNone,
        .auto_size = true });
    // Runs past both sides of the form, from -720 to 10925 against a width of 10845, and covers
    // the lower edge of Shape1: it starts at 960, Shape1 ends at 1095.
    forms::PictureBox& picFade = add<forms::PictureBox>({ .name = "picFade", .left = -720, .top = 960,
        .width = 11645, .height = 180, .border_style = design::kBorderNone });

    // ---- The list -----------------------------------------------------------
    forms::Label& Label4 = add<forms::Label>({ .name = "Label4", .left = 120, .top = 1125, .width = 2100,
        .height = 195, .caption = "Associated Attachments:", .back_color = design::kGrey,
        .fore_color = design::kNavy, .font = design::kCaption, .auto_size = true });
    // Must be declared before TV1, which is placed inside it and moves and hides with it.
    forms::PictureBox& Picture2 = add<forms::PictureBox>({ .name = "Picture2", .left = 120, .top = 1350,
        .width = 10505, .height = 4745, .back_color = design::kWhite, .border_style = design::kBorderNone });
    forms::ImageList& ImageList1 = add<forms::ImageList>({ .name = "ImageList1" });
    // Takes the addresses of Picture2 and ImageList1, so both have to exist by now. It is 50 twips
    // smaller than Picture2 each way.
    forms::TreeView& TV1 = add<forms::TreeView>({ .name = "TV1", .container = &Picture2, .width = 10455,
        .height = 4695, .font = design::kText, .border_style = design::kBorderNone, .image_list = &ImageList1 });

    // ---- Commands -----------------------------------------------------------
    forms::CommandButton& Command26 = add<forms::CommandButton>({ .name = "Command26", .left = 90, .top = 6225,
        .width = 580, .height = 480, .tool_tip = "Click to SAVE attachments.", .style = design::kGraphical });
    // The three buttons on the left stand 660 apart, at 90, 750 and 1410; at 580 wide that leaves
    // gaps of 80.
    forms::CommandButton& Command5 = add<forms::CommandButton>({ .name = "Command5", .left = 750, .top = 6225,
        .width = 580, .height = 480, .tool_tip = "Click to ADD a new attachment.", .style = design::kGraphical });
    forms::CommandButton& Command3 = add<forms::CommandButton>({ .name = "Command3", .left = 1410, .top = 6225,
        .width = 580, .height = 480, .tool_tip = "Click to DELETE the selected attachment.",
        .style = design::kGraphical });
    // As the cancel button it also answers the Esc key, so Esc and a click run the same handler.
    forms::CommandButton& Command25 = add<forms::CommandButton>({ .name = "Command25", .left = 10155,
        .top = 6225, .width = 580, .height = 480, .tool_tip = "Click to CLOSE attachments window.",
        .style = design::kGraphical, .cancel_button = true });
    forms::CommonDialog& CD1 = add<forms::CommonDialog>({ .name = "CD1" });
};

}
