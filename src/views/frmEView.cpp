/*
 * Builds the equipment list window: controls exist before the constructor body loads their
 * pictures and connects handlers.
 */
#include "views/frmEView.h"

#include "views/ManufacturerItems.h"
#include "views/ViewWindows.h"

#include "services/windows/WindowDesign.h"

namespace views {

frmEView::frmEView()
    : Form(design::dialog("frmEView", "Associated Equipment", 9975, 6720, design::kCentreScreen))
{
    using services::window_design::load_design_picture;
    load_design_picture(Picture5, "views-banner.png");
    load_design_picture(Command49, "views-details.png");
    load_design_picture(Command2, "views-close.png");
    ConnectManufacturerItems(*this);
}

void frmEView::ShowF(const std::string&)
{
    // The count is taken from List1 as it stands now, so fill the list before calling ShowF.
    detail::skip([this] { Label12.set_caption(std::to_string(List1.list_count())); });
    detail::ShowInFront(*this);
}

}
