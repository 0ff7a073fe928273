#pragma once

namespace mainwindow {

class frmMain;

// Gives the main window's picture buttons, logo, band and placeholders their
// pictures from the program folder's "pictures" folder. A picture that is
// missing or unreadable leaves its control without one.
void load_design_pictures(frmMain& f);

}
