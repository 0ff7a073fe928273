/*
 * Builds the window's controls while the form object itself is being constructed. Each control
 * member is a reference bound in place by add<>(), directly or through caption_label and
 * value_label, so the order of declaration is the order of creation. Picture3 has to stand above
 * the controls that name it as container, since its reference must be bound before they take its
 * address. Positions are plain twips that depend on one another: bands, rules and text rows line
 * up only through their numbers, so moving one can mean moving its neighbours.
 */
#pragma once

#include "services/windows/WindowDesign.h"

#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/Line.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Shape.h"

#include <string>

namespace addin {

// The About box: the product, the signed-in account, the version, and a
// link to the maker's web site. It has no close box; Command1 closes it by
// a click, Enter or Esc.
class frmAbout : public forms::Form {
public:
    // The member initialisers below run before the constructor's body, so the body can use any of
    // the controls.
    frmAbout();

    // ---- Top band ---------------------------------------------------------
    forms::Shape& Shape3 = add<forms::Shape>({ .name = "Shape3", .left = -120, .top = -120, .width = 8775,
        .height = 1095, .back_color = services::window_design::kWhite, .fore_color = services::window_design::kWhite });
    forms::PictureBox& Picture2 = add<forms::PictureBox>({ .name = "Picture2", .width = 1275, .height = 930,
        .back_color = services::window_design::kWhite, .border_style = services::window_design::kBorderNone, .auto_size = true });
    forms::PictureBox& Picture4 = add<forms::PictureBox>({ .name = "Picture4", .left = 5500, .top = 320,
        .width = 1050, .height = 315, .back_color = services::window_design::kWhite,
        .border_style = services::window_design::kBorderNone, .auto_size = true });
    // Overlaps the white band slightly: Shape3 ends at -120 + 1095 = 975 and this strip starts at
    // 960, so no gap shows between them. Keep that overlap when either one is moved.
    forms::PictureBox& picFade = add<forms::PictureBox>({ .name = "picFade", .left = -60, .top = 960,
        .width = 6800, .height = 300, .back_color = services::window_design::kGrey,
        .border_style = services::window_design::kBorderNone });

    // ---- Panel ------------------------------------------------------------
    forms::PictureBox& Picture3 = add<forms::PictureBox>({ .name = "Picture3", .left = 120, .top = 1080,
        .width = 6375, .height = 4095, .back_color = services::window_design::kGrey,
        .border_style = services::window_design::kBorderNone });
    // The panel's grey shows only where neither white shape covers it. This one ends at -120 +
    // 1335 = 1215, just past Line1 at 1200, and Shape2 starts at 2640, so the account rows from
    // 1320 to 2040 stand on grey.
    forms::Shape& Shape1 = add<forms::Shape>({ .name = "Shape1", .container = &Picture3, .top = -120,
        .width = 6375, .height = 1335, .back_color = services::window_design::kWhite, .fore_color = services::window_design::kWhite });
    // Starts at the height of Line2 and ends at 2640 + 1695 = 4335, past the panel's 4095, so the
    // white reaches the bottom edge.
    forms::Shape& Shape2 = add<forms::Shape>({ .name = "Shape2", .container = &Picture3, .top = 2640,
        .width = 6375, .height = 1695, .back_color = services::window_design::kWhite, .fore_color = services::window_design::kWhite });
    // With auto_size the box takes the size of its picture. At the size given here it ends at 260
    // + 930 = 1190, only 10 above Line1, so a taller picture would cross the rule.
    forms::PictureBox& Picture1 = add<forms::PictureBox>({ .name = "Picture1", .container = &Picture3,
        .left = 150, .top = 260, .width = 1275, .height = 930, .tool_tip = "Keldor logo.",
        .back_color = services::window_design::kWhite, .border_style = services::window_design::kBorderNone, .auto_size = true });
    forms::Label& Label2 = add<forms::Label>({ .name = "Label2", .container = &Picture3, .left = 3240, .top = 120,
        .width = 3000, .height = 240, .caption = "Mivo Keldor", .font = services::window_design::arial(9.75f, true), .back_style = 0, .auto_size = true });
    forms::Label& Label4 = add<forms::Label>({ .name = "Label4", .container = &Picture3, .left = 3240, .top = 360,
        .width = 3000, .height = 240, .caption = "v.X.X.X", .font = services::window_design::arial(9.75f, true), .back_style = 0, .auto_size = true });
    forms::Label& Label3 = add<forms::Label>({ .name = "Label3", .container = &Picture3, .left = 3240, .top = 615,
        .width = 3000, .height = 195, .caption = "Copyright \u00A9 2018 Varnolt Systems.", .font = services::window_design::arial(8.25f), .back_style = 0,
        .auto_size = true });
    forms::Label& Label5 = add<forms::Label>({ .name = "Label5", .container = &Picture3, .left = 3240, .top = 840,
        .width = 3000, .height = 195, .caption = "All rights reserved.", .font = services::window_design::arial(8.25f), .back_style = 0,
        .auto_size = true });
    forms::Line& Line1 = add<forms::Line>({ .name = "Line1", .container = &Picture3,
        .fore_color = services::window_design::kRuleGrey, .x1 = 0, .y1 = 1200, .x2 = 6375, .y2 = 1200 });
    forms::Line& Line2 = add<forms::Line>({ .name = "Line2", .container = &Picture3,
        .fore_color = services::window_design::kRuleGrey, .x1 = 0, .y1 = 2640, .x2 = 6375, .y2 = 2640 });

