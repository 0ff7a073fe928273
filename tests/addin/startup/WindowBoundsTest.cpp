// Every window of the program, opened in the started program at 15 and 12
// twips per pixel: each control a person can see lies inside the window's
// client area, so no button is cut off by the window's own edge.

#include "StartUpFixture.h"

#include "EveryWindowList.h"

#include "platform/forms/CommandButton.h"
#include "platform/forms/Screen.h"
#include "platform/forms/Windows.h"

#include <algorithm>
#include <functional>
#include <sstream>

namespace startup::testing {
namespace {

// The controls a person reads or uses. Left out: kinds never drawn, and the
// drawings (shapes, lines, pictures) that bleed off a window's edge by design,
// such as the title bands and their fades; what a picture box holds is
// checked on its own.
bool read_or_used(forms::ControlKind kind)
{
    using K = forms::ControlKind;
    switch (kind) {
    case K::Timer:
    case K::Menu:
    case K::ImageList:
    case K::CommonDialog:
    case K::Shape:
    case K::Line:
    case K::Image:
    case K::PictureBox:
        return false;
    default:
        return true;
    }
}

bool visible_on_window(const forms::Control& control)
{
    for (const forms::Control* c = &control; c; c = c->container())
        if (!c->visible())
            return false;
    return true;
}

struct Box {
    double left, top, right, bottom;
};

// Where the control shows on the window: its own box clipped by each of its
// containers (a scrolled panel hides what lies outside its viewport).
Box shown_box(const forms::Control& control)
{
    Box box { 0, 0, control.width(), control.height() };
    for (const forms::Control* c = &control; c; c = c->container()) {
        box.left += c->left();
        box.right += c->left();
        box.top += c->top();
        box.bottom += c->top();
        if (const forms::Control* holder = c->container()) {
            box.left = std::max(box.left, 0.0);
            box.top = std::max(box.top, 0.0);
            box.right = std::min(box.right, static_cast<double>(holder->width()));
            box.bottom = std::min(box.bottom, static_cast<double>(holder->height()));
        }
    }
    return box;
}

// A cancel or default button placed wholly outside the window on purpose:
// only Escape or Enter reach it.
bool keys_only_button(const forms::Control& control, const Box& box, const forms::Form& form)
{
    if (control.kind() != forms::ControlKind::CommandButton)
        return false;
    const auto& button = static_cast<const forms::CommandButton&>(control);
    const bool outside = box.left >= form.scale_width() || box.top >= form.scale_height() || box.right <= 0
        || box.bottom <= 0;
    return outside && (button.is_cancel() || button.is_default());
}

// The controls that stick out of the window's client area, one line each.
std::string controls_outside(const forms::Form& form, int twips_per_pixel)
{
    // A pixel of rounding is no fault.
    const double slack = twips_per_pixel;
    std::ostringstream out;
    for (const forms::Control* control : form.controls()) {
        if (!read_or_used(control->kind()) || !visible_on_window(*control))
            continue;
        const Box box = shown_box(*control);
        if (box.right <= box.left || box.bottom <= box.top)
            continue; // nothing to see
        if (keys_only_button(*control, box, form))
            continue;
        if (box.left < -slack || box.top < -slack || box.right > form.scale_width() + slack
            || box.bottom > form.scale_height() + slack)
            out << "  " << control->name() << (control->index() >= 0 ? "(" + std::to_string(control->index()) + ")" : "")
                << " at " << box.left << "," << box.top << " to " << box.right << "," << box.bottom << " in client "
                << form.scale_width() << " x " << form.scale_height() << "\n";
    }
    return out.str();
}

class WindowBoundsTest : public StartUpFixture, public ::testing::WithParamInterface<int> {
protected:
    WindowBoundsTest() { forms::screen().override_twips_per_pixel(GetParam()); }
    ~WindowBoundsTest() override { forms::screen().clear_override(); }
};

TEST_P(WindowBoundsTest, EveryShownControlLiesInsideItsWindow)
{
    add_item("PUMP-1", "Feed pump", "NORTH");
    ASSERT_FALSE(start());
    // Whatever a window asks while it opens, the person declines.
    for (int i = 0; i < 1000; ++i)
        driver.answer_with([](const forms::MessageBoxRequest& box) { return declining_answer(box.style); });

    ASSERT_GT(every_window().size(), 40u) << "the window headers were not found";
    int checked = 0;
    for (const WindowEntry& entry : every_window()) {
        SCOPED_TRACE(entry.name);
        forms::Form* form = &open_and_show(entry);
        EXPECT_EQ(controls_outside(*form, GetParam()), "")
            << form->name() << " (" << form->caption() << ") cuts off these controls at " << GetParam()
            << " twips per pixel";
        ++checked;
        close_unless_main(*form, f());
    }
    EXPECT_EQ(checked, static_cast<int>(every_window().size()));
}

INSTANTIATE_TEST_SUITE_P(TwipsPerPixel, WindowBoundsTest, ::testing::Values(15, 12));

}
}
