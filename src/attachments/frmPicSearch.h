/*
 * Lays out the image browser and keeps the state of one showing. The wall is nested: Picture1 is
 * the outer panel, Picture2 the viewport inside it, and picHolder carries the thumbnails inside
 * that, with the scroll bar beside it. Thumbnails belong to the control array Image1, whose
 * element 0 is created here and hidden. A progress panel, also hidden at first, lies over the
 * wall. Members are built in declaration order, so containers come before what they contain.
 */
#pragma once

#include "attachments/WindowDesign.h"

#include "platform/forms/CommandButton.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"
#include "platform/forms/Image.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/ProgressBar.h"
#include "platform/forms/Shape.h"
#include "platform/forms/VScrollBar.h"

#include <cstdint>

namespace attachments {

// Leaves equal margins in Picture1: 60 on the left, 13095 for the viewport and 60 on the right
// make its 13215.
inline constexpr forms::Twips kViewportWidth = 13095;

// The image browser: a wall of square thumbnails, one per item of the main
// window's filters that has an image path. Its handlers are in ImageBrowser.h.
class frmPicSearch : public forms::Form {
public:
    frmPicSearch();

    // ---- Header -------------------------------------------------------------
    forms::Shape& Shape1 = add<forms::Shape>({ .name = "Shape1", .width = 13395, .height = 1095,
        .back_color = design::kDarkBlue, .fore_color = design::kDarkBlue, .border_style = design::kBorderNone,
        .back_style = 1 });
    // Takes the size of its picture once one is loaded, because of auto_size.
    forms::PictureBox& Picture3 = add<forms::PictureBox>({ .name = "Picture3", .width = 1275, .height = 930,
        .back_color = design::kWhite, .border_style = design::kBorderNone, .auto_size = true });
    // Overlaps the last 45 twips of the header band, whose bottom is at 1095 while this starts at
    // 960 and ends at 1140.
    forms::PictureBox& picFade = add<forms::PictureBox>({ .name = "picFade", .left = -720, .top = 960,
        .width = 14105, .height = 180, .border_style = design::kBorderNone });
    // Grows or shrinks from its left edge when a picture is loaded, so a picture wider than 2010
    // reaches further right than 13055.
    forms::PictureBox& Picture5 = add<forms::PictureBox>({ .name = "Picture5", .left = 11045, .top = 330,
        .width = 2010, .height = 285, .back_color = design::kDarkBlue, .border_style = design::kBorderNone,
        .auto_size = true });
    forms::Label& Label12 = add<forms::Label>({ .name = "Label12", .left = 120, .top = 1170, .width = 13000,
        .height = 195,
        .caption = "Click an image to view corresponding equipment ID / Double-Click on the image to jump to "
                   "equipment ID:",
        .back_color = design::kGrey, .fore_color = design::kNavy, .font = design::kCaption });

    // ---- The wall -----------------------------------------------------------
    forms::PictureBox& Picture1 = add<forms::PictureBox>({ .name = "Picture1", .left = 45, .top = 1425,
        .width = 13215, .height = 6735, .back_color = design::kWhite, .border_style = design::kBorderNone });
    // Clips whatever picHolder shows beyond it, so a holder taller than 6615 is seen only in part.
    forms::PictureBox& Picture2 = add<forms::PictureBox>({ .name = "Picture2", .container = &Picture1,
        .left = 60, .top = 60, .width = kViewportWidth, .height = 6615, .back_color = design::kWhite,
        .border_style = design::kBorderNone });
    // Thumbnails are placed relative to this box and move with it. Its right edge, 120 + 12600 =
    // 12720, stays clear of the scroll bar at 12800; widening it by more than 80 would put it
    // under the bar.
    forms::PictureBox& picHolder = add<forms::PictureBox>({ .name = "picHolder", .container = &Picture2,
        .left = 120, .width = 12600, .height = 6480, .back_color = design::kWhite,
        .border_style = design::kBorderNone });
    // A child of Picture2 and not of picHolder, so it stays in place when the holder moves. It
    // starts hidden with an empty range, 0 to 0, which leaves nothing to scroll until a maximum is
    // set.
    forms::VScrollBar& VScroll1 = add<forms::VScrollBar>({ .name = "VScroll1", .container = &Picture2,
        .left = 12800, .width = 300, .height = 6495, .visible = false, .min = 0, .max = 0,
        .small_change = 1000, .large_change = 2000 });
    forms::ControlArray<forms::Image>& Image1 = add_array<forms::Image>("Image1");
    // Added to the array declared just above, so the order of the two matters. With stretch on, a
    // picture is scaled to the control's size; without it the control would take the picture's
    // size and break the grid. Being index 0, it takes that number away from the visible
    // thumbnails.
    forms::Image& Image1_0 = Image1.add({ .index = 0, .container = &picHolder, .width = 2055, .height = 615,
        .visible = false, .border_style = design::kBorderNone, .stretch = true });
    forms::Image& Image2 = add<forms::Image>({ .name = "Image2", .visible = false });

    // ---- Progress -----------------------------------------------------------
    forms::PictureBox& Picture4 = add<forms::PictureBox>({ .name = "Picture4", .left = 3600, .top = 3960,
        .width = 6135, .height = 855, .visible = false, .back_color = design::kGrey, .border_style = 1 });
    // Lies inside Picture4, so showing or hiding that panel takes this label and the bar below
    // along.
    forms::Label& Label1 = add<forms::Label>({ .name = "Label1", .container = &Picture4, .left = 120,
        .top = 90, .width = 5800, .height = 195, .caption = "Loading images....", .back_color = design::kGrey,
        .fore_color = design::kNavy, .font = design::kCaption });
    forms::ProgressBar& pb1 = add<forms::ProgressBar>({ .name = "pb1", .container = &Picture4, .left = 120,
        .top = 360, .width = 5835, .height = 315 });

    // ---- Footer -------------------------------------------------------------
    forms::Label& Label20 = add<forms::Label>({ .name = "Label20", .left = 45, .top = 8280, .width = 1215,
        .height = 285, .caption = "0", .tool_tip = "Displays the number of images.", .back_color = design::kDarkBlue,
        .fore_color = design::kWhite, .font = design::kCaption, .alignment = 2 });
    // A picture box used as a button: it has a tool tip but, unlike a command button, is no target
    // for Enter or Esc.
    forms::PictureBox& Picture6 = add<forms::PictureBox>({ .name = "Picture6", .left = 1380, .top = 8220,
        .width = 480, .height = 420, .tool_tip = "Zoom image.", .back_color = design::kGrey,
        .border_style = design::kBorderNone });
    forms::Label& Label2 = add<forms::Label>({ .name = "Label2", .left = 1980, .top = 8310, .width = 10400,
        .height = 285, .back_color = design::kGrey, .fore_color = design::kNavy, .font = design::kCaption });
    // Also answers Esc. The form is built without a control box, so its title bar offers no other
    // way to close.
    forms::CommandButton& Command5 = add<forms::CommandButton>({ .name = "Command5", .left = 12680, .top = 8190,
        .width = 580, .height = 480, .tool_tip = "Click to close the image browser.", .style = design::kGraphical,
        .cancel_button = true });

    // ---- State of one showing -----------------------------------------------
    std::uint8_t mWallBuilt = 0;
    std::int32_t mChosenIndex = 0;
    // Window events run in the middle of building the wall, so a handler can be called while only
    // part of the thumbnails exist.
    bool mBuilding = false;
    // Twips per unit of the scroll bar, whose range holds 16 bits only.
    int mScrollUnit = 1;
};

}
