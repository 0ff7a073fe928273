/*
 * Builds the equipment view window, loading pictures and connecting handlers once the controls
 * exist, and pairs its captions with their values for code that walks through them.
 */
#include "views/frmEquipView.h"

#include "views/ItemView.h"

#include "services/windows/WindowDesign.h"

namespace views {

frmEquipView::frmEquipView()
    : Form(design::dialog("frmEquipView", "Equipment View", 10230, 7200, design::kCentreScreen, true))
{
    using services::window_design::load_design_picture;
    load_design_picture(Picture5, "views-banner.png");
    load_design_picture(picFade, "views-view-fade.png");
    load_design_picture(Picture2, "views-view-body.png");
    load_design_picture(Command5, "views-close.png");
    ConnectItemView(*this);
}

// Each pair holds the caption first and the value second. The order is that of the screen: eleven
// pairs of the left column, ten of the right, then the parent item, so index 11 is the width.
std::vector<std::pair<forms::Label*, forms::Label*>> frmEquipView::rows()
{
    return { { &Label37, &label19 }, { &Label1, &Label18 }, { &Label3, &Label21 }, { &Label4, &Label22 },
        { &Label5, &Label23 }, { &Label7, &Label25 }, { &Label43, &Label44 }, { &Label9, &Label27 },
        { &Label11, &Label29 }, { &Label13, &Label31 }, { &Label16, &Label33 }, { &Label2, &Label39 },
        { &Label17, &Label40 }, { &Label20, &Label41 }, { &Label38, &Label42 }, { &Label6, &Label24 },
        { &Label8, &Label26 }, { &Label12, &Label28 }, { &Label10, &Label30 }, { &Label14, &Label32 },
        { &Label15, &Label34 }, { &Label35, &Label36 } };
}

}
