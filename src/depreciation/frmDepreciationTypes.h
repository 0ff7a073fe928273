/*
 * Builds the controls of the settings form while the form is constructed. Each control is a
 * reference to an object made by add, either directly or through the private helpers, which hold
 * the position, size and look that controls of one kind share. The initializers run in declaration
 * order, so a frame has to stand above the controls placed in it. Positions are in twips; those of
 * a control in a frame count from the frame, the others from the form.
 */
#pragma once

#include "depreciation/DepreciationDesign.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"
#include "platform/forms/Frame.h"
#include "platform/forms/Label.h"
#include "platform/forms/OptionButton.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Shape.h"

namespace depreciation {

// The depreciation settings: the start-date rule, the stop at the retired
// date, the method and which chart series start with their labels shown.
// See DepreciationSettings.h for its handlers.
class frmDepreciationTypes : public forms::Form {
public:
    frmDepreciationTypes();

    // ---- Header band --------------------------------------------------------
    forms::Shape& Shape1 = add<forms::Shape>({ .name = "Shape1", .left = -360, .top = -120, .width = 8400,
        .height = 1095, .back_color = design::kNavy, .fore_color = design::kNavy,
        .border_style = design::kBorderNone, .back_style = 1 });
    forms::PictureBox& Picture3 = add<forms::PictureBox>({ .name = "Picture3", .width = 1275, .height = 930,
        .border_style = design::kBorderNone, .auto_size = true });
    // Starts left of the form and ends at -480 + 8400 = 7920, the right edge of the client area.
    // Its top of 960 lies 15 twips above the band's lower edge (-120 + 1095 = 975), so no gap
    // shows between them.
    forms::PictureBox& picFade = add<forms::PictureBox>({ .name = "picFade", .left = -480, .top = 960,
        .width = 8400, .height = 180, .border_style = design::kBorderNone });
    forms::PictureBox& Picture2 = add<forms::PictureBox>({ .name = "Picture2", .left = 4440, .top = 320,
        .width = 2850, .height = 285, .border_style = design::kBorderNone, .auto_size = true });

    // ---- Date options -------------------------------------------------------
    forms::Label& Label1 = caption("Label1", 1115, "Date Options:");
    // Ends at 1320 + 1695 = 3015, above the next caption at 3220; a taller frame means moving
    // everything below it.
    forms::Frame& Frame1 = frame("Frame1", 1320, 1695);
    forms::OptionButton& Option1 = option("Option1", Frame1, 240, "Use PURCHASE DATE.");
    forms::OptionButton& Option2 = option("Option2", Frame1, 480, "Use INSTALL DATE.");
    forms::OptionButton& Option3 = option("Option3", Frame1, 720,
        "Use PURCHASE or INSTALL DATE, but PURCHASE DATE takes precendence.");
    forms::OptionButton& Option4 = option("Option4", Frame1, 960,
        "Use PURCHASE or INSTALL DATE, but INSTALL DATE takes precendence.");
    // Stands 360 twips below the last option instead of the usual 240, which sets it apart from
    // the date choice; it ends at 1560, inside the frame's 1695.
    forms::CheckBox& Check1 = check("Check1", Frame1, 1320, "Stop depreciation on date retired.");

    // ---- Method -------------------------------------------------------------
    forms::Label& Label2 = caption("Label2", 3220, "Depreciation Method:");
    forms::Frame& Frame2 = frame("Frame2", 3435, 1095);
    forms::OptionButton& Option5 = option("Option5", Frame2, 240, "Sum of Years Depreciation");
    forms::OptionButton& Option6 = option("Option6", Frame2, 480, "Straight Line");
    forms::OptionButton& Option7 = option("Option7", Frame2, 720, "None - Full Range Depreciation");
    // The options end at 240 + 6200 = 6440, so a left of 6500 keeps the picture clear of them.
    forms::PictureBox& Picture1 = add<forms::PictureBox>({ .name = "Picture1", .container = &Frame2,
        .left = 6500, .top = 240, .width = 720, .height = 720, .back_color = design::kGrey,
        .border_style = design::kBorderNone, .auto_size = true });

    // ---- View options -------------------------------------------------------
    forms::Label& Label3 = caption("Label3", 4640, "View Options:");
    forms::Frame& Frame3 = frame("Frame3", 4840, 1095);
    // Check1 is taken by the retired date, so Check2 to Check4 here correspond to Check1 to Check3
    // of the depreciation window.
    forms::CheckBox& Check2 = check("Check2", Frame3, 240, "Show Current Values.");
    forms::CheckBox& Check3 = check("Check3", Frame3, 480, "Show Accumulated Values.");
    forms::CheckBox& Check4 = check("Check4", Frame3, 720, "Show Depreciation Values");

    // ---- Buttons ------------------------------------------------------------
    forms::CommandButton& cmdSave = add<forms::CommandButton>({ .name = "cmdSave", .left = 120, .top = 6180,
        .width = 580, .height = 480, .tool_tip = "Click to save settings.", .style = design::kGraphical });
    // The constructor turns the control box off, so the form has no close box of its own; as the
    // cancel button this one also answers Escape.
    forms::CommandButton& Command5 = add<forms::CommandButton>({ .name = "Command5", .left = 7200, .top = 6180,
        .width = 580, .height = 480, .tool_tip = "Click to close screen.", .style = design::kGraphical,
        .cancel_button = true });

private:
    forms::Label& caption(const char* name, forms::Twips top, const char* text)
    {
        return add<forms::Label>({ .name = name, .left = 120, .top = top, .width = 2400, .height = 195,
            .caption = text, .back_color = design::kGrey, .fore_color = design::kNavy,
            .font = design::arial(8.25f, true), .auto_size = true });
    }
    // Each frame spans 120 to 7815 of the 7920 twips; only top and height vary.
    forms::Frame& frame(const char* name, forms::Twips top, forms::Twips height)
    {
        return add<forms::Frame>({ .name = name, .left = 120, .top = top, .width = 7695, .height = height,
            .back_color = design::kGrey });
    }
    // The frame is kept by address as the container, so it must be a control already added to the
    // form.
    forms::OptionButton& option(const char* name, forms::Frame& in, forms::Twips top, const char* text)
    {
        return add<forms::OptionButton>({ .name = name, .container = &in, .left = 240, .top = top,
            .width = 6200, .height = 240, .caption = text, .back_color = design::kGrey,
            .font = design::arial(8.25f) });
    }
    forms::CheckBox& check(const char* name, forms::Frame& in, forms::Twips top, const char* text)
    {
        return add<forms::CheckBox>({ .name = name, .container = &in, .left = 240, .top = top, .width = 6200,
            .height = 240, .caption = text, .back_color = design::kGrey, .font = design::arial(8.25f) });
    }
};

}
