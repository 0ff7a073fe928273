/*
 * Declares the main window as a set of reference members, each bound to a control that add creates
 * from its design record while the window is being constructed. Members are initialised in the
 * order they stand here, so a panel comes before the controls placed in it and the image list
 * before the tree that uses it. The constructor body then works on the finished set to fill in
 * fonts, pictures and tree icons. Afterwards the layout, rights and event code reach the same
 * controls through main_window() or a frmMain reference. Positions are twips within the container
 * or, without one, the window.
 */
#pragma once

#include "mainwindow/layout/DesignKinds.h"

#include "platform/forms/CheckBox.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/CommonDialog.h"
#include "platform/forms/Form.h"
#include "platform/forms/Image.h"
#include "platform/forms/ImageList.h"
#include "platform/forms/Label.h"
#include "platform/forms/Line.h"
#include "platform/forms/ListBox.h"
#include "platform/forms/Menu.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Shape.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/Timer.h"
#include "platform/forms/TreeView.h"
#include "platform/forms/VScrollBar.h"

#include <vector>

namespace mainwindow {

using forms::CheckBox;
using forms::ComboBox;
using forms::CommandButton;
using forms::CommonDialog;
using forms::Image;
using forms::ImageList;
using forms::Label;
using forms::Line;
using forms::ListBox;
using forms::Menu;
using forms::PictureBox;
using forms::Shape;
using forms::TextBox;
using forms::Timer;
using forms::TreeView;
using forms::VScrollBar;

// The main window: the item listing (or its tree) on the left, the detail
// pane of eight sections on the right, the item commands and the tool bar
// along the bottom. This is its design, every control with its design values;
// the behaviour is connected by the subsystems that own it. The layout rules
// recompute most positions whenever the window changes size.
class frmMain : public forms::Form {
public:
    // The controls below exist before this body runs, so its pass over controls() can reach them.
    // A control whose font still equals a default Font gets the window's font, while Label1, which
    // names kPanelCaptionFont, keeps its own as long as that differs from the default. A new
    // control therefore needs a font in its record only where it should differ from the rest.
    frmMain();

    // ---- Header band -------------------------------------------------------
    Shape& Shape1 = add<Shape>({ .name = "Shape1", .left = -120, .top = -120, .width = 14075, .height = 1095,
        .back_color = design::kWhite, .fore_color = design::kWhite });
    PictureBox& Picture1 = add<PictureBox>({ .name = "Picture1", .width = 1275, .height = 930,
        .border_style = design::kBorderNone });
    Image& Image3 = add<Image>({ .name = "Image3", .left = 1560, .top = 60, .width = 1305, .height = 825,
        .tool_tip = "Click to view image at normal size.", .mouse_pointer = forms::vbCustom,
        .border_style = design::kBorderSingle, .stretch = true });
    // A null container puts the control on the window itself. The row is spaced by 60: the label
    // ends at 3000 + 1020 = 4020, the combo runs from 4080 to 9860 and the button starts at 9920,
    // so widening one part means shifting those after it.
    Label& Label45 = add<Label>(design::filterLabel("Label45", nullptr, 3000, 120, 1020, "Category:"));
    ComboBox& Combo1 = add<ComboBox>(design::filter("Combo1", nullptr, 4080, 90, 5780, "Category filter."));
    CommandButton& Command60 = add<CommandButton>(
        design::showAllButton("Command60", nullptr, 9920, 90, "Show all categories."));
    Label& Label46 = add<Label>(design::filterLabel("Label46", nullptr, 3000, 570, 1020, "Company:"));
    ComboBox& Combo20 = add<ComboBox>(design::filter("Combo20", nullptr, 4080, 520, 5780, "Company filter."));
    CommandButton& Command61 = add<CommandButton>(
        design::showAllButton("Command61", nullptr, 9920, 520, "Show all companies."));
    PictureBox& Picture5 = add<PictureBox>({ .name = "Picture5", .left = 10680, .top = 150, .width = 2910,
        .height = 645, .tool_tip = "Click to view the ABOUT screen.", .mouse_pointer = forms::vbCustom,
        .border_style = design::kBorderNone });

    // ---- Band and filter bar -----------------------------------------------
    PictureBox& Picture28 = add<PictureBox>({ .name = "Picture28", .left = -600, .top = 960, .width = 14975,
        .height = 180, .border_style = design::kBorderNone });
    PictureBox& Picture8 = add<PictureBox>({ .name = "Picture8", .left = 120, .top = 1080, .width = 13560,
        .height = 495, .back_color = design::kGrey });
    // The filters of this bar are children of Picture8, so their places count from the bar's
    // corner and they move along with it.
    Label& Label47 = add<Label>(design::filterLabel("Label47", &Picture8, 120, 90, 780, "Building:"));
    ComboBox& Combo21 = add<ComboBox>(design::filter("Combo21", &Picture8, 960, 60, 5127, "Building filter."));
    CommandButton& Command62 = add<CommandButton>(
        design::showAllButton("Command62", &Picture8, 6147, 60, "Show all buildings."));
    Label& Label50 = add<Label>(design::filterLabel("Label50", &Picture8, 6797, 90, 1000, "Op. Status:"));
    ComboBox& Combo22 = add<ComboBox>(
        design::filter("Combo22", &Picture8, 7847, 60, 5098, "Operating Status filter."));
    CommandButton& Command63 = add<CommandButton>(
        design::showAllButton("Command63", &Picture8, 13005, 60, "Show all operating states."));

