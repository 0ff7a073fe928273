/*
 * Builds the links window and wires its buttons to the view functions of LinkViews.h. The
 * constructor creates the controls and sets the handlers; pictures are left to the load event,
 * which borrows the fade strip from the main window and adjusts the title badge to the screen's
 * scale. The view buttons pass nothing on, so this window keeps no record of the item shown.
 */
#include "siblings/frmLinks.h"

#include "siblings/LinkViews.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/forms/Screen.h"
#include "platform/vb/Error.h"
#include "services/windows/WindowDesign.h"

namespace siblings {

namespace {

constexpr forms::Color kGrey = forms::rgb(224, 224, 224);
constexpr forms::Color kWhite = forms::rgb(255, 255, 255);
const forms::Font kButtonFont { .name = "Arial", .size = 8.25f };

// Gives the view buttons one common shape, so only name, top, caption and tip differ. The tops are
// 540 apart and a button is 480 high, which leaves gaps of 60. The "&" marks the access key, and
// each caption needs its own: Purchase Orders has P, so Passwords uses A.
forms::Design view_button(const char* name, forms::Twips top, const char* caption, const char* tip)
{
    return { .name = name, .left = 1200, .top = top, .width = 3315, .height = 480, .caption = caption,
        .tool_tip = tip, .back_color = kWhite, .font = kButtonFont };
}

}

// Members are initialized in the order the header declares them, whatever the order written here;
// keep the two lists alike so that the code shows the real order of adding.
frmLinks::frmLinks()
    : Form(services::window_design::fixed_dialog("frmLinks", "Links", 4650, 3945))
    , shpHeader(add<forms::Shape>({ .name = "shpHeader", .width = 4650, .height = 975, .back_color = kWhite,
          .fore_color = kWhite }))
    , Picture3(add<forms::PictureBox>(
          { .name = "Picture3", .width = 1275, .height = 930, .back_color = kWhite, .border_style = 0 }))
    // The title badge, 57 pixels wide, ends 120 twips inside the client area
    // (4560 wide) at 15 twips a pixel; at 12 the load places it further in.
    , Picture1(add<forms::PictureBox>({ .name = "Picture1", .left = 3585, .top = 320, .width = 855, .height = 285,
          .back_color = kWhite, .border_style = 0 }))
    , picFade(add<forms::PictureBox>(
          { .name = "picFade", .left = -240, .top = 960, .width = 6800, .height = 180, .border_style = 0 }))
    , Picture2(add<forms::PictureBox>({ .name = "Picture2", .left = 30, .top = 1130, .width = 1155, .height = 1695,
          .back_color = kGrey, .border_style = 0 }))
    , Command2(add<forms::CommandButton>(
          view_button("Command2", 1080, "View Associated &Inventory", "View associated inventory.")))
    , Command3(add<forms::CommandButton>(
          view_button("Command3", 1620, "View Associated &Work Orders", "View associated work orders.")))
    , Command4(add<forms::CommandButton>(
          view_button("Command4", 2160, "View Associated &Purchase Orders", "View associated purchase orders.")))
    , Command1(add<forms::CommandButton>(
          view_button("Command1", 2700, "View Associated P&asswords", "View associated passwords.")))
    , Command5(add<forms::CommandButton>({ .name = "Command5", .left = 3930, .top = 3360, .width = 580,
          .height = 480, .tool_tip = "Click to close the links screen.", .style = 1, .cancel_button = true }))
{
    Command1.on_click = [] { ViewLinkedPasswords(); };
    Command2.on_click = [] { ViewLinkedInventory(); };
    Command3.on_click = [] { ViewLinkedWorkOrders(); };
    Command4.on_click = [] { ViewLinkedPurchaseOrders(); };
    Command5.on_click = [this] { unload(); };
    // Calls the private load of this class, not a function of the form library.
    on_load = [this] { load(); };
}

void frmLinks::load()
{
    // Without the main window's picture the strip stays empty and the rest of the load still runs.
    vb::skip_on_error([&] { picFade.set_picture(mainwindow::main_window().picFade.picture()); });
    services::window_design::load_design_picture(Picture1, "links-Picture1.png");
    services::window_design::load_design_picture(Picture2, "links-Picture2.png");
    services::window_design::load_design_picture(Command5, "siblings-close.png");
    // 12 twips a pixel is 1440 / 12 = 120 dots per inch. With the design width of 4650 the badge
    // goes to 4650 - 940 = 3710.
    if (forms::screen().twips_per_pixel_x() == 12) {
        Picture1.set_left(width() - 940);
        Picture1.set_top(350);
    }
}

}
