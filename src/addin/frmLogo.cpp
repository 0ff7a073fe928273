/*
 * Builds a borderless window around one picture box and loads the bitmap into it when the window
 * loads. The constructor only registers the load handler, so a missing or unreadable file cannot
 * make construction fail.
 */
#include "addin/frmLogo.h"

#include "platform/forms/Picture.h"
#include "platform/vb/Error.h"
#include "platform/vb/Files.h"
#include "platform/vb/PathResolver.h"

namespace addin {


namespace {

forms::FormDesign window_design()
{
    forms::FormDesign design;
    design.name = "frmLogo";
    design.border_style = forms::vbBSNone;
    design.show_in_taskbar = false;
    return design;
}

forms::Design logo_design()
{
    forms::Design design;
    design.name = "picLogo";
    // With auto_size on, this width and height hold only until a picture is set.
    design.width = 1275;
    design.height = 930;
    design.auto_size = true;
    return design;
}

}

frmLogo::frmLogo()
    : Form(window_design())
    , picLogo(add<forms::PictureBox>(logo_design()))
{
    on_load = [this] {
        // A site without the logo file shows an empty box; coLogPic answers "" anyway.
        vb::skip_on_error([this] {
            const auto path = vb::resolve_path(vb::join_stored_path(vb::app_path(), kLogoFile));
            picLogo.set_picture(forms::load_picture(path));
        });
    };
}

}
