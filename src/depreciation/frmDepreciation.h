#pragma once

#include "depreciation/DepreciationDesign.h"
#include "platform/forms/Chart.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/FlexGrid.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Shape.h"

namespace depreciation {

// The depreciation window: the schedule as a grid and as a chart of three
// series, the label switches of the series and the export to a workbook.
// See DepreciationWindow.h for its handlers.
class frmDepreciation : public forms::Form {
public:
    frmDepreciation();

    // The schedule is wider than its design so that its headings show whole
    // at every screen scale; the graph and its switches stand right of it.
    static constexpr forms::Twips kGridWidth = 4815;
    static constexpr forms::Twips kGraphLeft = 5040;
    // The captions start where the fade strip ends (940 + 180), not 40 twips
    // higher: the strip is drawn over labels and would cut off their tops.
    static constexpr forms::Twips kCaptionTop = 1120;

    // ---- Header band --------------------------------------------------------
    forms::Shape& Shape1 = add<forms::Shape>({ .name = "Shape1", .left = -720, .top = -140, .width = 14000,
        .height = 1095, .back_color = design::kNavy, .fore_color = design::kNavy,
        .border_style = design::kBorderNone, .back_style = 1 });
    forms::PictureBox& Picture1 = add<forms::PictureBox>({ .name = "Picture1", .width = 1275, .height = 930,
        .border_style = design::kBorderNone, .auto_size = true });
    forms::PictureBox& picFade = add<forms::PictureBox>({ .name = "picFade", .left = -360, .top = 940,
        .width = 14000, .height = 180, .border_style = design::kBorderNone });
    forms::PictureBox& Picture2 = add<forms::PictureBox>({ .name = "Picture2", .left = 9705, .top = 320,
        .width = 3375, .height = 285, .border_style = design::kBorderNone, .auto_size = true });

    // ---- Captions -----------------------------------------------------------
    forms::Label& Label1 = add<forms::Label>({ .name = "Label1", .left = 120, .top = kCaptionTop, .width = 2400,
        .height = 195, .caption = "Depreciation Schedule:", .back_color = design::kGrey,
        .fore_color = design::kNavy, .font = design::arial(8.25f, true), .auto_size = true });
    forms::Label& Label2 = add<forms::Label>({ .name = "Label2", .left = kGraphLeft, .top = kCaptionTop, .width = 2400,
        .height = 195, .caption = "Depreciation Graph:", .back_color = design::kGrey,
        .fore_color = design::kNavy, .font = design::arial(8.25f, true), .auto_size = true });

    // Beneath the grid, which paints over it: seen only while the grid is hidden.
    forms::Label& Label3 = add<forms::Label>({ .name = "Label3", .left = 120, .top = 3000, .width = kGridWidth,
        .height = 615, .caption = "Exporting...", .visible = false, .font = design::arial(21.75f),
        .back_style = 0, .alignment = 2 });

    // ---- Schedule -----------------------------------------------------------
    forms::FlexGrid& GRD1 = add<forms::FlexGrid>({ .name = "GRD1", .left = 120, .top = 1320, .width = kGridWidth,
        .height = 6145, .font = design::arial(8.25f), .rows = 2, .cols = 5 });
    forms::Chart& m1 = add<forms::Chart>({ .name = "m1", .left = kGraphLeft, .top = 1320, .width = 13055 - kGraphLeft,
        .height = 6145 });

    // ---- Label switches -----------------------------------------------------
    forms::CheckBox& Check1 = add<forms::CheckBox>({ .name = "Check1", .left = kGraphLeft, .top = 7485, .width = 2400,
        .height = 195, .caption = "Show Current Values", .back_color = design::kGrey,
        .font = design::arial(8.25f), .value = 1 });
    forms::CheckBox& Check2 = add<forms::CheckBox>({ .name = "Check2", .left = kGraphLeft, .top = 7685, .width = 2400,
        .height = 195, .caption = "Show Accumulated Values", .back_color = design::kGrey,
        .font = design::arial(8.25f) });
    forms::CheckBox& Check3 = add<forms::CheckBox>({ .name = "Check3", .left = kGraphLeft, .top = 7885, .width = 2400,
        .height = 195, .caption = "Show Depreciation Values", .back_color = design::kGrey,
        .font = design::arial(8.25f) });

    // ---- Buttons ------------------------------------------------------------
    forms::CommandButton& Command1 = add<forms::CommandButton>({ .name = "Command1", .left = 120, .top = 7585,
        .width = 580, .height = 480, .tool_tip = "Click to export report to an excel spreadsheet.",
        .style = design::kGraphical });
    forms::CommandButton& Command15 = add<forms::CommandButton>({ .name = "Command15", .left = 12475,
        .top = 7585, .width = 580, .height = 480, .tool_tip = "Click to close the data export screen.",
        .style = design::kGraphical, .cancel_button = true });
};

}
