/*
 * Lays out the options window as two frames, one to choose between the standard header picture and
 * an own image file, one listing the replacement tags, with save and close below. Controls inside
 * a frame name it as their container, so the frame has to be declared before them. Neither header
 * option is given a starting value here, so the current choice has to be applied once the form
 * exists.
 */
#pragma once

#include "reports/ReportWindowDesign.h"

#include "platform/forms/CommandButton.h"
#include "platform/forms/CommonDialog.h"
#include "platform/forms/Form.h"
#include "platform/forms/Frame.h"
#include "platform/forms/Image.h"
#include "platform/forms/ListBox.h"
#include "platform/forms/OptionButton.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Shape.h"
#include "platform/forms/TextBox.h"

namespace reports {

// The reporting options: which header picture tops every printout, and the
// legend of the tags a print template may hold.
class frmReports : public forms::Form {
public:
    frmReports();

    // Built without design::band, which sets no back colour or border style: this band is white.
    forms::Shape& Shape1 = add<forms::Shape>({ .name = "Shape1", .left = -1080, .top = -120, .width = 12495,
        .height = 1095, .back_color = design::kWhite, .border_style = 0 });
    forms::PictureBox& Picture1 = add<forms::PictureBox>({ .name = "Picture1", .width = 1275, .height = 930,
        .border_style = design::kBorderNone, .auto_size = true });
    // With auto_size the picture decides the final size, so 2970 by 285 is only the starting one.
    forms::PictureBox& Picture4 = add<forms::PictureBox>({ .name = "Picture4", .left = 3120, .top = 330,
        .width = 2970, .height = 285, .back_color = design::kWhite, .border_style = design::kBorderNone,
        .auto_size = true });
    forms::PictureBox& picFade = add<forms::PictureBox>({ .name = "picFade", .left = -480, .top = 960,
        .width = 11475, .height = 180, .border_style = design::kBorderNone });

    // Child positions count from the frame's corner: Text1 at top 1560 lies at about 1080 + 1560 =
    // 2640 in the window and ends at 1880 of the frame's 2055.
    forms::Frame& Frame1 = add<forms::Frame>({ .name = "Frame1", .left = 120, .top = 1080, .width = 5930,
        .height = 2055, .caption = " Report Header ", .back_color = design::kGrey,
        .fore_color = design::kNavy, .font = design::arial(8.25f, true) });
    forms::OptionButton& Option1 = add<forms::OptionButton>({ .name = "Option1", .container = &Frame1,
        .left = 240, .top = 240, .width = 3735, .height = 255, .caption = "Use standard header on all printouts.",
        .tool_tip = "Select this option to use the standard header on printouts.",
        .back_color = design::kGrey, .font = design::arial(8.25f) });
    // stretch fits the picture to 5685 by 690 whatever its own size, so the preview may not show
    // its true proportions.
    forms::Image& Image1 = add<forms::Image>({ .name = "Image1", .container = &Frame1, .left = 120, .top = 495,
        .width = 5685, .height = 690, .tool_tip = "Standard header image.", .border_style = 1,
        .stretch = true });
    forms::OptionButton& Option2 = add<forms::OptionButton>({ .name = "Option2", .container = &Frame1,
        .left = 240, .top = 1300, .width = 3900, .height = 255,
        .caption = "Use your own defined header on all printouts.",
        .tool_tip = "Select this option to use your own header on printouts.",
        .back_color = design::kGrey, .font = design::arial(8.25f) });
    // Locked against typing, so the path changes only when code sets it.
    forms::TextBox& Text1 = add<forms::TextBox>({ .name = "Text1", .container = &Frame1, .left = 120,
        .top = 1560, .width = 4770, .height = 320, .tool_tip = "Displays the path to your selected image file.",
        .locked = true, .back_color = design::kWhite, .font = design::arial(8.25f) });
    // Smaller than what design::button makes and placed in the frame, so the two buttons beside
    // the path spell out their designs, style included.
    forms::CommandButton& Command1 = add<forms::CommandButton>({ .name = "Command1", .container = &Frame1,
        .left = 4930, .top = 1560, .width = 420, .height = 325,
        .tool_tip = "Click to select your header image file.", .style = 1 });
    forms::CommandButton& Command2 = add<forms::CommandButton>({ .name = "Command2", .container = &Frame1,
        .left = 5380, .top = 1560, .width = 420, .height = 325,
        .tool_tip = "Click to view your selected header image.", .back_color = forms::Color(0x0015FFF5),
        .style = 1 });

    // Starts at 3240, 105 below the end of Frame1 (1080 + 2055 = 3135); the buttons at 6240 keep
    // the same 105 below this frame.
    forms::Frame& Frame2 = add<forms::Frame>({ .name = "Frame2", .left = 120, .top = 3240, .width = 5895,
        .height = 2895, .caption = " Replacement Tags ", .back_color = design::kGrey,
        .fore_color = design::kNavy, .font = design::arial(8.25f, true) });
    // Not marked sorted, unlike the report lists, so the order in which tags are added matters;
    // fixed-width type lines up columns padded with spaces.
    forms::ListBox& List1 = add<forms::ListBox>({ .name = "List1", .container = &Frame2, .left = 120,
        .top = 300, .width = 5655, .height = 2535, .tool_tip = "Available replacement tags.",
        .back_color = design::kWhite, .fore_color = forms::rgb(0, 0, 0),
        .font = forms::Font { .name = "Courier New", .size = 9 } });

    forms::CommandButton& Command16 = add<forms::CommandButton>(
        design::button("Command16", 120, 6240, "Click to save the reporting options."));
    // Ends the column of frames at the left; Command15 closes the row at 5450 + 580 = 6030, inside
    // Frame1's right edge at 6050.
    forms::CommandButton& Command15 = [this]() -> forms::CommandButton& {
        auto d = design::button("Command15", 5450, 6240, "Click to close the reporting options menu.");
        d.cancel_button = true;
        return add<forms::CommandButton>(d);
    }();
    forms::CommonDialog& CD1 = add<forms::CommonDialog>({ .name = "CD1" });
};

}
