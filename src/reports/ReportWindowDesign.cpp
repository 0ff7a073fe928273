/*
 * Gives the report windows their common look at run time, taking pictures and sizes from the main
 * window and putting bands and stored pictures onto controls handed in by reference.
 */
#include "reports/ReportWindowDesign.h"

#include "mainwindow/layout/frmMain.h"
#include "platform/forms/Screen.h"
#include "services/windows/WindowDesign.h"

namespace reports::design {

bool LargeFonts() { return forms::screen().twips_per_pixel_x() == 12; }

void fill_band(forms::Shape& shape)
{
    shape.set_fill_color(kNavy);
    shape.set_fill_style(0);
    shape.set_border_color(kNavy);
}

forms::Picture MainLogo() { return mainwindow::main_window().Picture1.picture(); }
forms::Picture MainFade() { return mainwindow::main_window().picFade.picture(); }
forms::Twips MainWindowWidth() { return mainwindow::main_window().width(); }
forms::Twips MainWindowHeight() { return mainwindow::main_window().height(); }

void load_pictures(std::initializer_list<StoredPicture> pictures)
{
    // Pictures load in list order, one call per control; an empty list does nothing.
    for (const StoredPicture& p : pictures)
        services::window_design::load_design_picture(p.control, p.file);
}

}
