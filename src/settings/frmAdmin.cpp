#include "settings/frmAdmin.h"

#include "platform/vb/Error.h"
#include "settings/AdminWindow.h"

namespace settings {

namespace {

forms::FormDesign window_design()
{
    forms::FormDesign design;
    design.name = "frmAdmin";
    design.caption = "Keldor Administration";
    design.width = 12630;
    // The design height is the client area the window lays out, down to
    // its bottom buttons; the frame comes on top of it.
    design.height = 8235 + forms::fixed_dialog_frame_height();
    design.border_style = forms::vbFixedDialog;
    design.control_box = false;
    design.min_button = false;
    design.max_button = false;
    design.show_in_taskbar = false;
    design.back_color = admin_design::kGrey;
    design.start_up_position = 1; // centred on its owner
    return design;
}

}

frmAdmin::frmAdmin()
    : Form(window_design())
{
    ConnectAdminWindow(*this);
}

forms::CheckBox& frmAdmin::option_box(std::string_view name)
{
    auto* box = dynamic_cast<forms::CheckBox*>(find(name));
    if (!box)
        vb::raise(vb::errc::kObjectRequired, "Object required", "frmAdmin");
    return *box;
}

}
