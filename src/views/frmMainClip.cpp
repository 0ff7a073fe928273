/*
 * Builds the copy window. The header's initialisers create the controls and fill the box array, so
 * ConnectItemCopy, called last, finds all of them in place.
 */
#include "views/frmMainClip.h"

#include "views/ItemCopy.h"

#include "services/windows/WindowDesign.h"

namespace views {

frmMainClip::frmMainClip()
    : Form(design::dialog("frmMainClip", "Copy to Clipboard", 5760, 6735))
{
    using services::window_design::load_design_picture;
    load_design_picture(Picture2, "views-copy-title.png");
    load_design_picture(Command4, "views-select-all.png");
    load_design_picture(Command3, "views-deselect-all.png");
    load_design_picture(Command20, "views-copy.png");
    load_design_picture(Command5, "views-close.png");
    ConnectItemCopy(*this);
}

}
