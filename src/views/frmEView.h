/*
 * Lays out a window that pairs a list of items with a panel of labelled boxes for the chosen one.
 * Each control is made by add while its reference member is initialised, so declaration order is
 * creation order, and the panel Picture3 must stay above the rows that name it as their container.
 * Two private helpers turn a row number into a position inside that panel. The constructor body
 * supplies pictures and handlers afterwards, and ShowF brings up the window once the list is
 * filled.
 */
#pragma once

#include "views/ViewDesign.h"

#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"
#include "platform/forms/Image.h"
#include "platform/forms/Label.h"
#include "platform/forms/ListBox.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Shape.h"
#include "platform/forms/TextBox.h"

#include <string>

namespace views {

// The items of one manufacturer, which another program of the console asks
// for; modeless, and its close ends the process. See ManufacturerItems.h.
class frmEView : public forms::Form {
public:
    frmEView();

    // Writes the count, shows the window modeless and brings it to the front.
    // The data folder it is handed plays no part.
    void ShowF(const std::string& dataFolder);

    // ---- Header band --------------------------------------------------------
    forms::Shape& Shape1 = add<forms::Shape>(design::band(10300));
    forms::PictureBox& Picture1 = add<forms::PictureBox>(design::logo());
    forms::Image& Image3 = add<forms::Image>({ .name = "Image3", .left = 1560, .top = 60, .width = 1305,
        .height = 825, .tool_tip = "Click to view image at normal size.", .mouse_pointer = forms::vbCustom,
        .border_style = design::kBorderSingle, .stretch = true });
    forms::PictureBox& Picture5 = add<forms::PictureBox>({ .name = "Picture5", .left = 6935, .top = 150,
        .width = 2910, .height = 645, .back_color = design::kWhite, .border_style = design::kBorderNone });
    forms::PictureBox& picFade = add<forms::PictureBox>(design::fade(-120, 10300));

    // ---- Company and list ---------------------------------------------------
    forms::Label& Label2 = add<forms::Label>(design::caption("Label2", nullptr, 120, 1200, 900, "Company:"));
    // The name is data, so use_mnemonic is off: an ampersand in it is shown as a character instead
    // of marking an access key.
    forms::Label& Label1 = add<forms::Label>({ .name = "Label1", .left = 1080, .top = 1200, .width = 8700,
        .height = 195, .caption = "NONE", .fore_color = design::kBlack, .font = design::kCaption,
        .back_style = design::kTransparent, .use_mnemonic = false });
    forms::Label& Label3
        = add<forms::Label>(design::caption("Label3", nullptr, 120, 1560, 2400, "Associated Equipment:"));
    // Its right edge, 3000 + 720 = 3720, lines up with that of List1, 120 + 3600. ShowF replaces
    // the 0 with the list's count.
    forms::Label& Label12 = add<forms::Label>({ .name = "Label12", .left = 3000, .top = 1500, .width = 720,
        .height = 255, .caption = "0", .tool_tip = "Associated Equipment count.", .back_color = design::kNavy,
        .fore_color = design::kWhite, .font = design::kCaption, .border_style = design::kBorderSingle,
        .alignment = 2 });
    forms::ListBox& List1 = add<forms::ListBox>({ .name = "List1", .left = 120, .top = 1800, .width = 3600,
        .height = 4185, .font = design::kText });

