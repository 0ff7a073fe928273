/*
 * Lays out the zoom page as two columns of caption and box pairs, a financial panel inside the
 * right column and a row of buttons below it. Members are references to controls that add makes in
 * declaration order, before the constructor body runs. Small helpers at the end of the class turn
 * a name, a row position and a text into a design, so that a column's left edge and width are set
 * in one place. The panel's helpers need Picture17 as the parent, which makes the declaration
 * order matter. Rows are 360 apart in both columns and in the panel.
 */
#pragma once

#include "views/ViewDesign.h"

#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"
#include "platform/forms/Image.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Shape.h"
#include "platform/forms/TextBox.h"

namespace views {

// The zoom window: every detail field of the main window's item on one
// read-only page, with the item's attachments, template, print, copy,
// manufacturer, parent and image one click away. See ZoomWindow.h.
class frmZoom : public forms::Form {
public:
    frmZoom();

    // ---- Header band --------------------------------------------------------
    forms::Shape& Shape1 = add<forms::Shape>(design::band(13400));
    forms::PictureBox& Picture1 = add<forms::PictureBox>(design::logo());
    // Stretch scales the image to this 1305 by 825 frame whatever its own size, so it can look
    // distorted here; hence the click for the normal size.
    forms::Image& Image3 = add<forms::Image>({ .name = "Image3", .left = 1560, .top = 60, .width = 1305,
        .height = 825, .tool_tip = "Click to view image at normal size.", .mouse_pointer = forms::vbCustom,
        .border_style = design::kBorderSingle, .stretch = true });
    forms::PictureBox& Picture3 = add<forms::PictureBox>({ .name = "Picture3", .left = 12000, .top = 330,
        .width = 975, .height = 285, .back_color = design::kWhite, .border_style = design::kBorderNone });
    forms::PictureBox& picFade = add<forms::PictureBox>(design::fade(-120, 14000));

