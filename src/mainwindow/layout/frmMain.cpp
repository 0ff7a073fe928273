#include "mainwindow/layout/frmMain.h"

#include "mainwindow/layout/DesignPictures.h"

#include "platform/forms/Picture.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Error.h"
#include "platform/vb/Files.h"
#include "platform/vb/PathResolver.h"

#include <string>

namespace mainwindow {

namespace {

// The outer size that gives the designed client area of 13785 x 8940 twips
// inside a fixed single border of 45 twips and a title bar of 285.
constexpr forms::Twips kDesignOuterWidth = 13875;
constexpr forms::Twips kDesignOuterHeight = 9315;

// The keys the tree takes its node icons by, in the image list's order.
constexpr const char* kTreeImageKeys[] = { "CHILD", "TEMPLATE", "MANUFACTURER", "BUILDING", "GLOBE",
    "LOCATION", "LINE", "FLOOR", "CLASS", "COSTCENTER", "OPSTATUS", "PARENT", "lt" };

// A node picture of the program folder's pictures; none when it is missing.
forms::Picture tree_picture(const std::string& key)
{
    forms::Picture picture;
    vb::skip_on_error([&] {
        const std::string folder = vb::join_stored_path(vb::app_path(), "pictures");
        picture = forms::load_picture(vb::resolve_path(vb::join_stored_path(folder, "main-tree-" + key + ".png")));
    });
    return picture;
}

}

frmMain::frmMain()
    : Form({ .name = "frmMain", .caption = "MIVO Keldor", .width = kDesignOuterWidth,
          .height = kDesignOuterHeight, .border_style = forms::vbFixedSingle, .key_preview = true,
          .max_button = true, .back_color = design::kGrey, .start_up_position = 2, .icon = "" })
{
    // Controls declared without a font of their own take the window's.
    for (forms::Control* control : controls())
        if (control->font() == forms::Font {})
            control->set_font(design::kWindowFont);
    // The last-update stamp shows names and dates literally.
    for (Label* stamp : { &Label43, &Label29, &Label42 })
        stamp->set_use_mnemonic(false);
    load_design_pictures(*this);
    for (const char* key : kTreeImageKeys)
        ImageList1.add(key, tree_picture(key));
}

std::vector<PictureBox*> frmMain::sectionPanels()
{
    return { &Picture11, &Picture13, &Picture15, &Picture17, &Picture19, &Picture24, &Picture25, &Picture26 };
}

std::vector<CommandButton*> frmMain::sectionButtons()
{
    return { &Command6, &Command10, &Command8, &Command7, &Command9, &Command27 };
}

frmMain& main_window()
{
    return forms::instance<frmMain>();
}

}
