/*
 * Builds the item windows in their constructors, from positions and sizes in twips. Two helpers
 * supply the fixed frame and the common button size. Windows derived from CompanionWindow get
 * their logo and Close button from its constructor before adding controls of their own, while
 * frmZoom and frmMainClip derive from Form directly and also fill an array of numbered boxes. Only
 * the close buttons get a click handler here.
 */
#include "mainwindow/commands/PendingItemWindows.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace mainwindow::pending {

namespace {

constexpr forms::Twips kButton = 580;
constexpr forms::Twips kButtonHeight = 480;
constexpr forms::Twips kMargin = 120;

// The caller's strings go straight into the design; every window made here has a fixed single
// border and an empty icon name.
forms::FormDesign window_design(const char* name, const char* caption, forms::Twips width, forms::Twips height)
{
    return { .name = name, .caption = caption, .width = width, .height = height,
        .border_style = forms::vbFixedSingle, .icon = "" };
}

// Carries no cancel setting, so a window whose close button is made here must call set_cancel
// itself for Esc to work.
forms::Design button_design(const char* name, const char* caption, forms::Twips left, forms::Twips top)
{
    return { .name = name, .left = left, .top = top, .width = kButton, .height = kButtonHeight,
        .caption = caption };
}

}

// Close is placed from the window's size: a 7200 by 5400 window puts it at left 7200 - 580 - 360 =
// 6260 and top 5400 - 480 - 720 = 4200.
CompanionWindow::CompanionWindow(const char* name, const char* caption, forms::Twips width, forms::Twips height,
    const char* logoBox)
    : Form(window_design(name, caption, width, height))
    , Logo(add<forms::PictureBox>({ .name = logoBox, .width = 1275, .height = 930, .border_style = 0 }))
    , Close(add<forms::CommandButton>({ .name = "Command25", .left = width - kButton - 3 * kMargin,
          .top = height - kButtonHeight - 6 * kMargin, .width = kButton, .height = kButtonHeight,
          .caption = "Close", .cancel_button = true }))
{
    Close.on_click = [this] { unload(); };
}

// The boxes stand in two columns of twenty; the financial ones (asset
// number, the four dates, price, cost center, currency, depreciation) lie on
// the panel, which covers its placeholder picture.
frmZoom::frmZoom()
    : Form(window_design("frmZoom", "Equipment Zoom", 13110, 8610))
    , Picture1(add<forms::PictureBox>({ .name = "Picture1", .width = 1275, .height = 930, .border_style = 0 }))
    , Image3(add<forms::Image>({ .name = "Image3", .left = 11520, .top = 60, .width = 1305, .height = 825,
          .stretch = true }))
    , Picture2(add<forms::PictureBox>({ .name = "Picture2", .left = 6600, .top = 1080, .width = 6240,
          .height = 3960 }))
    , Picture17(add<forms::PictureBox>({ .name = "Picture17", .left = 6600, .top = 1080, .width = 6240,
          .height = 3960, .border_style = 0 }))
    , Command20(add<forms::CommandButton>(button_design("Command20", "Print", kMargin, 7440)))
    , Command12(add<forms::CommandButton>(button_design("Command12", "Attach", 780, 7440)))
    , Command14(add<forms::CommandButton>(button_design("Command14", "Template", 1440, 7440)))
    , Command31(add<forms::CommandButton>(button_design("Command31", "Copy", 2100, 7440)))
    , Command25(add<forms::CommandButton>(button_design("Command25", "Close", 12240, 7440)))
{
    Command25.set_cancel(true);
    // Numbers of the boxes that go on the panel. Ten of the forty are listed, so thirty remain for
    // the columns, twenty in the first and ten in the second.
    const int financial[] = { 5, 7, 8, 9, 10, 11, 36, 37, 38, 39 };
    // Each group has its own counter, so a box of one group leaves no gap in the other.
    int onPanel = 0;
    int offPanel = 0;
    for (int number = 1; number <= 40; ++number) {
        const bool isFinancial = std::find(std::begin(financial), std::end(financial), number) != std::end(financial);
        forms::Design box { .name = "Text" + std::to_string(number), .height = 285, .locked = true };
        if (isFinancial) {
            // Inside the panel, left and top count from the panel's corner: Text5 comes first at
            // top 120 and Text39 last at 120 + 360 * 9 = 3360, which still fits the panel's height
            // of 3960.
            box.container = &Picture17;
            box.left = kMargin;
            box.top = static_cast<forms::Twips>(kMargin + 360 * onPanel++);
            box.width = 6000;
        } else {
            // Text27 is the 21st box off the panel, so offPanel is 20 and it starts the second
            // column at left 3360, top 1080. That column ends at 6480, just short of the panel at
            // 6600.
            box.left = static_cast<forms::Twips>(kMargin + 3240 * (offPanel / 20));
            box.top = static_cast<forms::Twips>(1080 + 300 * (offPanel % 20));
            box.width = 3120;
            ++offPanel;
        }
        // Box numbers start at 1 and the array at 0. The loop must cover 1 to 40, since Text()
        // dereferences the stored pointer without a null test.
        m_boxes[number - 1] = &add<forms::TextBox>(box);
    }
    Command25.on_click = [this] { unload(); };
}

