#pragma once

#include <QApplication>

#include <functional>

#include "BenchFixture.h"
#include "StartAddIn.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/forms/App.h"
#include "platform/forms/Timer.h"
#include "platform/forms/Windows.h"
#include "qtview/QtDriver.h"
#include "services/SharedState.h"
#include "stand-ins/console/Site.h"

namespace bench {

// A start of the add-in on `site` as the user waits for it, through Qt and
// `driver`, in a fresh state of the program: the seconds from the timer's
// tick to the main window drawn. `check` looks at the main window before
// the windows go (and aborts on a start that went wrong).
inline double drawn_start(const console::SiteLayout& site, qtview::QtDriver& driver,
    const std::function<void(mainwindow::frmMain&)>& check)
{
    forms::reset_windows();
    services::reset_state();
    forms::app().prev_instance = false;
    const auto main = start_addin(site);
    auto& f = mainwindow::main_window();
    const double start = wall_seconds();
    f.Timer1.tick();
    QApplication::processEvents(); // the main window drawn
    const double seconds = wall_seconds() - start;
    check(f);
    driver.drop_all_windows();
    forms::reset_windows();
    return seconds;
}

}
