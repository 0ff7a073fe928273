/*
 * Finishes a zoom form whose controls its header has already created: the constructor body loads
 * their pictures, then passes the complete form to ConnectZoomWindow as the last step.
 */
#include "views/frmZoom.h"

#include "views/ZoomWindow.h"

#include "services/windows/WindowDesign.h"

namespace views {

frmZoom::frmZoom()
    : Form(design::dialog("frmZoom", "Equipment Zoom", 13110, 8610))
{
    using services::window_design::load_design_picture;
    load_design_picture(Picture3, "views-zoom-title.png");
    load_design_picture(Picture2, "views-zoom-restricted.png");
    load_design_picture(Command31, "views-copy.png");
    load_design_picture(Command12, "views-attachments.png");
    load_design_picture(Command14, "views-template.png");
    load_design_picture(Command20, "views-print.png");
    load_design_picture(Command25, "views-close.png");
    // The parent's and the manufacturer's details buttons share one picture file.
    load_design_picture(Command49, "views-details.png");
    load_design_picture(Command39, "views-details.png");
    ConnectZoomWindow(*this);
}

}
