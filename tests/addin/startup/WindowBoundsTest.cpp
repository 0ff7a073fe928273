// Every window of the program, opened in the started program at 15 and 12
// twips per pixel: each control a person can see lies inside the window's
// client area, so no button is cut off by the window's own edge, and each
// title badge of a header band shows whole, clear of the right edge.

#include "StartUpFixture.h"

#include "EveryWindowList.h"

#include "platform/forms/CommandButton.h"
#include "platform/forms/Image.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Screen.h"
#include "platform/forms/Windows.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>
#include <vector>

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

// The header band a window's logo and title badge stand in.
constexpr double kHeaderBand = 975;
// What a badge keeps clear of the window's right edge, in pixels: one that
// ends flush with the edge reads as cut off.
constexpr double kBadgeClearance = 4;

// How wide the picture of a picture box or image is drawn: its natural
// size at the screen's scale, cut to the box that holds it, or the image's
// own size where it stretches its picture. Nothing for a control without a
// picture.
double drawn_picture_width(const forms::Control& control)
{
    if (const auto* box = dynamic_cast<const forms::PictureBox*>(&control))
        return box->picture().empty() ? 0 : std::min<double>(box->width(), box->picture().width());
    if (const auto* image = dynamic_cast<const forms::Image*>(&control)) {
        if (image->picture().empty())
            return 0;
        return image->stretch() ? image->width() : image->picture().width();
    }
    return 0;
}

struct Badge {
    const forms::Control* control;
    double left, right;
};

// The title badges of a window's header band, where they are drawn. Left
// out: the pictures laid from the window's left edge (the logos, a backdrop
// across the window) and those wider than the window, which are strips run
// across the band by design (the fades).
std::vector<Badge> title_badges(const forms::Form& form, int twips_per_pixel)
{
    std::vector<Badge> badges;
    for (const forms::Control* control : form.controls()) {
        const double width = drawn_picture_width(*control);
        if (width <= 0 || !visible_on_window(*control))
            continue;
        double left = 0;
        double top = 0;
        for (const forms::Control* c = control; c; c = c->container()) {
            left += c->left();
            top += c->top();
        }
        const bool in_band = top >= 0 && top + control->height() <= kHeaderBand;
        if (in_band && left >= twips_per_pixel && width < form.scale_width())
            badges.push_back({ control, left, left + width });
    }
    return badges;
}

// The pictures the program installs beside itself, in the site's program
// folder where the windows look for them.
void install_program_pictures(const std::filesystem::path& program)
{
    namespace fs = std::filesystem;
    fs::create_directories(program / "pictures");
    for (const auto& entry : fs::directory_iterator(KELDOR_PROGRAM_PICTURES))
        fs::copy_file(entry.path(), program / "pictures" / entry.path().filename(),
            fs::copy_options::overwrite_existing);
}

class WindowBoundsTest : public StartUpFixture, public ::testing::WithParamInterface<int> {
protected:
    WindowBoundsTest() { forms::screen().override_twips_per_pixel(GetParam()); }
    ~WindowBoundsTest() override { forms::screen().clear_override(); }

    // The program started on a site with one item; whatever a window asks
    // while it opens, the person declines.
    void start_declining()
    {
        add_item("PUMP-1", "Feed pump", "NORTH");
        ASSERT_FALSE(start());
        for (int i = 0; i < 1000; ++i)
            driver.answer_with([](const forms::MessageBoxRequest& box) { return declining_answer(box.style); });
        ASSERT_GT(every_window().size(), 40u) << "the window headers were not found";
    }
};

TEST_P(WindowBoundsTest, EveryShownControlLiesInsideItsWindow)
{
    ASSERT_NO_FATAL_FAILURE(start_declining());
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

TEST_P(WindowBoundsTest, EveryTitleBadgeShowsWholeClearOfItsWindowsRightEdge)
{
    install_program_pictures(site.program());
    ASSERT_NO_FATAL_FAILURE(start_declining());
    const double clear_edge_at = kBadgeClearance * GetParam();
    int checked = 0;
    for (const WindowEntry& entry : every_window()) {
        forms::Form* form = &open_and_show(entry);
        for (const Badge& badge : title_badges(*form, GetParam())) {
            EXPECT_LE(badge.right, form->scale_width() - clear_edge_at)
                << form->name() << " (" << form->caption() << ")'s " << badge.control->name() << ", drawn from "
                << badge.left << ", runs to the window's right edge at " << GetParam() << " twips per pixel";
            ++checked;
        }
        close_unless_main(*form, f());
    }
    EXPECT_GT(checked, 40) << "the windows' pictures were not found";
}

INSTANTIATE_TEST_SUITE_P(TwipsPerPixel, WindowBoundsTest, ::testing::Values(15, 12));

}
}