    // ---- Main panel: captions, listing and tree ------------------------------
    PictureBox& Picture2 = add<PictureBox>({ .name = "Picture2", .left = 120, .top = 1680, .width = 13560,
        .height = 6560, .back_color = design::kMainPanelBack });
    Label& Label1 = add<Label>({ .name = "Label1", .container = &Picture2, .left = 120, .top = 40,
        .width = 5562, .height = 375, .caption = "ITEM LISTING", .fore_color = design::kWhite,
        .font = design::kPanelCaptionFont, .back_style = design::kTransparent, .alignment = design::kCentred });
    // Shares left 5907 and width 7458 with the viewport Picture4 and the bar Picture7, so caption,
    // pane and buttons line up; a change to one needs the same change to the other two.
    Label& Label49 = add<Label>({ .name = "Label49", .container = &Picture2, .left = 5907, .top = 40,
        .width = 7458, .height = 495, .caption = "ITEM DETAILS", .fore_color = design::kWhite,
        .font = design::kPanelCaptionFont, .back_style = design::kTransparent, .alignment = design::kCentred });
    PictureBox& Picture3 = add<PictureBox>({ .name = "Picture3", .container = &Picture2, .left = 120,
        .top = 480, .width = 4575, .height = 5520, .back_color = design::kGrey });
    // Starts 40 twips outside Picture3 at the top and left, so the panel clips that strip of the
    // list box. Entries are kept sorted, so the index an entry ends up at depends on its text and
    // not on the order of adding.
    ListBox& List1 = add<ListBox>({ .name = "List1", .container = &Picture3, .left = -40, .top = -40,
        .width = 5552, .height = 5520, .sorted = true });
    // Hidden while Picture3 shows the flat listing. The design starts in list form: Command54, the
    // switch to the list, is disabled below, while Command53, the switch to the tree, is enabled.
    PictureBox& Picture39 = add<PictureBox>({ .name = "Picture39", .container = &Picture2, .left = 60,
        .top = 480, .width = 5562, .height = 5660, .visible = false, .back_color = design::kTreePanelBack });
    ComboBox& cboSortType = add<ComboBox>({ .name = "cboSortType", .container = &Picture39, .left = 23,
        .top = 23, .width = 2280, .height = 330, .tool_tip = "Group type.", .style = design::kDropDownList,
        .sorted = true });
    CommandButton& Command55 = add<CommandButton>(design::treeButton("Command55", &Picture39, 2400, "Expand all nodes."));
    CommandButton& Command56 = add<CommandButton>(design::treeButton("Command56", &Picture39, 2750, "Collapse all nodes."));
    CommandButton& Command57 = add<CommandButton>(design::treeButton("Command57", &Picture39, 3100, "Print hierarchy."));
    CommandButton& Command58 = add<CommandButton>(
        design::treeButton("Command58", &Picture39, 3450, "Copy hierarchy to clipboard."));
    PictureBox& Picture40 = add<PictureBox>({ .name = "Picture40", .container = &Picture39, .left = 360,
        .top = 1680, .width = 3660, .height = 1125, .border_style = design::kBorderNone });
    // Must stay above TV1, whose design record takes the address of this member. The list is still
    // empty at that moment; the constructor body adds the 13 keys afterwards. A key whose file
    // cannot be loaded is added with an empty picture, so the key itself is still there.
    ImageList& ImageList1 = add<ImageList>({ .name = "ImageList1" });
    // Hidden until a tree build succeeds: the listing's refresh, the filters
    // and the listing's focus handling read its own flag as "a tree is built".
    TreeView& TV1 = add<TreeView>({ .name = "TV1", .container = &Picture39, .top = 400, .width = 5502,
        .height = 5200, .visible = false, .image_list = &ImageList1 });
    Line& Line1 = add<Line>({ .name = "Line1", .container = &Picture39, .fore_color = forms::rgb(0, 0, 255),
        .x1 = 0, .y1 = 390, .x2 = 4440, .y2 = 390 });

    // ---- Status row under the listing ---------------------------------------
    Label& Label12 = add<Label>({ .name = "Label12", .container = &Picture2, .left = 120, .top = 6185,
        .width = 735, .height = 255, .caption = "0",
        .tool_tip = "Displays the number of entries within the current category. (Click for graph.)",
        .back_color = design::kNavy, .fore_color = design::kWhite, .mouse_pointer = forms::vbCustom,
        .border_style = design::kBorderSingle, .alignment = design::kCentred });
    CommandButton& Command53 = add<CommandButton>({ .name = "Command53", .container = &Picture2, .left = 4377,
        .top = 6185, .width = 255, .height = 255, .tool_tip = "Display equipment listing in hierarchy format.",
        .style = design::kGraphical });
    CommandButton& Command54 = add<CommandButton>({ .name = "Command54", .container = &Picture2, .left = 4667,
        .top = 6185, .width = 255, .height = 255, .tool_tip = "Display equipment listing in list format.",
        .enabled = false, .style = design::kGraphical });
    CheckBox& Check1 = add<CheckBox>({ .name = "Check1", .container = &Picture2, .left = 5027, .top = 6185,
        .width = 735, .height = 255, .caption = "&Lock", .tool_tip = "Lock equipment details window." });
    // The three stamp labels start invisible and are shown or hidden together by
    // ApplyAccountRights: shown to an administrator, or to everyone when ShowUPD is on. The
    // constructor turns off their mnemonics, so a name such as A&B keeps its ampersand.
    Label& Label43 = add<Label>({ .name = "Label43", .container = &Picture2, .left = 960, .top = 6135,
        .width = 1605, .height = 180, .caption = "LAST UPDATED ON / BY:", .visible = false,
        .font = design::kStampFont });
    Label& Label29 = add<Label>({ .name = "Label29", .container = &Picture2, .left = 960, .top = 6305,
        .width = 700, .height = 225, .tool_tip = "Date this entry was last updated.", .visible = false,
        .font = design::kStampFont });
    Label& Label42 = add<Label>({ .name = "Label42", .container = &Picture2, .left = 1725, .top = 6305,
        .width = 2552, .height = 255, .tool_tip = "Last user to update this entry.", .visible = false,
        .font = design::kStampFont });

    // ---- Detail pane: viewport, content and scroll bar ------------------------
    PictureBox& Picture4 = add<PictureBox>({ .name = "Picture4", .container = &Picture2, .left = 5907,
        .top = 480, .width = 7458, .height = 5190, .back_color = design::kGrey,
        .border_style = design::kBorderSingle });
    PictureBox& Picture38 = add<PictureBox>({ .name = "Picture38", .container = &Picture4, .left = 1020,
        .top = 480, .width = 5535, .height = 3360, .border_style = design::kBorderNone });
    // The content is far taller than its viewport, 22580 against 5190. Its visibility doubles as
    // state: ApplyItemCommandRights reads Picture9.visible() as the sign that an item is shown and
    // disables PRINT, DELETE, COPY, EDIT and RENAME while it is hidden, so showing or hiding it
    // calls for a run of that function. Its width also drives the section panels, which each
    // become 7458 - 120 = 7338 wide.
    PictureBox& Picture9 = add<PictureBox>({ .name = "Picture9", .container = &Picture4, .left = 190,
        .width = 7458, .height = 22580, .back_color = design::kGrey, .border_style = design::kBorderNone });
    // At the maximum of 17665, 22580 - 17665 = 4915 twips of content remain, less than the
    // viewport's 5190, so the end of the last section can be reached. Taller content needs a
    // larger maximum, which must still fit 16 bits.
    VScrollBar& VScroll1 = add<VScrollBar>({ .name = "VScroll1", .container = &Picture2, .left = 13165,
        .top = 475, .width = 300, .height = 5173, .min = 0, .max = 17665, .small_change = 100,
        .large_change = 1000 });

