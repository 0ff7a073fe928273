/*
 * Declares the shared test form and the paths of its fixture files. Each control is a reference
 * member bound to what add() returns, so the form is built in declaration order and the
 * constructor body runs last, when the controls exist. That order matters wherever an initialiser
 * takes another control's address, as for the frame, the image list and the menus. Tests reach the
 * controls through these members and rely on their exact texts, positions and colours.
 */
#pragma once

#include "platform/forms/Controls.h"

#include <string>

namespace gallery {

// The files the gallery shows: a small photo and an item sheet page,
// written by the fixture into a folder of its own on first use.
const std::string& photo_path();
// The picture that the constructor puts in the image list under the key "site".
const std::string& icon_path();
// Its markup names the photo without a folder, so both files must stay side by side.
const std::string& page_path();

using namespace forms;

constexpr Color kNavy = rgb(0, 0, 128);
constexpr Color kRed = rgb(255, 0, 0);

// A window with one of every control kind, laid out the way the program's
// windows are: twips positions, a header band, a frame holding options.
class frmGallery : public Form {
public:
    frmGallery();

    // At 15 twips per pixel, as at 96 dpi, 480 twips make a band 32 pixels high.
    Shape& shpBand = add<Shape>({ .name = "shpBand", .left = 0, .top = 0, .width = 9480, .height = 480,
        .back_color = kNavy, .back_style = 1 });
    Label& lblTitle = add<Label>({ .name = "lblTitle", .left = 120, .top = 120, .width = 4000, .height = 255,
        .caption = "Equipment gallery", .fore_color = kWhite,
        .font = Font { .name = "Arial", .size = 9.75f, .bold = true }, .back_style = 0 });
    Label& lblName = add<Label>({ .name = "lblName", .left = 120, .top = 630, .width = 1000, .height = 255,
        .caption = "&Name:" });
    // The editing tests count on these six characters: the second word starts at 5 and the text
    // ends at 6.
    TextBox& txtName = add<TextBox>({ .name = "txtName", .left = 1200, .top = 600, .width = 2400, .height = 285,
        .text = "Pump 7" });
    // The line break counts as two characters in the model, so the length is 8 + 2 + 8 = 18, which
    // the key cases expect after Ctrl+End.
    TextBox& txtNotes = add<TextBox>({ .name = "txtNotes", .left = 120, .top = 1000, .width = 3480, .height = 900,
        .text = "Line one\r\nLine two", .multi_line = true, .scroll_bars = 2 });
    ComboBox& cboKind = add<ComboBox>({ .name = "cboKind", .left = 3840, .top = 600, .width = 2000, .height = 315,
        .style = vbComboDropdownList, .list = { "Chiller", "Pump", "Valve" } });
    ListBox& lstItems = add<ListBox>({ .name = "lstItems", .left = 3840, .top = 1000, .width = 2000, .height = 1400,
        .list = { "Boiler 1", "Boiler 2", "Chiller 4", "Pump 7", "Valve 12" } });
    CheckBox& chkActive = add<CheckBox>({ .name = "chkActive", .left = 120, .top = 2000, .width = 1600,
        .height = 255, .caption = "&Active", .value = vbChecked });
    // Must stay above the controls that name it as their container, since they take its address.
    Frame& fraKind = add<Frame>({ .name = "fraKind", .left = 120, .top = 2400, .width = 3480, .height = 900,
        .caption = "Kind" });
    OptionButton& optOwned = add<OptionButton>({ .name = "optOwned", .container = &fraKind, .left = 120,
        .top = 360, .width = 1500, .height = 255, .caption = "Owned", .value = 1 });
    // Positions in a container count from the container: 1740 twips is 116 pixels from the frame's
    // left at 15 twips per pixel, not from the form's.
    OptionButton& optLeased = add<OptionButton>({ .name = "optLeased", .container = &fraKind, .left = 1740,
        .top = 360, .width = 1500, .height = 255, .caption = "Leased" });
    Label& lblKind = add<Label>({ .name = "lblKind", .container = &fraKind, .left = 120, .top = 600, .width = 3000,
        .height = 255, .caption = "Owned items are depreciated." });
    CommandButton& cmdOK = add<CommandButton>({ .name = "cmdOK", .left = 6120, .top = 600, .width = 1200,
        .height = 375, .caption = "OK", .default_button = true });
    CommandButton& cmdCancel = add<CommandButton>({ .name = "cmdCancel", .left = 6120, .top = 1080, .width = 1200,
        .height = 375, .caption = "Cancel", .cancel_button = true });
    // The box is 80 x 60 pixels at 15 twips per pixel, so the 48 x 36 photo fits at its own size.
    PictureBox& picPhoto = add<PictureBox>({ .name = "picPhoto", .left = 6120, .top = 1560, .width = 1200,
        .height = 900, .picture = photo_path() });
    // The second call to photo_path() returns the stored path and does not draw the photo again.
    Image& imgLogo = add<Image>({ .name = "imgLogo", .left = 7440, .top = 1560, .width = 900, .height = 600,
        .picture = photo_path(), .stretch = true });
    Shape& shpRed = add<Shape>({ .name = "shpRed", .left = 7440, .top = 2280, .width = 900, .height = 240,
        .back_color = kRed, .back_style = 1 });
    VScrollBar& vsbLevel = add<VScrollBar>({ .name = "vsbLevel", .left = 9000, .top = 600, .width = 255,
        .height = 1800, .value = 30, .min = 0, .max = 100, .small_change = 1, .large_change = 10 });
    // A line is placed by its two end points instead of a corner and a size; equal y values make
    // it horizontal.
    Line& linSep = add<Line>({ .name = "linSep", .fore_color = kNavy, .x1 = 120, .y1 = 3420, .x2 = 9360, .y2 = 3420 });
    ProgressBar& prgDone = add<ProgressBar>({ .name = "prgDone", .left = 120, .top = 3540, .width = 3480,
        .height = 255, .value = 40, .max = 100 });
    // Declared before the tree, which takes its address, but still empty at that point; the
    // constructor adds the icon.
    ImageList& imlIcons = add<ImageList>({ .name = "imlIcons" });
    TreeView& tvwPlaces = add<TreeView>({ .name = "tvwPlaces", .left = 3840, .top = 2520, .width = 2000,
        .height = 1275, .image_list = &imlIcons });
    DataControl& datParts = add<DataControl>({ .name = "datParts", .visible = false });
    // Has no data source; the constructor fills the cells, and its loops must match these 4 rows
    // and 3 columns.
    FlexGrid& grdParts = add<FlexGrid>({ .name = "grdParts", .left = 6120, .top = 2640, .width = 3240,
        .height = 1155, .rows = 4, .cols = 3 });
    Chart& chtCost = add<Chart>({ .name = "chtCost", .left = 120, .top = 3960, .width = 4500, .height = 3240 });
    WebBrowser& webSheet = add<WebBrowser>({ .name = "webSheet", .left = 4800, .top = 3960, .width = 4560,
        .height = 3240 });
    // Starts disabled, so the gallery does not tick unless a test enables it.
    Timer& tmrTick = add<Timer>({ .name = "tmrTick", .enabled = false, .interval = 100 });
    CommonDialog& dlgFile = add<CommonDialog>({ .name = "dlgFile" });
    Menu& mnuFile = add<Menu>({ .name = "mnuFile", .caption = "&File" });
    Menu& mnuOpen = add<Menu>({ .name = "mnuOpen", .container = &mnuFile, .caption = "&Open..." });
    Menu& mnuSep = add<Menu>({ .name = "mnuSep", .container = &mnuFile, .caption = "-" });
    Menu& mnuExit = add<Menu>({ .name = "mnuExit", .container = &mnuFile, .caption = "E&xit" });
    // Hidden as a top-level menu, yet still the container of the entry below.
    Menu& mnuPopup = add<Menu>({ .name = "mnuPopup", .caption = "Popup", .visible = false });
    Menu& mnuCopy = add<Menu>({ .name = "mnuCopy", .container = &mnuPopup, .caption = "&Copy" });
};

}