    // ---- Details of the chosen item -----------------------------------------
    forms::Label& Label4 = add<forms::Label>(design::caption("Label4", nullptr, 3960, 1560, 2400, "Equipment Details:"));
    // Shares top and height with List1, so both end at 5985, above the close button at 6120. The
    // rows inside are measured from this panel's corner, not the window's.
    forms::PictureBox& Picture3 = add<forms::PictureBox>({ .name = "Picture3", .left = 3960, .top = 1800,
        .width = 5880, .height = 4185, .back_color = design::kGrey, .border_style = design::kBorderSingle });
    forms::Label& Label5 = add<forms::Label>(row_caption("Label5", 0, "Equipment Identification (ID):"));
    forms::TextBox& Text1 = add<forms::TextBox>(row_box("Text1", 0, "Equipment ID."));
    forms::Label& Label10 = add<forms::Label>(row_caption("Label10", 1, "Description:"));
    forms::TextBox& Text2 = add<forms::TextBox>(row_box("Text2", 1, "Description."));
    forms::Label& Label6 = add<forms::Label>(row_caption("Label6", 2, "Model Number:"));
    forms::TextBox& Text3 = add<forms::TextBox>(row_box("Text3", 2, "Model Number."));
    forms::Label& Label7 = add<forms::Label>(row_caption("Label7", 3, "Serial Number:"));
    forms::TextBox& Text4 = add<forms::TextBox>(row_box("Text4", 3, "Serial Number."));
    forms::Label& Label8 = add<forms::Label>(row_caption("Label8", 4, "Category (Class):"));
    forms::TextBox& Text5 = add<forms::TextBox>(row_box("Text5", 4, "Category (Class)."));
    forms::Label& Label9 = add<forms::Label>(row_caption("Label9", 5, "Operating Status:"));
    forms::TextBox& Text6 = add<forms::TextBox>(row_box("Text6", 5, "Operating Status."));
    forms::Label& Label39 = add<forms::Label>(row_caption("Label39", 6, "Parent Item:"));
    // Narrower than the other boxes to leave room for the button beside it: 2860 + 2300 = 5160,
    // and Command49 begins at 5280. The default 2800 would end at 5660 and overlap the button.
    forms::TextBox& Text7 = add<forms::TextBox>(row_box("Text7", 6, "Parent Item.", 2300));
    // The top repeats the helpers' row step for row 6: 6 * 360 + 105 = 2265, just above that row's
    // box at 2280. If the parent row moves, this number has to move with it.
    forms::CommandButton& Command49 = add<forms::CommandButton>({ .name = "Command49", .container = &Picture3,
        .left = 5280, .top = 6 * 360 + 105, .width = 420, .height = 345, .tool_tip = "Details about the parent item.",
        .back_color = design::kButtonYellow, .mouse_pointer = forms::vbCustom, .style = design::kGraphical });
    forms::Label& Label11 = add<forms::Label>(row_caption("Label11", 7, "Building:"));
    forms::TextBox& Text8 = add<forms::TextBox>(row_box("Text8", 7, "Building."));
    forms::Label& Label24 = add<forms::Label>(row_caption("Label24", 8, "Floor:"));
    forms::TextBox& Text9 = add<forms::TextBox>(row_box("Text9", 8, "Floor."));
    forms::Label& Label25 = add<forms::Label>(row_caption("Label25", 9, "Line:"));
    forms::TextBox& Text10 = add<forms::TextBox>(row_box("Text10", 9, "Line."));
    forms::Label& Label26 = add<forms::Label>(row_caption("Label26", 10, "Location:"));
    // The box starts at 120 + 10 * 360 = 3720. One more row would start at 4080, only 105 above
    // the panel's lower edge, so adding a field means enlarging the panel.
    forms::TextBox& Text11 = add<forms::TextBox>(row_box("Text11", 10, "Location."));

    forms::CommandButton& Command2 = add<forms::CommandButton>([] {
        // The lambda lets one field of the finished design be changed before add receives it;
        // cancel_button makes Escape press this button.
        auto d = design::pictureButton("Command2", 9260, 6120, "Click here to close window.");
        d.cancel_button = true;
        return d;
    }());

private:
    // The captions are as wide as the longest, "Equipment Identification
    // (ID):", needs in bold at either screen scale; the boxes end where the
    // panel's border leaves a margin.
    forms::Design row_caption(const char* name, int row, const char* text)
    {
        // Captions sit 60 lower than their boxes: row 2 gives 900 here and 840 in row_box. They
        // end at 2820, 40 before the boxes begin.
        return design::caption(name, &Picture3, 120, 180 + row * 360, 2700, text);
    }
    forms::Design row_box(const char* name, int row, const char* tip, forms::Twips width = 2800)
    {
        return design::box(name, &Picture3, 2860, 120 + row * 360, width, tip);
    }
};

}
