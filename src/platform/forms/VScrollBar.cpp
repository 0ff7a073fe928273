/*
 * Keeps a value between two bounds, which may stand in either order, and turns keys, wheel notches
 * and thumb drags into changes of it. Steps, keys and moved bounds go through set_value, which
 * notifies observers before it runs on_change. A drag sets the value itself, running on_scroll at
 * new positions and leaving on_change to the release.
 */
#include "platform/forms/VScrollBar.h"

#include "platform/forms/Raise.h"

#include <algorithm>

namespace forms {

namespace {

void check_16_bit(int value)
{
    if (value < -32768 || value > 32767)
        fail::invalid_property_value();
}

}

VScrollBar::VScrollBar(Form& form, const Design& design)
    : Control(form, ControlKind::VScrollBar, design)
    , m_min(design.min)
    , m_max(design.max)
    , m_value(design.value)
    , m_small_change(design.small_change)
    , m_large_change(design.large_change)
{
    check_16_bit(m_min);
    check_16_bit(m_max);
    m_value = clamp(m_value);
}

int VScrollBar::clamp(int value) const
{
    // std::clamp needs its low bound first, so the two are sorted: with Min 100 and Max 0, 120
    // becomes 100.
    return std::clamp(value, std::min(m_min, m_max), std::max(m_min, m_max));
}

// Moving a bound pulls Value inside the new range; that change runs Change.
void VScrollBar::set_min(int min)
{
    check_16_bit(min);
    m_min = min;
    // Told here as well, because set_value returns without a word when the value still fits the
    // new range.
    notify(Property::Value);
    set_value(clamp(m_value), FireEvents::Yes);
}

void VScrollBar::set_max(int max)
{
    check_16_bit(max);
    m_max = max;
    notify(Property::Value);
    set_value(clamp(m_value), FireEvents::Yes);
}

void VScrollBar::set_value(int value, FireEvents fire)
{
    // A value out of range is an error here, not pulled in, so callers that may overshoot clamp
    // first.
    if (value != clamp(value))
        fail::invalid_property_value();
    if (value == m_value)
        return;
    m_value = value;
    notify(Property::Value);
    if (fire == FireEvents::Yes && on_change)
        on_change();
}

void VScrollBar::set_small_change(int change)
{
    if (change < 1 || change > 32767)
        fail::invalid_property_value();
    m_small_change = change;
}

void VScrollBar::set_large_change(int change)
{
    if (change < 1 || change > 32767)
        fail::invalid_property_value();
    m_large_change = change;
}

void VScrollBar::user_drag_thumb(int value)
{
    if (!shown() || !effectively_enabled())
        return;
    // Only the first call of a drag notes the starting value; the release compares with it.
    if (!m_dragging) {
        m_dragging = true;
        m_drag_start = m_value;
    }
    value = clamp(value);
    if (value == m_value)
        return;
    m_value = value;
    notify(Property::Value);
    if (on_scroll)
        on_scroll();
}

void VScrollBar::user_release_thumb()
{
    if (!m_dragging)
        return;
    m_dragging = false;
    // A drag from 10 to 40 and back to 10 has run on_scroll but runs no on_change.
    if (m_value != m_drag_start && on_change)
        on_change();
}

void VScrollBar::user_step(int delta)
{
    if (!shown() || !effectively_enabled())
        return;
    // A positive delta moves towards Max: with Min 100, Max 0 and value 50, a step of 10 gives 40.
    int direction = m_max >= m_min ? 1 : -1;
    set_value(clamp(m_value + direction * delta), FireEvents::Yes);
}

void VScrollBar::take_wheel_over(Control& area)
{
    // The lambda holds a bare pointer to this bar, so the bar must exist for as long as the area
    // can call it.
    area.on_mouse_wheel = [this](int notches) { user_wheel(notches); };
}

bool VScrollBar::wheel_turned(int notches)
{
    // With a small change of 10 and a large one of 20, a notch moves 20, not 30; positive notches
    // go towards Min.
    user_step(-notches * std::min(3 * m_small_change, m_large_change));
    return true;
}

void VScrollBar::key_down_event(int& key_code, int shift)
{
    if (shift != 0)
        return;
    switch (key_code) {
    case vbKeyDown:
        user_step(m_small_change);
        return;
    case vbKeyUp:
        user_step(-m_small_change);
        return;
    case vbKeyPageDown:
        user_step(m_large_change);
        return;
    case vbKeyPageUp:
        user_step(-m_large_change);
        return;
    case vbKeyHome:
        set_value(m_min, FireEvents::Yes);
        return;
    case vbKeyEnd:
        set_value(m_max, FireEvents::Yes);
        return;
    }
}

}
