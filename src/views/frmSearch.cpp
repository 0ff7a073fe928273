/*
 * Finishes a search form whose controls its header has already created: the constructor body loads
 * their pictures, then passes the complete form to ConnectSearchWindow as the last step.
 */
#include "views/frmSearch.h"

#include "views/SearchWindow.h"

#include "services/windows/WindowDesign.h"

namespace views {

frmSearch::frmSearch()
    : Form(design::dialog("frmSearch", "Search", 7155, 6375))
{
    using services::window_design::load_design_picture;
    load_design_picture(Picture1, "views-search-title.png");
    load_design_picture(Picture4, "views-busy.png");
    load_design_picture(Command1, "views-search.png");
    load_design_picture(Command2, "views-detach.png");
    load_design_picture(Command15, "views-close.png");
    ConnectSearchWindow(*this);
}

}
