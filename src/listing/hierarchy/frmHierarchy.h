/*
 * Lays out the hierarchy window: positions, sizes, captions and tips of its controls, in twips on
 * a form 9435 wide and 8325 high. Each control is created by add in a member initialiser and kept
 * as a reference, so the order of declaration is the order of creation. The look shared with other
 * windows comes in through hierarchy_design, and the picture buttons go through its button
 * function. Picture4 and Label3 start hidden, and a running build shows them while it places
 * nodes.
 */
#pragma once

#include "platform/forms/ComboBox.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"
#include "platform/forms/ImageList.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Shape.h"
#include "platform/forms/TreeView.h"
#include "services/windows/WindowDesign.h"

namespace listing {

namespace hierarchy_design {

// The house colours, property values and fonts; below, only what this
// window alone uses.
using namespace services::window_design;

// The top of the bottom row: with buttons 480 high it ends at 8190, inside the form's 8325.
inline constexpr forms::Twips kButtonRow = 7710;

inline const forms::Font kBusy { "Arial", 8.25f, true, true };
// The busy word beside the busy picture, and on the progress notice of the
// window's long steps.
inline constexpr const char* kBusyCaption = "Processing... please wait.";

// A picture button of the bottom row: white, 580 x 480.
inline forms::Design button(const char* name, forms::Twips left, const char* tip, bool cancel = false)
{
    // Only name, left edge, tip and the cancel flag differ between the buttons; a change of any
    // other value here moves or restyles the whole row.
    return { .name = name, .left = left, .top = kButtonRow, .width = 580, .height = 480, .tool_tip = tip,
        .back_color = kWhite, .style = kGraphical, .cancel_button = cancel };
}

}

// The hierarchy window: an item combo, the tree of that item's descendants
// (or of every item) and a row of picture buttons. Its handlers are in
// HierarchyTree.h and HierarchyCommands.h.
class frmHierarchy : public forms::Form {
public:
    // The controls declared below are already built when the constructor's body runs, so it can
    // use them freely.
    frmHierarchy();

    // ---- Header band --------------------------------------------------------
    forms::Shape& Shape1 = add<forms::Shape>({ .name = "Shape1", .left = -240, .top = -120, .width = 12495,
        .height = 1095, .back_color = hierarchy_design::kWhite, .fore_color = hierarchy_design::kWhite,
        .border_style = hierarchy_design::kBorderNone, .back_style = 1 });
    forms::PictureBox& Picture1 = add<forms::PictureBox>({ .name = "Picture1", .width = 1275, .height = 930,
        .back_color = hierarchy_design::kWhite, .border_style = hierarchy_design::kBorderNone });
    // The title picture spans 310 to 595 from the top, within the 930 of Picture1 to its left.
    forms::PictureBox& Picture2 = add<forms::PictureBox>({ .name = "Picture2", .left = 4700, .top = 310,
        .width = 4635, .height = 285, .back_color = hierarchy_design::kWhite,
        .border_style = hierarchy_design::kBorderNone });
    // Starts at 960, a little above the lower edge of Shape1 (-120 + 1095 = 975), so no gap shows
    // between them. Like Shape1 it reaches past both sides of the form.
    forms::PictureBox& picFade = add<forms::PictureBox>({ .name = "picFade", .left = -240, .top = 960,
        .width = 11475, .height = 180, .border_style = hierarchy_design::kBorderNone });

    // ---- Item and tree ------------------------------------------------------
    forms::Label& Label2 = add<forms::Label>({ .name = "Label2", .left = 120, .top = 1250, .width = 2400,
        .height = 195, .caption = "Equipment Identification (ID):", .back_color = hierarchy_design::kGrey,
        .fore_color = hierarchy_design::kNavy, .font = hierarchy_design::kCaption, .back_style = 0,
        .auto_size = true });
    // Starts 100 to the right of Label2, whose box ends at 120 + 2400 = 2520.
    forms::ComboBox& Combo1 = add<forms::ComboBox>({ .name = "Combo1", .left = 2620, .top = 1200, .width = 6660,
        .height = 330, .tool_tip = "Equipment ID.", .font = hierarchy_design::kText,
        .style = hierarchy_design::kDropDownList, .sorted = true });
    // Must stay declared before TV1: members are initialised in order of declaration, and TV1's
    // initialiser takes the address of this one.
    forms::ImageList& ImageList1 = add<forms::ImageList>({ .name = "ImageList1" });
    // Ends at 1680 + 5820 = 7500, which leaves 210 above the button row.
    forms::TreeView& TV1 = add<forms::TreeView>({ .name = "TV1", .left = 120, .top = 1680, .width = 9195,
        .height = 5820, .font = hierarchy_design::kText, .image_list = &ImageList1 });

    // ---- Buttons ------------------------------------------------------------
    forms::CommandButton& Command1 = add<forms::CommandButton>(
        hierarchy_design::button("Command1", 120, "Expand all nodes."));
    // The buttons at the left stand 660 apart, 80 more than their width: 120, 780, 1440 and so on
    // to 3420.
    forms::CommandButton& Command2 = add<forms::CommandButton>(
        hierarchy_design::button("Command2", 780, "Collapse all nodes."));
    forms::CommandButton& cmdGO = add<forms::CommandButton>(
        hierarchy_design::button("cmdGO", 1440, "Jump to selected item."));
    forms::CommandButton& Command3 = add<forms::CommandButton>(
        hierarchy_design::button("Command3", 2100, "View details of selected item."));
    forms::CommandButton& Command31 = add<forms::CommandButton>(
        hierarchy_design::button("Command31", 2760, "Click to copy the hierarchy to your clipboard."));
    forms::CommandButton& Command20 = add<forms::CommandButton>(
        hierarchy_design::button("Command20", 3420, "Click to PRINT the hierarchy."));
    forms::PictureBox& Picture4 = add<forms::PictureBox>({ .name = "Picture4", .left = 4200, .top = 7800,
        .width = 345, .height = 345, .visible = false, .border_style = hierarchy_design::kBorderNone });
    // A build writes its progress here in place of the first caption, so its texts have to fit
    // 3015; the label ends at 7650, before Command4 at 8040.
    forms::Label& Label3 = add<forms::Label>({ .name = "Label3", .left = 4635, .top = 7860, .width = 3015,
        .height = 255, .caption = hierarchy_design::kBusyCaption, .visible = false,
        .back_color = hierarchy_design::kGrey, .font = hierarchy_design::kBusy, .back_style = 0 });
    forms::CommandButton& Command4 = add<forms::CommandButton>(
        hierarchy_design::button("Command4", 8040, "Click to show complete hierarchy."));
    // The one button of the row made with the cancel flag, which lets Esc press it.
    forms::CommandButton& Command25 = add<forms::CommandButton>(
        hierarchy_design::button("Command25", 8730, "Click to CLOSE asset hierarchy.", true));
};

}