    // The captions share a right edge: 960 + 960 and 120 + 1800 both give 1920. Rows are 240
    // apart, and a new one has to end above Line2 at 2640.
    forms::Label& Label7 = caption_label("Label7", 960, 1320, 960, "Name:");
    forms::Label& Label11 = caption_label("Label11", 120, 1560, 1800, "Account Name / No.:");
    forms::Label& Label12 = caption_label("Label12", 960, 1800, 960, "Title:");
    forms::Label& Label8 = caption_label("Label8", 960, 2040, 960, "Access:");
    // Values pair with captions by their top, not by their number: Label9 with Label7 at 1320,
    // Label13 with Label11 at 1560, Label14 with Label12 at 1800, Label10 with Label8 at 2040.
    forms::Label& Label9 = value_label("Label9", 1320, "Your Account Name.");
    forms::Label& Label13 = value_label("Label13", 1560, "Your Account Number.");
    forms::Label& Label14 = value_label("Label14", 1800, "Your Account Title.");
    forms::Label& Label10 = value_label("Label10", 2040, "Your Role (Access Level).");

    // The caption wraps inside the fixed width of 6015. A change of wording, font or width moves
    // the end of its second line, and Label15.left has to follow.
    forms::Label& Label6 = add<forms::Label>({ .name = "Label6", .container = &Picture3, .left = 120, .top = 2760,
        .width = 6015, .height = 615,
        .caption = "For more information about this add-in, or to learn more about additional add-ins for your "
                   "MIVO console, visit us at",
        .font = services::window_design::arial(8.25f), .back_style = 0 });
    // The link follows "visit us at", the end of the note's second line; in
    // the fonts this system draws with that line ends near 2550 twips.
    forms::Label& Label15 = add<forms::Label>({ .name = "Label15", .container = &Picture3, .left = 2640,
        .top = 2970, .width = 2175, .height = 255, .caption = link_caption(),
        .tool_tip = "Visit the Varnolt Systems web site.", .fore_color = services::window_design::kNavy,
        .font = forms::Font { .name = "Arial", .size = 8.25f, .bold = true, .underline = true },
        .mouse_pointer = forms::vbCustom, .back_style = 0 });
    // Ends at 90 + 2850 = 2940 at the size given here, 210 short of Label17; a wider picture would
    // run into that text.
    forms::PictureBox& picLogo = add<forms::PictureBox>({ .name = "picLogo", .container = &Picture3, .left = 90,
        .top = 3240, .width = 2850, .height = 600, .tool_tip = "Varnolt Systems, Inc. logo.",
        .back_color = services::window_design::kWhite, .border_style = services::window_design::kBorderNone, .auto_size = true });
    forms::Label& Label17 = add<forms::Label>({ .name = "Label17", .container = &Picture3, .left = 3150,
        .top = 3465, .width = 3000, .height = 195, .caption = "Mivo is a product of Varnolt Systems.",
        .fore_color = services::window_design::kNavy,
        .font = forms::Font { .name = "Arial", .size = 8.25f, .italic = true }, .back_style = 0, .alignment = 2,
        .auto_size = true });

    // Both key flags sit on one button, so a single click handler serves mouse, Enter and Esc. It
    // stands on the form, not in the panel, which ends at 1080 + 4095 = 5175.
    forms::CommandButton& Command1 = add<forms::CommandButton>({ .name = "Command1", .left = 5930, .top = 5280,
        .width = 580, .height = 480, .tool_tip = "Click to close the About screen.", .style = 1,
        .default_button = true, .cancel_button = true });

private:
    // Static, as it is called for Label15 while the object is still under construction and needs
    // nothing from it.
    static std::string link_caption();
    // Runs from member initialisers, so it may rely only on the base form and on members declared
    // above its first caller, Picture3 among them.
    forms::Label& caption_label(const char* name, forms::Twips left, forms::Twips top, forms::Twips width,
        const char* caption);
    forms::Label& value_label(const char* name, forms::Twips top, const char* tool_tip);
};

}
