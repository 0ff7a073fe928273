#pragma once

#include "platform/forms/Control.h"

#include <functional>

namespace forms {

// A vertical scroll bar with 16-bit Min, Max and Value (error 380 outside
// -32768..32767, and for a Value outside Min..Max). Change runs when Value
// changes, by code or by the user; Scroll runs while the thumb is dragged.
class VScrollBar : public Control {
public:
    VScrollBar(Form& form, const Design& design);

    bool shows_focus() const override { return false; }

    int min() const { return m_min; }
    void set_min(int min);
    int max() const { return m_max; }
    void set_max(int max);
    int value() const { return m_value; }
    void set_value(int value, FireEvents fire);
    int small_change() const { return m_small_change; }
    void set_small_change(int change);
    int large_change() const { return m_large_change; }
    void set_large_change(int change);

    std::function<void()> on_change;
    std::function<void()> on_scroll;

    // The user drags the thumb (Scroll at each position) and lets it go
    // (Change when the value differs from where the drag began).
    void user_drag_thumb(int value);
    void user_release_thumb();
    // The user clicks an arrow (+/-SmallChange) or the track (+/-LargeChange).
    void user_step(int delta);

    // The wheel over `area`, and over whatever inside it does not scroll by
    // itself, moves this bar as the wheel over the bar does: the area is
    // the region of the window that the bar scrolls.
    void take_wheel_over(Control& area);

protected:
    void key_down_event(int& key_code, int shift) override;
    // A notch steps three small changes, as a scroll bar does on the desktop,
    // but never further than a click in the track: where the small change is
    // large against the page, three of them would jump half the view.
    bool wheel_turned(int notches) override;

private:
    int clamp(int value) const;

    int m_min;
    int m_max;
    int m_value;
    int m_small_change;
    int m_large_change;
    int m_drag_start = 0;
    bool m_dragging = false;
};

}
