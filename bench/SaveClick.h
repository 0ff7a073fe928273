#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "BenchFixture.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/forms/ScriptedDriver.h"

namespace bench {

// A SAVE of the first item as a user makes it: EDIT, a new description
// (numbered `number`), then SAVE, timed up to the box that says it is
// saved. Aborts when another box comes.
inline double save_time(mainwindow::frmMain& f, const forms::ScriptedDriver& driver, int number)
{
    f.List1.user_click_row(0);
    f.Command4.user_click(); // EDIT
    f.Text2.set_text("PUMP SAVED " + std::to_string(number), forms::FireEvents::Yes);
    const std::size_t boxes = driver.boxes().size();
    const double start = wall_seconds();
    f.Command26.user_click(); // SAVE
    const double seconds = wall_seconds() - start;
    if (driver.boxes().size() != boxes + 1 || driver.last_box().title != "Success") {
        for (const auto& box : driver.boxes())
            std::fprintf(stderr, "save: box \"%s\": %s\n", box.title.c_str(), box.text.c_str());
        std::abort();
    }
    return seconds;
}

}