    // Section headings, their icons and the pictures at the headings' right end.
    Label& Label56 = add<Label>(design::heading("Label56", &Picture9, 120, 6508, "  GENERAL INFORMATION"));
    // Headings and panels form one vertical stack: Picture11 ends at 480 + 2600 = 3080 and this
    // heading follows at 3240. Making a section taller means moving everything below it, then
    // raising Picture9's height and VScroll1's maximum.
    Label& Label57 = add<Label>(design::heading("Label57", &Picture9, 3240, 6508, "  LOCATION"));
    Label& Label59 = add<Label>(design::heading("Label59", &Picture9, 7080, 6508, "  FACILITIES"));
    Label& Label60 = add<Label>(design::heading("Label60", &Picture9, 12000, 5295, "  FINANCIAL"));
    Label& Label61 = add<Label>(design::heading("Label61", &Picture9, 15600, 5295, "  COMPANY"));
    Label& Label30 = add<Label>(design::heading("Label30", &Picture9, 16560, 5295, "  NOTES"));
    Label& Label37 = add<Label>(design::heading("Label37", &Picture9, 19920, 5295, " IMAGE"));
    Label& Label40 = add<Label>(design::heading("Label40", &Picture9, 21480, 5295, " TEMPLATE"));
    // An icon stands 90 above the top of its heading, here 30 for 120; in the last section 21480
    // gives 21390.
    PictureBox& Picture12 = add<PictureBox>(design::contentPicture("Picture12", &Picture9, 50, 30, 375, 390));
    PictureBox& Picture14 = add<PictureBox>(design::contentPicture("Picture14", &Picture9, 50, 3150, 375, 390));
    PictureBox& Picture16 = add<PictureBox>(design::contentPicture("Picture16", &Picture9, 50, 6990, 375, 390));
    PictureBox& Picture18 = add<PictureBox>(design::contentPicture("Picture18", &Picture9, 50, 11910, 375, 390));
    // From here the numbers no longer follow the sections: Picture21 belongs to COMPANY at 15600,
    // Picture20 to NOTES, Picture23 to IMAGE and Picture22 to TEMPLATE. Among the right-hand
    // pictures, Picture36 is IMAGE and Picture35 is TEMPLATE. Match them by their top, not by
    // their name.
    PictureBox& Picture21 = add<PictureBox>(design::contentPicture("Picture21", &Picture9, 50, 15510, 375, 390));
    PictureBox& Picture20 = add<PictureBox>(design::contentPicture("Picture20", &Picture9, 50, 16470, 375, 390));
    PictureBox& Picture23 = add<PictureBox>(design::contentPicture("Picture23", &Picture9, 50, 19830, 375, 390));
    PictureBox& Picture22 = add<PictureBox>(design::contentPicture("Picture22", &Picture9, 50, 21390, 375, 390));
    PictureBox& Picture29 = add<PictureBox>(design::contentPicture("Picture29", &Picture9, 6498, 120, 405, 255));
    PictureBox& Picture30 = add<PictureBox>(design::contentPicture("Picture30", &Picture9, 6498, 3240, 405, 255));
    PictureBox& Picture31 = add<PictureBox>(design::contentPicture("Picture31", &Picture9, 6498, 7080, 405, 255));
    PictureBox& Picture32 = add<PictureBox>(design::contentPicture("Picture32", &Picture9, 5460, 12000, 405, 255));
    PictureBox& Picture33 = add<PictureBox>(design::contentPicture("Picture33", &Picture9, 5460, 15600, 405, 255));
    PictureBox& Picture34 = add<PictureBox>(design::contentPicture("Picture34", &Picture9, 5460, 16560, 405, 255));
    PictureBox& Picture36 = add<PictureBox>(design::contentPicture("Picture36", &Picture9, 5400, 19920, 405, 255));
    PictureBox& Picture35 = add<PictureBox>(design::contentPicture("Picture35", &Picture9, 5400, 21480, 405, 255));

