#pragma once

// Every window of the program (found in the headers by CMake), as entries
// a test opens one by one, and the answer of a person who declines what a
// window asks while it opens.

#include "EveryWindow.h"

#include "platform/forms/Driver.h"
#include "platform/forms/Form.h"
#include "platform/forms/Windows.h"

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
