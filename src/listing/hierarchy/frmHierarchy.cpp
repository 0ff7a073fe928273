/*
 * Builds the hierarchy window: the base class takes the form's own properties, the header's member
 * initialisers create the controls, and the body then loads the pictures, which needs those
 * controls to exist.
 */
#include "listing/hierarchy/frmHierarchy.h"

#include "platform/forms/Picture.h"
#include "platform/vb/Error.h"
#include "platform/vb/Files.h"
#include "platform/vb/PathResolver.h"
#include "services/windows/WindowDesign.h"

namespace listing {

frmHierarchy::frmHierarchy()
    : Form({ .name = "frmHierarchy", .caption = "Asset Relationship Hierarchy", .width = 9435, .height = 8325,
          .border_style = forms::vbFixedSingle, .min_button = false,
          .max_button = true, .back_color = hierarchy_design::kGrey, .start_up_position = 1 })
{
    for (const char* key : { "CHILD", "PARENT" })
        ImageList1.add(key, services::window_design::design_picture(std::string("hier-") + key + ".png"));
    // The file name comes from the control's name, as "hier-cmdGO.png", so renaming a button here
    // also changes the picture it asks for.
    for (forms::CommandButton* button : { &Command1, &Command2, &cmdGO, &Command3, &Command31, &Command20,
             &Command4, &Command25 })
        services::window_design::load_design_picture(*button, "hier-" + button->name() + ".png");
    services::window_design::load_design_picture(Picture2, "hier-title.png");
    services::window_design::load_design_picture(Picture4, "hier-busy.png");
}

}
