/*
 * Lays out the About box: the constructor loads the design pictures and then connects the
 * handlers, and the helpers build its text. Captions and values are labels inside Picture3, so
 * their positions count from its corner, not the window's.
 */
#include "addin/windows/frmAbout.h"

#include "addin/ProductInfo.h"
#include "addin/windows/AboutBox.h"

namespace addin {

namespace {

// Client area 6630 x 5850 inside a fixed dialog frame.
forms::FormDesign about_design()
{
    // These sizes include the frame: 6720 - 6630 leaves 90 twips across, and 6285 - 5850 leaves
    // 435 down for borders and title bar.
    return { .name = "frmAbout", .caption = "About the Keldor", .width = 6720, .height = 6285,
        .border_style = forms::vbFixedDialog, .control_box = false, .show_in_taskbar = false,
        .back_color = services::window_design::kGrey, .start_up_position = services::window_design::kCentreOwner };
}

}

frmAbout::frmAbout()
    : Form(about_design())
{
    services::window_design::load_design_picture(Picture4, "about-Picture4.png");
    services::window_design::load_design_picture(picLogo, "about-picLogo.png");
    services::window_design::load_design_picture(Command1, "about-Command1.png");
    ConnectAboutBox(*this);
}

// The address without its scheme, as people read it.
std::string frmAbout::link_caption()
{
    std::string_view address = kMakerWebAddress;
    if (const auto scheme = address.find("://"); scheme != std::string_view::npos)
        address.remove_prefix(scheme + 3);
    return std::string(address);
}

forms::Label& frmAbout::caption_label(const char* name, forms::Twips left, forms::Twips top, forms::Twips width,
    const char* caption)
{
    return add<forms::Label>({ .name = name, .container = &Picture3, .left = left, .top = top, .width = width,
        .height = 255, .caption = caption, .fore_color = services::window_design::kNavy,
        .font = services::window_design::arial(8.25f, true), .back_style = 0, .alignment = 1 });
}

// An account's name may hold an ampersand; it shows as typed.
forms::Label& frmAbout::value_label(const char* name, forms::Twips top, const char* tool_tip)
{
    // The dashes show until a value is set. All values share one left edge, so only the top
    // varies.
    return add<forms::Label>({ .name = name, .container = &Picture3, .left = 2040, .top = top, .width = 4000,
        .height = 255, .caption = "----", .tool_tip = tool_tip, .fore_color = services::window_design::kBlack,
        .font = services::window_design::arial(8.25f, true), .back_style = 0, .use_mnemonic = false });
}

}
