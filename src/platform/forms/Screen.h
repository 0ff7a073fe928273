#pragma once

#include "platform/forms/Types.h"

#include <functional>
#include <optional>

namespace forms {

// The screen (VB's Screen object): its size in twips from the driver's
// metrics, the twips per pixel (15 at 96 dpi, 12 at 120 dpi; overridable,
// so layout rules for large fonts can be exercised), the active window and
// control, and the pointer shown over every window.
class Screen {
public:
    Twips width() const;
    Twips height() const;
    int twips_per_pixel_x() const;
    int twips_per_pixel_y() const;
    void override_twips_per_pixel(int twips_per_pixel);
    void clear_override();
    // How many pixels high a font of that many points is drawn, rounded up:
    // what a row of text in a list, a grid or a tree needs before its padding.
    int font_pixels(float points) const;

    Form* active_form() const;
    Control* active_control() const;

    int mouse_pointer() const { return m_mouse_pointer; }
    void set_mouse_pointer(int pointer);
    // The renderer follows the pointer through this.
    std::function<void(int pointer)> on_mouse_pointer_changed;

private:
    std::optional<int> m_twips_per_pixel;
    int m_mouse_pointer = vbDefault;
};

Screen& screen();

}