    // ---- Left column --------------------------------------------------------
    forms::Label& Label2 = add<forms::Label>([] {
        auto d = left_caption("Label2", 1080, "Equipment Identification (ID):");
        d.width = 2600;
        return d;
    }());
    // Starts further right than the column's other boxes to make room for the wide caption, and is
    // narrower by the same 1080, so the right edge stays at 6280 (2760 + 3520, as 1680 + 4600).
    forms::TextBox& Text1 = add<forms::TextBox>(design::box("Text1", nullptr, 2760, 1080, 3520, "Equipment ID."));
    forms::Label& Label4 = add<forms::Label>(left_caption("Label4", 1440, "Description:"));
    forms::TextBox& Text2 = add<forms::TextBox>(left_box("Text2", 1440, "Description."));
    forms::Label& Label6 = add<forms::Label>(left_caption("Label6", 1800, "Model Number:"));
    forms::TextBox& Text3 = add<forms::TextBox>(left_box("Text3", 1800, "Model Number."));
    forms::Label& Label7 = add<forms::Label>(left_caption("Label7", 2160, "Serial Number:"));
    forms::TextBox& Text4 = add<forms::TextBox>(left_box("Text4", 2160, "Serial Number."));
    forms::Label& Label8 = add<forms::Label>(left_caption("Label8", 2520, "Category (Class):"));
    forms::TextBox& Text19 = add<forms::TextBox>(left_box("Text19", 2520, "Category (Class)."));
    forms::Label& Label9 = add<forms::Label>(left_caption("Label9", 2880, "Operating Status:"));
    forms::TextBox& Text20 = add<forms::TextBox>(left_box("Text20", 2880, "Operating Status."));
    forms::Label& Label39 = add<forms::Label>(left_caption("Label39", 3240, "Parent Item:"));
    // Narrower than left_box's 4600 to leave room for the details button: it ends at 5820 and
    // Command49 starts at 5880.
    forms::TextBox& Text22 = add<forms::TextBox>(design::box("Text22", nullptr, 1680, 3240, 4140, "Parent Item."));
    // Set 15 above its row at 3240, because the button is 345 high and is centred on the text box
    // by eye rather than by a helper.
    forms::CommandButton& Command49
        = add<forms::CommandButton>(details_button("Command49", 5880, 3225, "Details about the selected parent item."));
    forms::Label& Label5 = add<forms::Label>(left_caption("Label5", 3600, "Building:"));
    forms::TextBox& Text23 = add<forms::TextBox>(left_box("Text23", 3600, "Building."));
    forms::Label& Label24 = add<forms::Label>(left_caption("Label24", 3960, "Floor:"));
    forms::TextBox& Text24 = add<forms::TextBox>(left_box("Text24", 3960, "Floor."));
    forms::Label& Label25 = add<forms::Label>(left_caption("Label25", 4320, "Line:"));
    // The numbers in the names don't follow the rows: Text28 sits between Text24 and Text25, and
    // Text30 comes before Text29 further down. Go by the tool tip, not by the number, when filling
    // or reading a box.
    forms::TextBox& Text28 = add<forms::TextBox>(left_box("Text28", 4320, "Line."));
    forms::Label& Label26 = add<forms::Label>(left_caption("Label26", 4680, "Location:"));
    forms::TextBox& Text25 = add<forms::TextBox>(left_box("Text25", 4680, "Exact Location."));
    forms::Label& Label32 = add<forms::Label>(left_caption("Label32", 5040, "Address:"));
    forms::TextBox& Text26 = add<forms::TextBox>(left_box("Text26", 5040, "Building Address."));
    forms::Label& Label33 = add<forms::Label>(left_caption("Label33", 5400, "City:"));
    forms::TextBox& Text27 = add<forms::TextBox>(left_box("Text27", 5400, "Building's City."));
    forms::Label& Label34 = add<forms::Label>(left_caption("Label34", 5760, "State / Province:"));
    forms::TextBox& Text30 = add<forms::TextBox>(left_box("Text30", 5760, "Building's State / Province."));
    forms::Label& Label35 = add<forms::Label>(left_caption("Label35", 6120, "Zip Code:"));
    forms::TextBox& Text29 = add<forms::TextBox>(left_box("Text29", 6120, "Building's Zip Code."));
    forms::Label& Label36 = add<forms::Label>(left_caption("Label36", 6480, "Country:"));
    forms::TextBox& Text31 = add<forms::TextBox>(left_box("Text31", 6480, "Country where the building resides."));
    // Made with design::caption directly, so 6840 is the final top; left_caption would have added
    // 60 to it.
    forms::Label& Label31
        = add<forms::Label>(design::caption("Label31", nullptr, 120, 6840, 6000, "Moving Instructions / Special Precautions:"));
    // The one box on the page that takes several lines, so its height, line mode and scroll bars
    // are set on the design before the control is made. It runs from 7080 to 8415.
    forms::TextBox& Text21 = add<forms::TextBox>([] {
        auto d = design::box("Text21", nullptr, 120, 7080, 6135, "Moving Instructions / Special Precautions.");
        d.height = 1335;
        d.multi_line = true;
        d.scroll_bars = 2;
        return d;
    }());

