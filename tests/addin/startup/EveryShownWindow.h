#pragma once

// Every window of the program opened in turn and shown by Qt, each checked
// by a test's own check, which answers its faults one per line.

#include "EveryWindowList.h"
#include "support/WindowPictures.h"

#include "qtview/FormWindow.h"
#include "qtview/QtDriver.h"

#include <functional>
#include <sstream>
#include <string>

namespace startup::testing {

struct WindowFaults {
    std::string text; // one line per fault, led by the window's name and caption
    int checked = 0;
};

// Opens each window as its opener would, checks it once it is shown, and
// closes it again (the main window stays).
inline WindowFaults check_every_shown_window(qtview::QtDriver& qt, forms::Form& main,
    const std::function<std::string(qtview::FormWindow&, forms::Form&)>& check)
{
    std::ostringstream faults;
    WindowFaults result;
    for (const WindowEntry& entry : every_window()) {
        forms::Form& form = open_and_show(entry);
        if (!form.visible())
            continue; // a window that needs a request its caller prepares
        keldor::testing::settle();
        qtview::FormWindow* window = qt.window_of(form);
        std::istringstream found(window ? check(*window, form) : "no window\n");
        for (std::string fault; std::getline(found, fault);)
            faults << "  " << entry.name << " (" << form.caption() << "): " << fault << "\n";
        ++result.checked;
        close_unless_main(form, main);
    }
    result.text = faults.str();
    return result;
}

}
