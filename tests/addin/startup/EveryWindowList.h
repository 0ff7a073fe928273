#pragma once

// Every window of the program (found in the headers by CMake), as entries
// a test opens one by one, and the answer of a person who declines what a
// window asks while it opens.

#include "EveryWindow.h"

#include "platform/forms/Driver.h"
#include "platform/forms/Form.h"
#include "platform/forms/Windows.h"

#include <exception>
#include <functional>
#include <vector>

namespace startup::testing {

struct WindowEntry {
    const char* name;
    std::function<forms::Form&()> open;
};

#define KELDOR_WINDOW_ENTRY(T) WindowEntry { #T, []() -> forms::Form& { return forms::instance<T>(); } },
inline const std::vector<WindowEntry>& every_window()
{
    static const std::vector<WindowEntry> windows { KELDOR_EVERY_WINDOW(KELDOR_WINDOW_ENTRY) };
    return windows;
}
#undef KELDOR_WINDOW_ENTRY

// Opens the window and shows it, as its opener would; one that refuses to
// show here (it needs a request its caller prepares) comes back as it loaded.
inline forms::Form& open_and_show(const WindowEntry& entry)
{
    forms::Form* form = nullptr;
    try {
        form = &entry.open();
        if (!form->visible())
            form->show();
    } catch (const std::exception&) {
    }
    return form ? *form : entry.open();
}

// Unloads a window opened for a check, unless it is the main window.
inline void close_unless_main(forms::Form& form, const forms::Form& main)
{
    if (&form == &main)
        return;
    try {
        form.unload();
    } catch (const std::exception&) {
    }
}

inline int declining_answer(int style)
{
    switch (style & 7) {
    case 0: return forms::vbOK;
    case 2: return forms::vbAbort;
    case 4: return forms::vbNo;
    default: return forms::vbCancel;
    }
}

}