    // ---- Section 1, GENERAL ------------------------------------------------
    PictureBox& Picture11 = add<PictureBox>(design::sectionPanel("Picture11", &Picture9, 480, 7458, 2600));
    // Pairs the panel with the section's number and is handed to each field helper of the section.
    // It must stand after Picture11 and before the first field, because members are initialised in
    // this order. Command42 and Command40 in section 7 do without it and write the container and
    // the number themselves.
    const design::Section sGeneral { &Picture11, "1" };
    // The label is given the left and top of its field, 2640 and 120 as in Text1, not a place of
    // its own. Moving a field means changing both lines. Rows are 360 apart.
    Label& Label2 = add<Label>(design::labelBefore("Label2", sGeneral, 2640, 120, "Equipment Identification (ID):"));
    // The width is what pattern P2 computes for a panel of 7338: 7338 - 2640 - 600 = 4098. Text2,
    // which starts at 1680, gets 5058 the same way, so both end at 6738. The layout overwrites
    // this figure, so a lasting change of the right edge belongs in P2.
    TextBox& Text1 = add<TextBox>(design::textField("Text1", sGeneral, 2640, 120, 4098, "Equipment ID.", 25));
    Label& Label4 = add<Label>(design::labelBefore("Label4", sGeneral, 1680, 480, "Description:"));
    TextBox& Text2 = add<TextBox>(design::textField("Text2", sGeneral, 1680, 480, 5058, "Description.", 50));
    Label& Label6 = add<Label>(design::labelBefore("Label6", sGeneral, 1680, 840, "Model Number:"));
    TextBox& Text3 = add<TextBox>(design::textField("Text3", sGeneral, 1680, 840, 5058, "Model Number.", 50));
    Label& Label7 = add<Label>(design::labelBefore("Label7", sGeneral, 1680, 1200, "Serial Number:"));
    TextBox& Text4 = add<TextBox>(design::textField("Text4", sGeneral, 1680, 1200, 5058, "Serial Number.", 50));
    Label& Label8 = add<Label>(design::labelBefore("Label8", sGeneral, 1680, 1560, "Category (Class):"));
    // Pattern P4 ends the combo 80 before its button: 6318 - 1680 - 80 = 4558. It reads the
    // button's left, so P3, which places the button, has to run first, as it does in every row of
    // the section table that uses both.
    ComboBox& Combo2 = add<ComboBox>(design::listField("Combo2", sGeneral, 1680, 1560, 4558, "Category (Class)."));
    // A new lookup button also needs an entry in its section's buttonsAtMargin and a pair with its
    // combo in fieldsToButton; otherwise neither follows the panel's width.
    CommandButton& Command23 = add<CommandButton>(
        design::lookupButton("Command23", sGeneral, 6318, 1560, "Category Lookup table."));
    Label& Label9 = add<Label>(design::labelBefore("Label9", sGeneral, 1680, 1920, "Operating Status:"));
    ComboBox& Combo3 = add<ComboBox>(design::listField("Combo3", sGeneral, 1680, 1920, 4558, "Operating Status."));
    CommandButton& Command24 = add<CommandButton>(
        design::lookupButton("Command24", sGeneral, 6318, 1920, "Operating Status Lookup table."));
    Label& Label39 = add<Label>(design::labelBefore("Label39", sGeneral, 1680, 2280, "Parent Item:"));
    ComboBox& Combo17 = add<ComboBox>(design::listField("Combo17", sGeneral, 1680, 2280, 4558, "Parent Item."));
    CommandButton& Command49 = add<CommandButton>(
        design::detailsButton("Command49", sGeneral, 6318, 2280, "Details about the selected parent item."));

    // ---- Section 2, LOCATION -----------------------------------------------
    PictureBox& Picture13 = add<PictureBox>(design::sectionPanel("Picture13", &Picture9, 3600, 7458, 3350));
    const design::Section sLocation { &Picture13, "2" };
    Label& Label5 = add<Label>(design::labelBefore("Label5", sLocation, 960, 120, "Building:"));
    // The load step gives the opened lists of this section's five combos a height of 210 pixels
    // and a minimum width of 280, independent of the closed width that the layout computes.
    ComboBox& Combo12 = add<ComboBox>(design::listField("Combo12", sLocation, 960, 120, 5278, "Building."));
    CommandButton& Command34 = add<CommandButton>(
        design::lookupButton("Command34", sLocation, 6318, 120, "Building Lookup table."));
    Label& Label24 = add<Label>(design::labelBefore("Label24", sLocation, 960, 480, "Floor:"));
    ComboBox& Combo13 = add<ComboBox>(design::listField("Combo13", sLocation, 960, 480, 5278, "Floor."));
    CommandButton& Command35 = add<CommandButton>(
        design::lookupButton("Command35", sLocation, 6318, 480, "Floor Lookup table."));
    Label& Label25 = add<Label>(design::labelBefore("Label25", sLocation, 960, 840, "Line:"));
    ComboBox& Combo14 = add<ComboBox>(design::listField("Combo14", sLocation, 960, 840, 5278, "Line."));
    CommandButton& Command36 = add<CommandButton>(
        design::lookupButton("Command36", sLocation, 6318, 840, "Line Lookup table."));
    Label& Label26 = add<Label>(design::labelBefore("Label26", sLocation, 960, 1200, "Location:"));
    TextBox& Text25 = add<TextBox>(design::textField("Text25", sLocation, 960, 1200, 5778, "Exact Location.", 50));
    Label& Label32 = add<Label>(design::labelBefore("Label32", sLocation, 960, 1560, "Address:"));
    TextBox& Text26 = add<TextBox>(design::textField("Text26", sLocation, 960, 1560, 5778, "Building Address.", 50));
    Label& Label33 = add<Label>(design::labelBefore("Label33", sLocation, 960, 1920, "City:"));
    TextBox& Text27 = add<TextBox>(design::textField("Text27", sLocation, 960, 1920, 5778, "Building's City.", 50));
    Label& Label34 = add<Label>(design::labelBefore("Label34", sLocation, 1560, 2280, "State / Province:"));
    ComboBox& Combo15 = add<ComboBox>(
        design::listField("Combo15", sLocation, 1560, 2280, 4678, "Building's State / Province."));
    CommandButton& Command37 = add<CommandButton>(
        design::lookupButton("Command37", sLocation, 6318, 2280, "State Lookup table."));
    Label& Label35 = add<Label>(design::labelBefore("Label35", sLocation, 960, 2640, "Zip Code:"));
    TextBox& Text29 = add<TextBox>(design::textField("Text29", sLocation, 960, 2640, 5778, "Building's Zip Code.", 30));
    Label& Label36 = add<Label>(design::labelBefore("Label36", sLocation, 960, 3000, "Country:"));
    ComboBox& Combo16 = add<ComboBox>(design::listField("Combo16", sLocation, 960, 3000, 5278, "Building's Country."));
    CommandButton& Command38 = add<CommandButton>(
        design::lookupButton("Command38", sLocation, 6318, 3000, "Country Lookup table."));

