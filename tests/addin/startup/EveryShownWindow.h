#pragma once

// Every window of the started program opened in turn and shown by Qt, each
// checked by a test's own check, which answers its faults one per line.

#include "Decliner.h"
#include "EveryWindowList.h"
#include "support/WindowPictures.h"

#include "qtview/FormWindow.h"
#include "qtview/QtDriver.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

namespace startup::testing {

struct WindowFaults {
    std::string text; // one line per fault, led by the window's name and caption
    int checked = 0;
};

// Hands the main window to Qt, then opens each window as its opener would,
// checks it once it is shown, and closes it again (the main window stays).
// Any box a window asks is declined.
inline WindowFaults check_every_shown_window(forms::Form& main,
    const std::function<std::string(qtview::FormWindow&, forms::Form&)>& check)
{
    qtview::QtDriver qt;
    Decliner decliner;
    main.hide(); // shown again below, now by Qt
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

// Every window of the list was checked, and none had a fault.
inline void expect_every_window_without_fault(const WindowFaults& faults)
{
    EXPECT_EQ(faults.text, "");
    EXPECT_GT(faults.checked, 40);
}

}
