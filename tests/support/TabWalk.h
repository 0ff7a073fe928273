#pragma once

// Walks Tab round a window shown by Qt, as a person with a keyboard does,
// and tells where the walk goes wrong: a Tab that leaves the focus where it
// was, Qt's focus away from the model's, or a stop whose control looks the
// same with the focus as without it, so that nobody can see where the keys
// typed next will go.

#include "support/WindowPictures.h"

#include "platform/forms/Control.h"
#include "platform/forms/Form.h"
#include "qtview/ControlView.h"
#include "qtview/FormWindow.h"

#include <QTest>

#include <cstdlib>
#include <set>
#include <sstream>
#include <string>

namespace keldor::testing {

inline std::string control_label(const forms::Control& control)
{
    return control.index() < 0 ? control.name() : control.name() + "(" + std::to_string(control.index()) + ")";
}

// The widget Qt gives the focus to for a control, nullptr when it has none.
inline QWidget* focus_widget_of(qtview::FormWindow& window, const forms::Control& control)
{
    qtview::ControlView* view = window.view_of(control);
    QWidget* widget = view ? view->widget() : nullptr;
    return widget && widget->focusProxy() ? widget->focusProxy() : widget;
}

// What a control looks like now, drawn by itself with what it holds.
inline QImage picture_of(qtview::FormWindow& window, const forms::Control& control)
{
    settle();
    return window.view_of(control)->widget()->grab().toImage();
}

// How many pixels the focus changed to a shade far from COLOUR (the
// control's own): a mark close to the colour it lies on is not seen.
inline int pixels_standing_out(const QImage& focused, const QImage& unfocused, const QColor& colour)
{
    int count = 0;
    for (int y = 0; y < focused.height(); ++y)
        for (int x = 0; x < focused.width(); ++x)
            if (focused.pixel(x, y) != unfocused.pixel(x, y)
                && std::abs(qGray(focused.pixel(x, y)) - qGray(colour.rgb())) > 96)
                ++count;
    return count;
}

inline std::size_t tab_stops(const forms::Form& form)
{
    std::size_t stops = 0;
    for (const forms::Control* control : form.tab_order())
        stops += form.is_tab_stop(*control);
    return stops;
}

// Presses Tab where Qt has the focus, as the keyboard does.
inline void press_tab(qtview::FormWindow& window)
{
    QWidget* target = window.focusWidget() ? window.focusWidget() : &window;
    QTest::keyClick(target, Qt::Key_Tab);
    settle();
}

// Tabs round the shown window once, from where its focus is, and answers
// the faults, one per line ("" when each stop moved the focus there and
// showed it).
inline std::string tab_walk_faults(qtview::FormWindow& window, forms::Form& form)
{
    std::ostringstream faults;
    const std::size_t stops = tab_stops(form);
    if (stops == 0 || !form.active_control())
        return "";
    std::set<const forms::Control*> visited { form.active_control() };
    for (std::size_t step = 0; step <= stops; ++step) {
        forms::Control* before = form.active_control();
        // The next stop as it looks before Tab brings the focus to it.
        forms::Control* next = form.next_tab_stop();
        const QImage unfocused = next ? picture_of(window, *next) : QImage();
        press_tab(window);
        forms::Control* now = form.active_control();
        if (!form.visible() || !now) {
            faults << "Tab from " << control_label(*before) << " takes the focus out of the window\n";
            return faults.str();
        }
        if (now == before) {
            if (stops > 1)
                faults << "Tab does not move the focus from " << control_label(*now) << "\n";
            return faults.str();
        }
        if (window.focusWidget() != focus_widget_of(window, *now))
            faults << control_label(*now) << " has the model's focus, not Qt's\n";
        else if (now == next && picture_of(window, *now) == unfocused)
            faults << control_label(*now) << " takes the focus without showing it\n";
        if (!visited.insert(now).second)
            return faults.str(); // round the window
    }
    faults << "Tab never comes round to a control it stopped on before\n";
    return faults.str();
}

}