    // ---- Section 3, FACILITIES ---------------------------------------------
    PictureBox& Picture15 = add<PictureBox>(design::sectionPanel("Picture15", &Picture9, 7440, 7458, 4335));
    const design::Section sFacilities { &Picture15, "3" };
    Label& Label17 = add<Label>(design::labelBefore("Label17", sFacilities, 2280, 120, "Electrical Requirements:"));
    TextBox& Text12 = add<TextBox>(
        design::textField("Text12", sFacilities, 2280, 120, 4458, "Electrical Requirements.", 50));
    Label& Label18 = add<Label>(design::labelBefore("Label18", sFacilities, 2280, 480, "Vacuum Requirements:"));
    TextBox& Text13 = add<TextBox>(design::textField("Text13", sFacilities, 2280, 480, 4458, "Vacuum Requirements.", 50));
    Label& Label19 = add<Label>(design::labelBefore("Label19", sFacilities, 2280, 840, "Air Requirements:"));
    TextBox& Text14 = add<TextBox>(design::textField("Text14", sFacilities, 2280, 840, 4458, "Air Requirements.", 50));
    Label& Label38 = add<Label>(design::labelBefore("Label38", sFacilities, 2280, 1200, "Water Requirements:"));
    TextBox& Text6 = add<TextBox>(design::textField("Text6", sFacilities, 2280, 1200, 4458, "Water Requirements.", 50));
    Label& Label20 = add<Label>(design::labelBefore("Label20", sFacilities, 2280, 1560, "Dimension - Width:"));
    // Pattern P5 divides the room before the button. With Command15 at 6318 the text gets (6318 -
    // 2280) / 2 - 40 = 1979, the combo starts at 2280 + 1979 + 80 = 4339 and becomes 6318 - 4339 -
    // 80 = 1899 wide. Each step reads what the one before has set, so their order matters. The
    // height, depth and weight rows work the same way.
    TextBox& Text15 = add<TextBox>(design::textField("Text15", sFacilities, 2280, 1560, 1335, "Width.", 15));
    ComboBox& Combo4 = add<ComboBox>(design::listField("Combo4", sFacilities, 3720, 1560, 1330, "Units."));
    CommandButton& Command15 = add<CommandButton>(
        design::lookupButton("Command15", sFacilities, 5120, 1560, "Unit Lookup table."));
    Label& Label22 = add<Label>(design::labelBefore("Label22", sFacilities, 2280, 1920, "Dimension - Height:"));
    TextBox& Text16 = add<TextBox>(design::textField("Text16", sFacilities, 2280, 1920, 1335, "Height.", 15));
    ComboBox& Combo5 = add<ComboBox>(design::listField("Combo5", sFacilities, 3720, 1920, 1330, "Units."));
    CommandButton& Command16 = add<CommandButton>(
        design::lookupButton("Command16", sFacilities, 5120, 1920, "Unit Lookup table."));
    Label& Label23 = add<Label>(design::labelBefore("Label23", sFacilities, 2280, 2280, "Dimension - Depth:"));
    TextBox& Text17 = add<TextBox>(design::textField("Text17", sFacilities, 2280, 2280, 1335, "Depth.", 15));
    ComboBox& Combo6 = add<ComboBox>(design::listField("Combo6", sFacilities, 3720, 2280, 1330, "Units."));
    CommandButton& Command17 = add<CommandButton>(
        design::lookupButton("Command17", sFacilities, 5120, 2280, "Unit Lookup table."));
    Label& Label21 = add<Label>(design::labelBefore("Label21", sFacilities, 2280, 2640, "Weight:"));
    TextBox& Text18 = add<TextBox>(design::textField("Text18", sFacilities, 2280, 2640, 1335, "Weight.", 15));
    ComboBox& Combo7 = add<ComboBox>(design::listField("Combo7", sFacilities, 3720, 2640, 1330, "Units."));
    CommandButton& Command18 = add<CommandButton>(
        design::lookupButton("Command18", sFacilities, 5120, 2640, "Unit Lookup table."));
    Label& Label31 = add<Label>(
        design::fieldLabel("Label31", sFacilities, 120, 3000, 5415, "Moving Instructions / Special Precautions:"));
    // The memo reaches the panel's bottom exactly: 3240 + 1095 = 4335, the height of Picture15. P2
    // sets only its width, 7338 - 120 - 600 = 6618.
    TextBox& Text21 = add<TextBox>(
        design::memoField("Text21", sFacilities, 120, 3240, 5415, 1095, "Moving Instructions (Details)."));

    // ---- Section 4, FINANCIAL ----------------------------------------------
    PictureBox& Picture17 = add<PictureBox>(design::sectionPanel("Picture17", &Picture9, 12360, 5655, 3135));
    // The five panels from here on are designed 5655 wide, but the layout sets all eight to one
    // width, so the narrower figures of sections 4 to 8 last only until it runs.
    const design::Section sFinancial { &Picture17, "4" };
    Label& Label3 = add<Label>(design::labelBefore("Label3", sFinancial, 1800, 120, "Asset #"));
    // The asset number stays visible when ShowFinancialFields hides the others: it is not among
    // the nine fields, and the cover Picture27 starts at 12830 - 12360 = 470 within this panel,
    // just above the Cost Center row at 480.
    TextBox& Text5 = add<TextBox>(design::textField("Text5", sFinancial, 1800, 120, 3735, "Equipment Asset Number.", 30));
    Label& Label48 = add<Label>(design::labelBefore("Label48", sFinancial, 1800, 480, "Cost Center:"));
    // First of the nine fields that ShowFinancialFields switches; their seven buttons are disabled
    // rather than hidden. A field or button added to this section must also join the lists there,
    // or that function leaves it as it is.
    ComboBox& Combo10 = add<ComboBox>(design::listField("Combo10", sFinancial, 1800, 480, 3240, "Cost Center."));
    CommandButton& Command28 = add<CommandButton>(
        design::lookupButton("Command28", sFinancial, 5120, 480, "Cost Center Lookup table."));
    Label& Label10 = add<Label>(design::labelBefore("Label10", sFinancial, 1800, 840, "Date Purchased:"));
    TextBox& Text7 = add<TextBox>(design::textField("Text7", sFinancial, 1800, 840, 3255, "Date Purchased.", 15));
    // The calendar buttons are not in numeric order: Command29, Command30, Command33 and Command32
    // belong to Text7, Text8, Text9 and Text10.
    CommandButton& Command29 = add<CommandButton>(design::calendarButton("Command29", sFinancial, 5120, 840));
    Label& Label14 = add<Label>(design::labelBefore("Label14", sFinancial, 1800, 1200, "Date Installed:"));
    TextBox& Text8 = add<TextBox>(design::textField("Text8", sFinancial, 1800, 1200, 3255, "Date Installed.", 15));
    CommandButton& Command30 = add<CommandButton>(design::calendarButton("Command30", sFinancial, 5120, 1200));
    Label& Label11 = add<Label>(design::labelBefore("Label11", sFinancial, 1800, 1560, "Warranty Expires:"));
    TextBox& Text9 = add<TextBox>(
        design::textField("Text9", sFinancial, 1800, 1560, 3255, "Warranty Expiration Date.", 15));
    CommandButton& Command33 = add<CommandButton>(design::calendarButton("Command33", sFinancial, 5120, 1560));
    Label& Label13 = add<Label>(design::labelBefore("Label13", sFinancial, 1800, 1920, "Date Retired:"));
    TextBox& Text10 = add<TextBox>(design::textField("Text10", sFinancial, 1800, 1920, 3255, "Date Retired.", 15));
    CommandButton& Command32 = add<CommandButton>(design::calendarButton("Command32", sFinancial, 5120, 1920));
    Label& Label16 = add<Label>(design::labelBefore("Label16", sFinancial, 1800, 2280, "Purchase Price:"));
    TextBox& Text11 = add<TextBox>(design::textField("Text11", sFinancial, 1800, 2280, 1695, "Purchase Price.", 30));
    ComboBox& Combo19 = add<ComboBox>(design::listField("Combo19", sFinancial, 3600, 2280, 1445, "Currency Type."));
    CommandButton& Command11 = add<CommandButton>(
        design::lookupButton("Command11", sFinancial, 5120, 2280, "Currency Lookup table."));
    Label& Label27 = add<Label>(design::labelBefore("Label27", sFinancial, 1800, 2640, "Depreciation %:"));
    ComboBox& Combo11 = add<ComboBox>(
        design::listField("Combo11", sFinancial, 1800, 2640, 1335, "Depreciation Percentage.", false));
    Label& Label28 = add<Label>(design::fieldLabel("Label28", sFinancial, 3210, 2670, 350, "per"));
    // Takes its left and width from Combo19 in depreciation_row, which therefore runs after the
    // sections. With Command11 at 6318, Combo19 goes to 4099 and is 2139 wide; this combo copies
    // both, Label28 moves to 4099 - 410 = 3689 and Combo11 becomes 3689 - 1800 - 120 = 1769 wide.
    ComboBox& Combo8 = add<ComboBox>(design::listField("Combo8", sFinancial, 3600, 2640, 1440, "Frequency."));
    CommandButton& Command13 = add<CommandButton>(
        design::lookupButton("Command13", sFinancial, 5120, 2640, "Duration Lookup table."));