frmMainClip::frmMainClip()
    : Form(window_design("frmMainClip", "Copy to Clipboard", 7200, 6900))
    , Picture1(add<forms::PictureBox>({ .name = "Picture1", .width = 1275, .height = 930, .border_style = 0 }))
    , Command5(add<forms::CommandButton>(button_design("Command5", "Close", 6240, 5820)))
{
    Command5.set_cancel(true);
    // Two columns of eighteen: Check19 opens the second at left 3600, top 1080. The last row ends
    // at 1080 + 255 * 18 = 5670, above the Close button at 5820.
    for (int number = 1; number <= 36; ++number)
        m_boxes[number - 1] = &add<forms::CheckBox>({ .name = "Check" + std::to_string(number),
            .left = static_cast<forms::Twips>(kMargin + 3480 * ((number - 1) / 18)),
            .top = static_cast<forms::Twips>(1080 + 255 * ((number - 1) % 18)), .width = 3360,
            .height = 255, .caption = "Field " + std::to_string(number), .value = 1 });
    Command5.on_click = [this] { unload(); };
}

frmEquipDetail::frmEquipDetail()
    : CompanionWindow("frmEquipDetail", "Equipment Details", 7200, 5400, "Picture1")
{
}

// The three buttons share top 4200 with the Close button that the base class works out from the
// height of 5400.
frmAttach::frmAttach()
    : CompanionWindow("frmAttach", "Attachments", 7200, 5400, "Picture1")
    , Command5(add<forms::CommandButton>(button_design("Command5", "Add", kMargin, 4200)))
    , Command3(add<forms::CommandButton>(button_design("Command3", "Delete", 780, 4200)))
    , Command26(add<forms::CommandButton>(button_design("Command26", "Save", 1440, 4200)))
{
}

frmLinks::frmLinks()
    : CompanionWindow("frmLinks", "Links", 5400, 3600, "Picture3")
{
}

frmSearch::frmSearch()
    : CompanionWindow("frmSearch", "Search", 7200, 5400, "Picture2")
{
}

// The fade strip runs from -720 to 10080, past both sides of the 9600 wide window, so its ends
// stay out of sight.
frmPicSearch::frmPicSearch()
    : CompanionWindow("frmPicSearch", "Image Browser", 9600, 7200, "Picture3")
    , picFade(add<forms::PictureBox>({ .name = "picFade", .left = -720, .top = 960, .width = 10800, .height = 180,
          .border_style = 0 }))
{
}

frmHierarchy::frmHierarchy()
    : CompanionWindow("frmHierarchy", "Asset Relationship Hierarchy", 9435, 8325, "Picture1")
{
}

}