    // ---- Financial panel, and the notice it covers --------------------------
    forms::PictureBox& Picture2 = add<forms::PictureBox>({ .name = "Picture2", .left = 7140, .top = 5340,
        .width = 4380, .height = 720, .back_color = design::kGrey, .border_style = design::kBorderNone });
    // Parent of the financial controls below, whose positions count from its corner; hiding or
    // moving it takes them along. It must be declared before them: panel_caption, panel_box and
    // the direct designs take its address, and a reference member can't be used before it is
    // bound.
    forms::PictureBox& Picture17 = add<forms::PictureBox>({ .name = "Picture17", .left = 6360, .top = 4200,
        .width = 8000, .height = 3000, .back_color = design::kGrey, .border_style = design::kBorderNone });
    // The panel continues the right column's grid: its first row, 120, falls at 4320 on the form
    // (4200 + 120), which is 360 below the Manufacturer row at 3960.
    forms::Label& Label3 = add<forms::Label>(panel_caption("Label3", 120, "Asset #"));
    forms::TextBox& Text5 = add<forms::TextBox>(panel_box("Text5", 120, 4600, "Equipment Asset Number."));
    forms::Label& Label48 = add<forms::Label>(panel_caption("Label48", 480, "Cost Center:"));
    forms::TextBox& Text36 = add<forms::TextBox>(panel_box("Text36", 480, 4600, "Cost Center."));
    forms::Label& Label10 = add<forms::Label>(panel_caption("Label10", 840, "Date Purchased:"));
    forms::TextBox& Text7 = add<forms::TextBox>(panel_box("Text7", 840, 4600, "Date Purchased."));
    forms::Label& Label14 = add<forms::Label>(panel_caption("Label14", 1200, "Date Installed:"));
    forms::TextBox& Text8 = add<forms::TextBox>(panel_box("Text8", 1200, 4600, "Date Installed."));
    forms::Label& Label11 = add<forms::Label>(panel_caption("Label11", 1560, "Warranty Expires:"));
    forms::TextBox& Text9 = add<forms::TextBox>(panel_box("Text9", 1560, 4600, "Expiration date of warranty."));
    forms::Label& Label13 = add<forms::Label>(panel_caption("Label13", 1920, "Date Retired:"));
    forms::TextBox& Text10 = add<forms::TextBox>(panel_box("Text10", 1920, 4600, "Date Retired."));
    forms::Label& Label16 = add<forms::Label>(panel_caption("Label16", 2280, "Purchase Price:"));
    // Shortened to 2340 so that the currency fits on the same row: this box ends at 4200 and
    // Text37 runs from 4260 to 6460, the right edge of the full-width boxes (1860 + 4600).
    forms::TextBox& Text11 = add<forms::TextBox>(panel_box("Text11", 2280, 2340, "Purchase Price."));
    forms::TextBox& Text37
        = add<forms::TextBox>(design::box("Text37", &Picture17, 4260, 2280, 2200, "Currency."));
    forms::Label& Label27 = add<forms::Label>(panel_caption("Label27", 2640, "Depreciation %:"));
    // Shares its row with a caption and a second box, to be read as one phrase, such as 10 per
    // Year. The box ends at 2475, "per" spans 2535 to 2835 and Text38 starts at 2880.
    forms::TextBox& Text39 = add<forms::TextBox>(panel_box("Text39", 2640, 615, "Depreciation Percentage."));
    // Built without panel_caption, so the drop of 60 that lines a caption up with its box is
    // already in the figure: 2640 + 60 = 2700.
    forms::Label& Label28 = add<forms::Label>(design::caption("Label28", &Picture17, 2535, 2700, 300, "per"));
    forms::TextBox& Text38 = add<forms::TextBox>(design::box("Text38", &Picture17, 2880, 2640, 2000, "Frequency."));

    // ---- Right column -------------------------------------------------------
    forms::Label& Label17 = add<forms::Label>(right_caption("Label17", 1080, "Electrical Req's:"));
    forms::TextBox& Text12 = add<forms::TextBox>(right_box("Text12", 1080, "Electrical Requirements."));
    forms::Label& Label18 = add<forms::Label>(right_caption("Label18", 1440, "Vacuum Req's:"));
    forms::TextBox& Text13 = add<forms::TextBox>(right_box("Text13", 1440, "Vacuum Requirements."));
    forms::Label& Label19 = add<forms::Label>(right_caption("Label19", 1800, "Air Req's:"));
    forms::TextBox& Text14 = add<forms::TextBox>(right_box("Text14", 1800, "Air Requirements."));
    forms::Label& Label38 = add<forms::Label>(right_caption("Label38", 2160, "Water Req's:"));
    forms::TextBox& Text6 = add<forms::TextBox>(right_box("Text6", 2160, "Water Requirements."));
    forms::Label& Label20 = add<forms::Label>(right_caption("Label20", 2520, "Dimension - Width:"));
    // The measurement rows split the column's width of 4600 into a value and a unit: the value
    // ends at 10560 (8220 + 2340), and unit_box starts at 10620 and ends at 12820, level with the
    // full-width boxes.
    forms::TextBox& Text15 = add<forms::TextBox>(design::box("Text15", nullptr, 8220, 2520, 2340, "Width."));
    forms::TextBox& Text32 = add<forms::TextBox>(unit_box("Text32", 2520));
    forms::Label& Label22 = add<forms::Label>(right_caption("Label22", 2880, "Dimension - Height:"));
    forms::TextBox& Text16 = add<forms::TextBox>(design::box("Text16", nullptr, 8220, 2880, 2340, "Height."));
    forms::TextBox& Text33 = add<forms::TextBox>(unit_box("Text33", 2880));
    forms::Label& Label23 = add<forms::Label>(right_caption("Label23", 3240, "Dimension - Depth:"));
    forms::TextBox& Text17 = add<forms::TextBox>(design::box("Text17", nullptr, 8220, 3240, 2340, "Depth."));
    forms::TextBox& Text34 = add<forms::TextBox>(unit_box("Text34", 3240));
    forms::Label& Label21 = add<forms::Label>(right_caption("Label21", 3600, "Weight:"));
    forms::TextBox& Text18 = add<forms::TextBox>(design::box("Text18", nullptr, 8220, 3600, 2340, "Weight."));
    forms::TextBox& Text35 = add<forms::TextBox>(unit_box("Text35", 3600));
    forms::Label& Label62 = add<forms::Label>(right_caption("Label62", 3960, "Manufacturer:"));
    // Cut to 4130 so that Command39 fits beside it: the box ends at 12350, and the button runs
    // from 12400 to 12820, the column's right edge.
    forms::TextBox& Text40 = add<forms::TextBox>(design::box("Text40", nullptr, 8220, 3960, 4130, "Manufacturer."));
    forms::CommandButton& Command39
        = add<forms::CommandButton>(details_button("Command39", 12400, 3945, "Details about Manufacturer."));