    // ---- Section 5, COMPANY ------------------------------------------------
    PictureBox& Picture19 = add<PictureBox>(design::sectionPanel("Picture19", &Picture9, 15900, 5655, 500));
    const design::Section sCompany { &Picture19, "5" };
    Label& Label62 = add<Label>(design::labelBefore("Label62", sCompany, 1440, 90, "Manufacturer:"));
    ComboBox& Combo9 = add<ComboBox>(design::listField("Combo9", sCompany, 1440, 90, 3615, "Manufacturer."));
    CommandButton& Command39 = add<CommandButton>(
        design::detailsButton("Command39", sCompany, 5120, 80, "Details about the manufacturer."));

    // ---- Section 6, NOTES --------------------------------------------------
    PictureBox& Picture24 = add<PictureBox>(design::sectionPanel("Picture24", &Picture9, 16920, 5655, 2775));
    const design::Section sNotes { &Picture24, "6" };
    Label& Label58 = add<Label>(design::fieldLabel("Label58", sNotes, 120, 120, 5415, "Notes / Comments:"));
    TextBox& Text48 = add<TextBox>(
        design::memoField("Text48", sNotes, 120, 360, 5415, 2355, "Additional Notes / Comments."));

    // ---- Section 7, IMAGE --------------------------------------------------
    PictureBox& Picture25 = add<PictureBox>(design::sectionPanel("Picture25", &Picture9, 20280, 5655, 975));
    const design::Section sImage { &Picture25, "7" };
    Label& Label15 = add<Label>(design::fieldLabel("Label15", sImage, 120, 75, 5415, "Image:"));
    TextBox& Text19 = add<TextBox>(design::textField("Text19", sImage, 120, 320, 5415, "Path of associated image.", 255));
    // The section table lists only Text19 for this panel, so its patterns leave BROWSE and DELETE
    // where they are while the path field follows the panel's width. The tag repeats the number
    // held in sImage.
    CommandButton& Command42 = add<CommandButton>({ .name = "Command42", .container = &Picture25, .left = 120,
        .top = 660, .width = 1095, .height = 285, .caption = "&BROWSE", .tag = "7",
        .tool_tip = "Click to select image.", .enabled = false, .back_color = design::kGrey });
    CommandButton& Command40 = add<CommandButton>({ .name = "Command40", .container = &Picture25, .left = 1320,
        .top = 660, .width = 1095, .height = 285, .caption = "&DELETE", .tag = "7",
        .tool_tip = "Click to delete current image.", .enabled = false, .back_color = design::kGrey });

    // ---- Section 8, TEMPLATE -----------------------------------------------
    PictureBox& Picture26 = add<PictureBox>(design::sectionPanel("Picture26", &Picture9, 21840, 5655, 735));
    const design::Section sTemplate { &Picture26, "8" };
    Label& Label41 = add<Label>(design::fieldLabel("Label41", sTemplate, 120, 120, 4935, "Associated Template:"));
    // With its button at 6318 the layout makes it 6318 - 120 - 80 = 6118 wide. The load step sets
    // a minimum width of 280 pixels for the opened list but, with 0 in the height column, leaves
    // its height alone.
    ComboBox& Combo18 = add<ComboBox>(design::listField("Combo18", sTemplate, 120, 360, 4935, "Associated template."));
    CommandButton& Command41 = add<CommandButton>(
        design::lookupButton("Command41", sTemplate, 5120, 350, "Template Lookup table."));

    // The cover over the financial fields for accounts that may not see them.
    PictureBox& Picture27 = add<PictureBox>({ .name = "Picture27", .container = &Picture9, .left = 120,
        .top = 12830, .width = 5535, .height = 2545, .back_color = design::kGrey,
        .border_style = design::kBorderNone });
    // A child of the cover, so it can be seen only while Picture27 is.
    PictureBox& Picture37 = add<PictureBox>({ .name = "Picture37", .container = &Picture27, .left = 720,
        .top = 1020, .width = 4380, .height = 720, .border_style = design::kBorderNone });

    // The image file picker.
    CommonDialog& cd1 = add<CommonDialog>({ .name = "cd1", .container = &Picture9, .left = 6000, .top = 21840 });

