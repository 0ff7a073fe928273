#pragma once

#include "templates/TemplateDesign.h"

#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Shape.h"
#include "platform/forms/TextBox.h"

#include <array>
#include <string>

namespace templates {

inline constexpr int kTemplateRows = 13;
// The characters a value box takes, as its column holds them.
inline constexpr int kTemplateValueLength = 60;

// "Asset Template": the 13 user-defined fields of the main window's item,
// one row per field number with the template's title on the left and the
// item's value on the right. See TemplateWindow.h for its handlers.
//
// The boxes of the first two rows are named crosswise (row 1 is Text2 and
// Text15, row 2 is Text1 and Text14); every reader and writer goes through
// TitleBox and ValueBox, never through the numbers in the names.
class frmTemplate : public forms::Form {
    // Filled by the boxes' declarations below, so declared before them.
    std::array<forms::TextBox*, kTemplateRows> m_titles {};
    std::array<forms::TextBox*, kTemplateRows> m_values {};

public:
    frmTemplate();

    // Row 1 to 13, that is field number "1" to "13".
    forms::TextBox& TitleBox(int row) const { return *m_titles.at(row - 1); }
    forms::TextBox& ValueBox(int row) const { return *m_values.at(row - 1); }
    // Whether every title box is exactly empty (a title of blanks counts).
    bool AllTitlesEmpty() const;

    // ---- Header band --------------------------------------------------------
    forms::Shape& Shape1 = add<forms::Shape>(design::headerBand(-120, 9255));
    forms::PictureBox& Picture1 = add<forms::PictureBox>({ .name = "Picture1", .width = 1275, .height = 930,
        .back_color = design::kWhite, .border_style = design::kBorderNone, .auto_size = true });
    forms::PictureBox& Picture3 = add<forms::PictureBox>({ .name = "Picture3", .left = 7260, .top = 330,
        .width = 1515, .height = 255, .back_color = design::kWhite, .border_style = design::kBorderNone });
    forms::PictureBox& picFade = add<forms::PictureBox>({ .name = "picFade", .top = 960, .width = 9315,
        .height = 130, .border_style = design::kBorderNone });

    // ---- The field panel ----------------------------------------------------
    forms::PictureBox& Picture2 = add<forms::PictureBox>({ .name = "Picture2", .left = 120, .top = 1080,
        .width = 8655, .height = 5295, .back_color = design::kGrey, .border_style = design::kBorderNone });
    forms::PictureBox& Picture4 = add<forms::PictureBox>({ .name = "Picture4", .container = &Picture2,
        .width = 8655, .height = 375, .back_color = design::kNavy, .border_style = design::kBorderNone });
    forms::Label& Label2 = add<forms::Label>({ .name = "Label2", .container = &Picture4, .left = 60, .top = 75,
        .width = 3195, .height = 240, .caption = " U S E R - D E F I N E D    F I E L D",
        .fore_color = design::kWhite, .font = design::kHeading, .back_style = 0 });
    forms::Label& Label49 = add<forms::Label>({ .name = "Label49", .container = &Picture4, .left = 3360,
        .top = 75, .width = 5235, .height = 240, .caption = "  F I E L D    V A L U E ",
        .fore_color = design::kWhite, .font = design::kHeading, .back_style = 0 });

    // Declared row by row, title then value, which is also the tab order.
    forms::TextBox& Text2 = title(1, "Text2", 480);
    forms::TextBox& Text15 = value(1, "Text15", 480);
    forms::TextBox& Text1 = title(2, "Text1", 840);
    forms::TextBox& Text14 = value(2, "Text14", 840);
    forms::TextBox& Text3 = title(3, "Text3", 1200);
    forms::TextBox& Text16 = value(3, "Text16", 1200);
    forms::TextBox& Text4 = title(4, "Text4", 1560);
    forms::TextBox& Text17 = value(4, "Text17", 1560);
    forms::TextBox& Text5 = title(5, "Text5", 1920);
    forms::TextBox& Text18 = value(5, "Text18", 1920);
    forms::TextBox& Text6 = title(6, "Text6", 2280);
    forms::TextBox& Text19 = value(6, "Text19", 2280);
    forms::TextBox& Text7 = title(7, "Text7", 2640);
    forms::TextBox& Text20 = value(7, "Text20", 2640);
    forms::TextBox& Text8 = title(8, "Text8", 3000);
    forms::TextBox& Text21 = value(8, "Text21", 3000);
    forms::TextBox& Text9 = title(9, "Text9", 3360);
    forms::TextBox& Text22 = value(9, "Text22", 3360);
    forms::TextBox& Text10 = title(10, "Text10", 3720);
    forms::TextBox& Text23 = value(10, "Text23", 3720);
    forms::TextBox& Text11 = title(11, "Text11", 4080);
    forms::TextBox& Text24 = value(11, "Text24", 4080);
    forms::TextBox& Text12 = title(12, "Text12", 4440);
    forms::TextBox& Text25 = value(12, "Text25", 4440);
    forms::TextBox& Text13 = title(13, "Text13", 4815);
    forms::TextBox& Text26 = value(13, "Text26", 4800);

    // ---- Buttons, left to right ---------------------------------------------
    forms::CommandButton& Command4 = add<forms::CommandButton>(
        design::pictureButton("Command4", 90, 6480, 580, "Click to EDIT information."));
    forms::CommandButton& Command3 = add<forms::CommandButton>(
        design::pictureButton("Command3", 750, 6480, 580, "Click to DELETE template data."));
    forms::CommandButton& Command1 = add<forms::CommandButton>(
        disabled(design::pictureButton("Command1", 1410, 6480, 580, "Click to SAVE changes.")));
    forms::CommandButton& Command5 = add<forms::CommandButton>(
        disabled(design::pictureButton("Command5", 2070, 6480, 580, "Click to ABORT changes.")));
    forms::CommandButton& Command2 = add<forms::CommandButton>(
        disabled(design::pictureButton("Command2", 2730, 6480, 1100, "Save Template data.")));
    forms::CommandButton& Command31 = add<forms::CommandButton>(
        design::pictureButton("Command31", 3900, 6480, 580, "Copy data to the clipboard."));
    forms::CommandButton& Command25 = add<forms::CommandButton>(
        cancel(design::pictureButton("Command25", 8190, 6480, 580, "Click to close Template window.")));

private:
    forms::TextBox& title(int row, const char* name, forms::Twips top);
    forms::TextBox& value(int row, const char* name, forms::Twips top);
    static forms::Design disabled(forms::Design d);
    static forms::Design cancel(forms::Design d);
};

}
