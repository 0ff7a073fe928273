/*
 * Builds the details card and wires its few handlers here instead of in a separate connect
 * function; filling the boxes is left to whoever opens it.
 */
#include "views/frmEquipDetail.h"

#include "views/ViewWindows.h"

#include "services/windows/WindowDesign.h"

namespace views {

frmEquipDetail::frmEquipDetail()
    : Form(design::dialog("frmEquipDetail", "Equipment Details", 8070, 6285))
{
    services::window_design::load_design_picture(Picture2, "views-details-title.png");
    services::window_design::load_design_picture(Command25, "views-close.png");

    on_load = [this] {
        detail::TakeFadePicture(picFade);
        detail::MoveTitleForLargeFonts(Picture2, width() - 1200, 390);
    };
    Command25.on_click = [this] { detail::skip([this] { unload(); }); };
    // Every caption but the asset number's shows its box in the data zoom.
    const std::pair<forms::Label*, forms::TextBox*> rows[] = { { &Label2, &Text1 }, { &Label4, &Text2 },
        { &Label6, &Text3 }, { &Label7, &Text4 }, { &Label8, &Text5 }, { &Label9, &Text6 },
        { &Label39, &Text8 }, { &Label5, &Text9 }, { &Label24, &Text10 }, { &Label25, &Text11 },
        { &Label1, &Text7 } };
    // The init-capture copies the pointer, so the handler doesn't depend on the loop variable. The
    // text is read at the click, so it shows what the box holds then, not what it held at
    // construction.
    for (auto [caption, box] : rows)
        detail::ZoomOnClick(*caption, [box = box] { return box->text(); });
}

}