    // ---- Section bar under the pane ------------------------------------------
    PictureBox& Picture7 = add<PictureBox>({ .name = "Picture7", .container = &Picture2, .left = 5907,
        .top = 5825, .width = 7458, .height = 615, .back_color = design::kGrey,
        .border_style = design::kBorderNone });
    // The only section button given a colour of its own here. The load step fires its click to
    // bring the pane back to the top, so its handler has to be connected before the window loads.
    CommandButton& Command6 = add<CommandButton>(
        design::sectionButton("Command6", &Picture7, 0, 0, "&GENERAL", "General Information.", design::kWhite));
    // The letter after the ampersand is the button's Alt key. G, T, F, I, O and N are taken in
    // this bar, L by the Lock box, B and D by the two IMAGE buttons. A new caption needs another
    // letter, because a shared one no longer picks out a single control.
    CommandButton& Command10 = add<CommandButton>(
        design::sectionButton("Command10", &Picture7, 840, 0, "LOCA&TION", "Location Information."));
    CommandButton& Command8 = add<CommandButton>(
        design::sectionButton("Command8", &Picture7, 1680, 0, "&FACILITIES", "Facility Information."));
    CommandButton& Command7 = add<CommandButton>(
        design::sectionButton("Command7", &Picture7, 0, 320, "F&INANCIAL", "Financial Information."));
    CommandButton& Command9 = add<CommandButton>(
        design::sectionButton("Command9", &Picture7, 840, 320, "C&OMPANY", "Company Information."));
    // IMAGE and TEMPLATE have panels but no button, so sectionButtons() returns six entries
    // against the eight of sectionPanels(). The order agrees, so one index serves both lists from
    // 0 to 5 and no further.
    CommandButton& Command27 = add<CommandButton>(
        design::sectionButton("Command27", &Picture7, 1680, 320, "&NOTES", "Additional notes."));
    CommandButton& Command12 = add<CommandButton>({ .name = "Command12", .container = &Picture7, .left = 2640,
        .top = 70, .width = 580, .height = 485, .tool_tip = "View attachments.", .style = design::kGraphical });
    CommandButton& Command14 = add<CommandButton>({ .name = "Command14", .container = &Picture7, .left = 3300,
        .top = 70, .width = 580, .height = 485, .tool_tip = "Open associated template.",
        .style = design::kGraphical });
    CommandButton& Command48 = add<CommandButton>({ .name = "Command48", .container = &Picture7, .left = 3960,
        .top = 70, .width = 580, .height = 485, .tool_tip = "Open zoom window to view all information.",
        .style = design::kGraphical });
    // ApplyItemCommandRights takes this button being enabled as the sign of edit mode and returns
    // at once. Enable it only for that mode, and disable it on leaving before that function runs;
    // otherwise the item commands keep the state that edit mode gave them. With Command25 it
    // closes the bar on the right: 6878 + 580 = 7458.
    CommandButton& Command26 = add<CommandButton>({ .name = "Command26", .container = &Picture7, .left = 6208,
        .top = 70, .width = 580, .height = 480, .tool_tip = "Click to SAVE information.", .enabled = false,
        .style = design::kGraphical });
    // ABORT is the window's cancel button: Esc clicks it while it is enabled.
    CommandButton& Command25 = add<CommandButton>({ .name = "Command25", .container = &Picture7, .left = 6878,
        .top = 70, .width = 580, .height = 480, .tool_tip = "Click to ABORT changes.", .enabled = false,
        .style = design::kGraphical, .cancel_button = true });

    // ---- Reminder button, over the main panel's corner ------------------------
    CommandButton& Command51 = add<CommandButton>({ .name = "Command51", .left = 180, .top = 1740, .width = 250,
        .height = 300, .tool_tip = "Create a reminder.", .back_color = forms::kBlack,
        .style = design::kGraphical });

    // ---- Item commands -------------------------------------------------------
    CommandButton& Command2 = add<CommandButton>(
        design::commandButton("Command2", nullptr, 120, 8345, "Click here to EXIT the Keldor."));
    // ADD follows the account's right alone, while COPY, which rests on the same right, also needs
    // an item on show. A read-only account has neither; a regular one needs RegAdd.
    CommandButton& Command5 = add<CommandButton>(
        design::commandButton("Command5", nullptr, 780, 8345, "Click to ADD a new entry."));
    // EDIT and RENAME share one right. A regular account with RegAdd on and RegEdit off can copy
    // the shown item but neither edit nor rename it.
    CommandButton& Command4 = add<CommandButton>(
        design::commandButton("Command4", nullptr, 1440, 8345, "Click to EDIT the selected entry."));
    // Needs an item on show and either an administrator or a regular account with RegDel on. After
    // a failed settings load that switch counts as off, so only an administrator can delete.
    CommandButton& Command3 = add<CommandButton>(
        design::commandButton("Command3", nullptr, 2100, 8345, "Click to DELETE the selected entry."));
    CommandButton& Command1 = add<CommandButton>(
        design::commandButton("Command1", nullptr, 2760, 8345, "Click to COPY the selected entry."));
    CommandButton& Command59 = add<CommandButton>(
        design::commandButton("Command59", nullptr, 3420, 8345, "Click to RENAME the selected entry."));
    // Enabled for an administrator and made invisible for other accounts, whereas the other
    // buttons that the rights step governs are only disabled.
    CommandButton& Command21 = add<CommandButton>(design::commandButton(
        "Command21", nullptr, 4080, 8345, "Click for the Administrator's menu.", design::kLookupBack));

