#pragma once

#include "platform/forms/Picture.h"

#include <string>
#include <string_view>

namespace forms {

// The clipboard (VB's Clipboard object), through the driver.
struct Clipboard {
    static void clear();
    static void set_text(const std::string& text);
    static std::string get_text();
    static bool holds_text(std::string_view text);
    // False when the clipboard did not take the picture.
    static bool set_data(const Picture& picture);
};

}
