#pragma once

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "ConsoleSite.h"
#include "StartAddIn.h"
#include "addin/clsMain.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/forms/App.h"
#include "platform/forms/ScriptedDriver.h"
#include "services/SharedState.h"
#include "stand-ins/console/Site.h"

// A console-made site of `items` items with the program started on it in
// this process, through the scripted driver, as a user finds it: the main
// window shown on the first item. The host log the program writes is the
// host library's stand-in's, in the site's log folder.
namespace bench {

class StartedSite : public ConsoleSite {
public:
    StartedSite(const std::string& prefix, int items, forms::ScriptedDriver& driver)
        : ConsoleSite(prefix, items)
    {
        console::open_site(site);
        forms::app().prev_instance = false;
        services::reset_state();
        m_main = start_addin(site);
        driver.fire_timer(mainwindow::main_window().Timer1);
    }

    // The lines of the site's host log.
    long log_lines() const
    {
        std::ifstream in(site.log() / "host.log");
        return static_cast<long>(std::count(std::istreambuf_iterator<char>(in), {}, '\n'));
    }

private:
    std::shared_ptr<addin::clsMain> m_main;
};

}