    // ---- Tool bar ------------------------------------------------------------
    PictureBox& Picture10 = add<PictureBox>({ .name = "Picture10", .left = 6210, .top = 8290, .width = 7575,
        .height = 615, .back_color = design::kGrey, .border_style = design::kBorderNone });
    // The eleven buttons stand 660 apart, from 120 to 120 + 10 * 660 = 6720. One more at 7380
    // would have only 195 left in the bar, whose right end, 6210 + 7575 = 13785, is already the
    // designed client width.
    CommandButton& Command47 = add<CommandButton>(
        design::commandButton("Command47", &Picture10, 120, 50, "Click to view relationship Hierarchy."));
    // Open to every account while ShowFin is on, otherwise to an administrator only. Command44
    // with RunRep and Command22 with Links follow the same rule, so turning a switch off does not
    // close these to the administrator.
    CommandButton& Command64 = add<CommandButton>(
        design::commandButton("Command64", &Picture10, 780, 50, "Click for Depreciation details."));
    CommandButton& Command46 = add<CommandButton>(
        design::commandButton("Command46", &Picture10, 1440, 50, "Click to view calendar."));
    CommandButton& Command31 = add<CommandButton>(design::commandButton(
        "Command31", &Picture10, 2100, 50, "Click to copy selected entry information to your clipboard."));
    CommandButton& Command22 = add<CommandButton>(
        design::commandButton("Command22", &Picture10, 2760, 50, "View associated links."));
    CommandButton& Command44 = add<CommandButton>(
        design::commandButton("Command44", &Picture10, 3420, 50, "Click to view available reports."));
    // The first matching rule decides: gMailDisabled closes mail for everyone, the administrator
    // included; then level "2" is allowed, and levels "1" and "0" each need their own switch. A
    // failed settings load counts as disabled.
    CommandButton& cmdMail = add<CommandButton>(
        design::commandButton("cmdMail", &Picture10, 4080, 50, "Click to E-MAIL selected item."));
    // ApplyAccountRights sets this button twice: first together with Command52 from the print
    // right, then in the item step, which also asks for an item on show and so must come last. The
    // print right is missing only for a read-only account while PrintOK is off.
    CommandButton& Command20 = add<CommandButton>(
        design::commandButton("Command20", &Picture10, 4740, 50, "Click to PRINT selected entry."));
    CommandButton& Command52 = add<CommandButton>(
        design::commandButton("Command52", &Picture10, 5400, 50, "Click to BULK PRINT entries."));
    CommandButton& Command19 = add<CommandButton>(
        design::commandButton("Command19", &Picture10, 6060, 50, "Click to perform a detailed SEARCH."));
    CommandButton& Command43 = add<CommandButton>(
        design::commandButton("Command43", &Picture10, 6720, 50, "Click for additional help."));

    // ---- Holders that are never shown ------------------------------------------
    // picFade and Picture1 hold the band picture and the logo that the other
    // windows copy; Image1 and Image2 the thumbnail placeholders; Command50
    // and Command45 the two attachment pictures of Command12.
    PictureBox& picFade = add<PictureBox>({ .name = "picFade", .left = 6000, .top = 5400, .width = 1200,
        .height = 180, .visible = false, .border_style = design::kBorderNone });
    Image& Image1 = add<Image>({ .name = "Image1", .left = 7320, .top = 3990, .width = 1305, .height = 825,
        .visible = false, .stretch = true });
    Image& Image2 = add<Image>({ .name = "Image2", .left = 7320, .top = 4920, .width = 1305, .height = 825,
        .visible = false, .stretch = true });
    CommandButton& Command50 = add<CommandButton>({ .name = "Command50", .left = 8760, .top = 3990, .width = 580,
        .height = 485, .tool_tip = "Open attachments.", .visible = false, .style = design::kGraphical });
    CommandButton& Command45 = add<CommandButton>({ .name = "Command45", .left = 8760, .top = 4560, .width = 580,
        .height = 485, .tool_tip = "Open attachments.", .visible = false, .style = design::kGraphical });
    TextBox& Text20 = add<TextBox>(design::dateTwin("Text20", 3990));
    TextBox& Text22 = add<TextBox>(design::dateTwin("Text22", 4320));
    TextBox& Text23 = add<TextBox>(design::dateTwin("Text23", 4650));
    TextBox& Text24 = add<TextBox>(design::dateTwin("Text24", 4980));
    // The start-up timer; arming it is what first loads this window.
    Timer& Timer1 = add<Timer>({ .name = "Timer1", .enabled = false, .interval = 10 });

    // ---- Pop-up menu of the listing and the tree -------------------------------
    Menu& menPopup = add<Menu>({ .name = "menPopup", .caption = "Popup", .visible = false });
    // The parent menu is invisible, so it makes no entry in a menu bar; its items appear when it
    // is opened as a pop-up.
    Menu& vWO = add<Menu>(design::menuItem("vWO", &menPopup, "View Associated Work Orders"));
    Menu& vAI = add<Menu>(design::menuItem("vAI", &menPopup, "View Associated Inventory"));
    Menu& vAP = add<Menu>(design::menuItem("vAP", &menPopup, "View Associated Passwords"));
    Menu& vVR = add<Menu>(design::menuItem("vVR", &menPopup, "View Relationships"));
    Menu& menbar4 = add<Menu>(design::menuItem("menbar4", &menPopup, "-"));
    Menu& imgSearch = add<Menu>(design::menuItem("imgSearch", &menPopup, "Image Browser"));
    Menu& bar2 = add<Menu>(design::menuItem("bar2", &menPopup, "-"));
    // Needs the right to add and an inventory path that is not blank. A path of spaces is trimmed
    // to nothing, so even an administrator then finds the entry disabled.
    Menu& menBCA = add<Menu>(design::menuItem("menBCA", &menPopup, "Bulk Copy Inventory Associations"));
    Menu& bar3 = add<Menu>(design::menuItem("bar3", &menPopup, "-"));
    Menu& menCheckOut = add<Menu>(design::menuItem("menCheckOut", &menPopup, "Check out Inventory to Item"));
    Menu& menbar2 = add<Menu>(design::menuItem("menbar2", &menPopup, "-"));
    Menu& menReset = add<Menu>(design::menuItem("menReset", &menPopup, "Reset All Filters"));
    Menu& menbar = add<Menu>(design::menuItem("menbar", &menPopup, "-"));
    // At load List1 and TV1 take their font size from the per-user value KD_FntSz, where 0 becomes
    // 8. A change made while the window is open has to be followed by LayoutMainWindow.
    Menu& menFontInc = add<Menu>(design::menuItem("menFontInc", &menPopup, "Increase Font Size"));
    Menu& menFontDec = add<Menu>(design::menuItem("menFontDec", &menPopup, "Decrease Font Size"));
    Menu& menFontReset = add<Menu>(design::menuItem("menFontReset", &menPopup, "Reset Font Size"));

    // ---- Groups that several rules name together --------------------------------
    // The eight section panels, by section number 1 to 8.
    std::vector<PictureBox*> sectionPanels();
    // The six section buttons: GENERAL, LOCATION, FACILITIES, FINANCIAL, COMPANY, NOTES.
    std::vector<CommandButton*> sectionButtons();
};

// The one main window, loaded on first touch.
frmMain& main_window();

}
