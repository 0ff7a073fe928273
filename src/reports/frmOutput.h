/*
 * Builds the output window's controls through member initialisers, which run in declaration order
 * once the Form base exists. Each member is a reference to the control that add returns, so a
 * control can name an earlier one, as the grid does with its data source. The controls that tell
 * of progress start hidden and stay so until code shows them.
 */
#pragma once

#include "reports/ReportWindowDesign.h"

#include "platform/forms/CommandButton.h"
#include "platform/forms/CommonDialog.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/FlexGrid.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Shape.h"

namespace reports {

// The report output window: one report's rows in a grid bound to a data
// source over the equipment database, and its five commands (Excel, copy
// cell, CSV, print, close). Always shown modal.
class frmOutput : public forms::Form {
public:
    frmOutput();

    forms::Shape& Shape1 = add<forms::Shape>(design::band(-120, -120, 11700, 1080));
    forms::PictureBox& Picture1 = add<forms::PictureBox>({ .name = "Picture1", .width = 1275, .height = 930,
        .border_style = design::kBorderNone });
    // Navy like the band behind it, so the box itself does not stand out.
    forms::PictureBox& Picture2 = add<forms::PictureBox>({ .name = "Picture2", .left = 8880, .top = 300,
        .width = 2400, .height = 480, .back_color = design::kNavy, .border_style = design::kBorderNone });
    // Has to stay above MFG1: the grid's initialiser takes this control's address, and the
    // reference would not be bound yet if the order were swapped.
    forms::DataControl& Data1 = add<forms::DataControl>({ .name = "Data1", .visible = false });
    forms::FlexGrid& MFG1 = add<forms::FlexGrid>({ .name = "MFG1", .top = 990, .width = 11295, .height = 6110,
        .tool_tip = "Report output.", .font = design::arial(8.25f), .data_source = &Data1 });
    // Lies across the middle of the grid, which spans 990 to 7100, with the percentage of Label2
    // directly below.
    forms::Label& Label1 = add<forms::Label>({ .name = "Label1", .top = 3360, .width = 11385, .height = 495,
        .caption = "Exporting Report to Excel... Please wait.", .visible = false, .font = design::arial(21.75f),
        .back_style = 0, .alignment = 2 });
    forms::Label& Label2 = add<forms::Label>({ .name = "Label2", .top = 3840, .width = 11385, .height = 495,
        .caption = "0%", .visible = false, .fore_color = design::kRed, .font = design::arial(21.75f),
        .back_style = 0, .alignment = 2 });
    // The four left buttons stand 675 apart, 580 of width and a gap of 95: 90, 765, 1440, 2115.
    forms::CommandButton& Command1 = add<forms::CommandButton>(
        design::button("Command1", 90, 7200, "Click to export report to an excel spreadsheet."));
    forms::CommandButton& Command2 = add<forms::CommandButton>(
        design::button("Command2", 765, 7200, "Click to copy selected cell information to your clipboard."));
    forms::CommandButton& Command3 = add<forms::CommandButton>(
        design::button("Command3", 1440, 7200, "Click to export report to a CSV file."));
    forms::CommandButton& Command10 = add<forms::CommandButton>(
        design::button("Command10", 2115, 7200, "Click to PRINT report."));
    // Wide enough for the percentage the printout adds to the caption on
    // one line: the label holds one line only.
    forms::Label& Label3 = add<forms::Label>({ .name = "Label3", .left = 3240, .top = 7335, .width = 4800,
        .height = 255, .caption = "Processing... please wait.", .visible = false,
        .font = design::arial(8.25f, true, true) });
    // Ends at 3180, 60 short of Label3, so the two hidden controls can appear side by side.
    forms::PictureBox& Picture4 = add<forms::PictureBox>({ .name = "Picture4", .left = 2880, .top = 7320,
        .width = 300, .height = 300, .visible = false, .border_style = design::kBorderNone });
    // Its right edge, 10710 + 580 = 11290, stays within the grid's 11295.
    forms::CommandButton& Command5 = [this]() -> forms::CommandButton& {
        auto d = design::button("Command5", 10710, 7200, "Click to close the report output screen.");
        d.cancel_button = true;
        return add<forms::CommandButton>(d);
    }();
    forms::CommonDialog& CD1 = add<forms::CommonDialog>({ .name = "CD1" });
};

}
