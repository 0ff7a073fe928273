/*
 * Answers for the screen's size and scale, the active form and control, and the mouse pointer. The
 * metrics are not kept but asked of the driver at each call, with default ones when there is no
 * driver. An override of twips per pixel replaces the driver's figure on both axes, so it also
 * changes width, height and font_pixels.
 */
#include "platform/forms/Screen.h"

#include "platform/forms/Driver.h"
#include "platform/forms/Form.h"
#include "platform/forms/Windows.h"

#include <cmath>

namespace forms {

namespace {

ScreenMetrics metrics()
{
    return has_driver() ? driver().screen_metrics() : ScreenMetrics {};
}

}

Twips Screen::width() const
{
    return static_cast<Twips>(metrics().width_px * twips_per_pixel_x());
}

Twips Screen::height() const
{
    return static_cast<Twips>(metrics().height_px * twips_per_pixel_y());
}

int Screen::twips_per_pixel_x() const
{
    return m_twips_per_pixel.value_or(metrics().twips_per_pixel_x);
}

int Screen::twips_per_pixel_y() const
{
    return m_twips_per_pixel.value_or(metrics().twips_per_pixel_y);
}

void Screen::override_twips_per_pixel(int twips_per_pixel)
{
    m_twips_per_pixel = twips_per_pixel;
}

void Screen::clear_override()
{
    m_twips_per_pixel.reset();
}

int Screen::font_pixels(float points) const
{
    // An inch is 1440 twips or 72 points: 15 twips per pixel give 96 dpi, where 10 points are
    // 13.33 pixels and round up to 14.
    const double dpi = 1440.0 / twips_per_pixel_y();
    // The allowance keeps a size that is a whole number of pixels from
    // rounding up a pixel through float error.
    return static_cast<int>(std::ceil(points * dpi / 72.0 - 0.01));
}

Form* Screen::active_form() const
{
    return forms::active_form();
}

Control* Screen::active_control() const
{
    Form* form = active_form();
    return form ? form->active_control() : nullptr;
}

void Screen::set_mouse_pointer(int pointer)
{
    m_mouse_pointer = pointer;
    if (on_mouse_pointer_changed)
        on_mouse_pointer_changed(pointer);
}

Screen& screen()
{
    static Screen instance;
    return instance;
}

}