    // ---- Buttons ------------------------------------------------------------
    forms::CommandButton& Command31 = add<forms::CommandButton>(
        design::pictureButton("Command31", 9795, 7965, "Click to copy selected entry information to your clipboard."));
    forms::CommandButton& Command12
        = add<forms::CommandButton>(design::pictureButton("Command12", 10455, 7965, "Attachments."));
    forms::CommandButton& Command14
        = add<forms::CommandButton>(design::pictureButton("Command14", 11115, 7965, "Template."));
    forms::CommandButton& Command20
        = add<forms::CommandButton>(design::pictureButton("Command20", 11775, 7965, "Click to print information."));
    // As the cancel button it also answers Esc, which closes the window without the mouse.
    forms::CommandButton& Command25 = add<forms::CommandButton>([] {
        auto d = design::pictureButton("Command25", 12435, 7965, "Click to close the Zoom window.");
        d.cancel_button = true;
        return d;
    }());

private:
    // The caption sits 60 below the given top so that its text lines up with the text in the box:
    // for row 1440 the caption is at 1500 and the box at 1440. Callers pass the same top to both
    // helpers.
    static forms::Design left_caption(const char* name, forms::Twips top, const char* text)
    {
        return design::caption(name, nullptr, 120, top + 60, 1540, text);
    }
    static forms::Design left_box(const char* name, forms::Twips top, const char* tip)
    {
        return design::box(name, nullptr, 1680, top, 4600, tip);
    }
    static forms::Design right_caption(const char* name, forms::Twips top, const char* text)
    {
        return design::caption(name, nullptr, 6480, top + 60, 1720, text);
    }
    static forms::Design right_box(const char* name, forms::Twips top, const char* tip)
    {
        return design::box(name, nullptr, 8220, top, 4600, tip);
    }
    // The tip is the same for each unit box, so the name is what tells them apart.
    static forms::Design unit_box(const char* name, forms::Twips top)
    {
        return design::box(name, nullptr, 10620, top, 2200, "Unit.");
    }
    // Not static, unlike the column helpers, because it reads Picture17; calling it in an
    // initialiser above that member would use an unbound reference. The left edge of 120 falls at
    // 6480 on the form (6360 + 120), in line with right_caption.
    forms::Design panel_caption(const char* name, forms::Twips top, const char* text)
    {
        return design::caption(name, &Picture17, 120, top + 60, 1700, text);
    }
    // The left edge of 1860 falls at 8220 on the form (6360 + 1860), in line with right_box. The
    // width is a parameter here because some rows hold more than one control.
    forms::Design panel_box(const char* name, forms::Twips top, forms::Twips width, const char* tip)
    {
        return design::box(name, &Picture17, 1860, top, width, tip);
    }
    // Designated initialisers must keep the order in which Design declares its fields, so a new
    // one has to go in its proper place. Fields left out keep Design's defaults.
    static forms::Design details_button(const char* name, forms::Twips left, forms::Twips top, const char* tip)
    {
        return { .name = name, .left = left, .top = top, .width = 420, .height = 345, .tool_tip = tip,
            .back_color = design::kButtonYellow, .mouse_pointer = forms::vbCustom, .style = design::kGraphical };
    }
};

}
