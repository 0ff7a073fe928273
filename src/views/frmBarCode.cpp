/*
 * Builds two small input dialogs. Each constructor gives the base form its title and size, the
 * member initialisers in the header then create the controls, and only after that are pictures
 * loaded and handlers connected.
 */
#include "views/frmBarCode.h"

#include "views/BarCode.h"

#include "services/windows/WindowDesign.h"

namespace views {

frmBarCode::frmBarCode()
    : Form(design::dialog("frmBarCode", "Bar-Code Input Scan", 4515, 1380))
{
    using services::window_design::load_design_picture;
    load_design_picture(Picture1, "views-barcode.png");
    load_design_picture(Command1, "views-accept.png");
    load_design_picture(Command5, "views-close.png");
    ConnectBarCode(*this);
}

frmSearchItem::frmSearchItem()
    : Form(design::dialog("frmSearchItem", "Item Search", 3825, 855))
{
    services::window_design::load_design_picture(Picture1, "views-search-item.png");
    ConnectSearchItem(*this);
}

}
