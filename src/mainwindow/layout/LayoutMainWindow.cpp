#include "mainwindow/layout/LayoutMainWindow.h"

#include "mainwindow/layout/LayoutRules.h"
#include "mainwindow/layout/frmMain.h"

#include "platform/forms/Screen.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "services/ShownDates.h"

#include <algorithm>
#include <initializer_list>

namespace mainwindow {

namespace {

using namespace layout_rules;

// What a panel's sunken border takes off its inner height: two pixels at
// either edge, at the most twips a pixel the screens have.
constexpr forms::Twips kSunkenBorders = 60;
using forms::Control;

void set_visible(Control& control, bool visible)
{
    vb::skip_on_error([&] { control.set_visible(visible); });
}

bool large_fonts()
{
    return forms::screen().twips_per_pixel_x() == 12;
}

// What the rules read of the window: its outer size and the title-bar height.
struct Window {
    double W;
    double H;
    double T;
};

Window measure(const frmMain& f)
{
    double W = f.width();
    double H = f.height();
    double T = vb::round_half_even((H - f.scale_height()) - (W - f.scale_width()));
    return { W, H, T };
}

// The About picture, the panel captions and the section icons sit a little
// differently where the screen has 12 twips per pixel.
void resolution_adjustments(frmMain& f, const Window& w)
{
    if (!large_fonts()) {
        set(f.Picture5, Left, w.W - 3200);
        return;
    }
    set(f.Picture5, Left, w.W - f.Picture5.width() - 200);
    set(f.Picture5, Top, 160);
    set_each({ &f.Label1, &f.Label49 }, Top, 20);
    const std::initializer_list<std::pair<PictureBox*, double>> icons = { { &f.Picture12, 75 },
        { &f.Picture14, 3195 }, { &f.Picture16, 7035 }, { &f.Picture18, 11955 }, { &f.Picture21, 15555 },
        { &f.Picture20, 16515 }, { &f.Picture23, 19875 }, { &f.Picture22, 21435 } };
    for (auto [icon, top] : icons)
        set(*icon, Top, top);
    for (auto [icon, top] : icons)
        set(*icon, Left, 60);
}

void window_frame(frmMain& f, const Window& w)
{
    set(f.Command60, Left, f.Combo1.left() + f.Combo1.width() + 60);
    set(f.Command61, Left, f.Command60.left());
    set(f.Shape1, Width, w.W + 200);
    set_each({ &f.Command1, &f.Command2, &f.Command3, &f.Command4, &f.Command5, &f.Command59, &f.Command21 }, Top,
        w.H - 685 - w.T);
    set(f.Picture8, Width, w.W - 195 - f.Picture8.left());
    set(f.Picture2, Width, w.W - 195 - f.Picture2.left());
    set(f.Picture2, Height, f.Command1.top() - 105 - f.Picture2.top());
    set(f.Picture7, Top, f.Picture2.height() - 735);
    set(f.Picture10, Left, f.Picture2.width() - f.Picture10.width() + 220);
    set(f.Picture10, Top, w.H - 740 - w.T);
}

void main_panel_split(frmMain& f)
{
    set(f.Picture4, Left, f.Picture2.width() * 0.43559);
    set(f.Picture4, Width, f.Picture2.width() - 195 - f.Picture4.left());
    set(f.Picture7, Left, f.Picture4.left());
    set(f.Picture7, Width, f.Picture4.width());
    set(f.Picture4, Height, f.Picture7.top() - 155 - f.Picture4.top());
    // ABORT is placed by the width of the operating-status lookup button, not
    // its own; with the design widths its right edge meets the bar's.
    set(f.Command25, Left, f.Picture4.width() - f.Command24.width() - 160);
    set(f.Command26, Left, f.Command25.left() - 670);
}

void listing_and_tree(frmMain& f)
{
    set(f.Picture3, Width, f.Picture4.left() - 225 - f.Picture3.left());
    set(f.Picture3, Height, f.Picture2.height() - 900);
    set(f.Picture39, Top, f.Picture3.top());
    set(f.Picture39, Left, f.Picture3.left());
    set(f.Picture39, Width, f.Picture3.width());
    set(f.Picture39, Height, f.Picture3.height());
    set(f.List1, Top, -10);
    set(f.List1, Left, -10);
    set(f.List1, Height, f.Picture3.height());
    set(f.List1, Width, f.Picture3.width() - 10);
    set(f.TV1, Top, 400);
    set(f.TV1, Left, 0);
    set(f.TV1, Width, f.Picture39.width() - 60);
    set(f.TV1, Height, f.Picture39.height() - 460);
    vb::skip_on_error([&] {
        f.Line1.set_points(f.Line1.x1(), f.Line1.y1(), f.Picture39.width() + 100, f.Line1.y2());
    });
    // The list shows whole rows only, so the height it reports can be up to a
    // row less than it was given; the frame follows the list, the tree panel
    // keeps the full height.
    set(f.Picture3, Height, f.List1.height());
}

// The last-update stamp's date at its design width, and the gap before the
// name of the user that follows it.
constexpr forms::Twips kUpdateDateWidth = 700;
constexpr forms::Twips kStampGap = 65;

// The stamp's date shows whole however long the host's date format writes
// it (month names, weekdays); the user's name moves along after it.
void fit_update_date(frmMain& f)
{
    const forms::Twips width = std::max(kUpdateDateWidth, services::widest_shown_date(f.Label29.font()));
    set(f.Label29, Width, width);
    set(f.Label42, Left, f.Label29.left() + width + kStampGap);
}

void listing_footer(frmMain& f)
{
    set(f.Label12, Top, f.Picture2.height() - 375);
    set_each({ &f.Label29, &f.Label42 }, Top, f.Label12.top() + 120);
    set(f.Label43, Top, f.Label12.top() - 50);
    set(f.Check1, Top, f.Picture2.height() - 375);
    set(f.Check1, Left, f.Picture3.width() - f.Check1.width() + 200);
    set(f.Command54, Left, f.Check1.left() - 360);
    set(f.Command53, Left, f.Check1.left() - 650);
    set_each({ &f.Command54, &f.Command53 }, Top, f.Check1.top());
    fit_update_date(f);
    set(f.Label42, Width, f.Command53.left() - f.Label42.left() - 100);
    // The stamp's boxes would reach past the panel's bottom edge and its
    // heading into them: the boxes end at the panel's inner edge, the heading
    // where they start.
    set_each({ &f.Label29, &f.Label42 }, Height, f.Picture2.height() - kSunkenBorders - f.Label29.top());
    set(f.Label43, Height, f.Label29.top() - f.Label43.top());
}

void detail_content_and_captions(frmMain& f)
{
    set(f.Picture9, Width, f.Picture4.width());
    set_each({ &f.Label56, &f.Label57, &f.Label59, &f.Label60, &f.Label61, &f.Label30, &f.Label37, &f.Label40 },
        Width, f.Picture9.width() - 950);
    set(f.Label1, Width, f.Picture3.width());
    set(f.Label49, Left, f.Picture4.left());
    set(f.Label49, Width, f.Picture4.width());
}

void filter_bar(frmMain& f)
{
    set(f.Combo21, Width, f.Picture8.width() * 0.415 - 500);
    set(f.Command62, Left, f.Combo21.left() + f.Combo21.width() + 60);
    set(f.Label50, Left, f.Command62.left() + 650);
    set(f.Combo22, Left, f.Label50.left() + 1050);
    set(f.Combo22, Width, f.Picture8.width() - f.Combo22.left() - 615);
    set(f.Command63, Left, f.Combo22.left() + f.Combo22.width() + 60);
}

void scroll_bar(frmMain& f)
{
    set(f.VScroll1, Left, f.Picture4.left() + f.Picture4.width() - 200);
    set(f.VScroll1, Height, f.Picture4.height() - 17);
    vb::skip_on_error([&] {
        double range = f.Picture9.height() - f.Picture4.height() + 200;
        f.VScroll1.set_max(vb::CInt(vb::Variant(range)));
    });
}

}

void LayoutMainWindow()
{
    frmMain& f = main_window();
    Window w = measure(f);
    set_visible(f.Picture7, false);
    resolution_adjustments(f, w);
    window_frame(f, w);
    main_panel_split(f);
    listing_and_tree(f);
    listing_footer(f);
    detail_content_and_captions(f);
    filter_bar(f);
    scroll_bar(f);
    layout_section_panels(f);

    set(f.Picture28, Left, -20);
    set(f.Picture28, Width, w.W + 1100);

    set(f.Picture37, Top, f.Picture27.height() / 2 - f.Picture37.height() / 2);
    set(f.Picture37, Left, f.Picture27.width() / 2 - f.Picture37.width() / 2 - 350);
    set(f.Picture38, Top, f.Picture4.height() / 2 - f.Picture38.height() / 2);
    set(f.Picture38, Left, f.Picture4.width() / 2 - f.Picture38.width() / 2 + 40);

    set_visible(f.Picture7, true);

    // The pictures at the headings' right end sit 45 twips further right on
    // a screen of 12 twips per pixel.
    double headerEndOffset = large_fonts() ? 915 : 960;
    for (PictureBox* picture : { &f.Picture29, &f.Picture30, &f.Picture31, &f.Picture32, &f.Picture33,
             &f.Picture34, &f.Picture35, &f.Picture36 })
        set(*picture, Left, f.Picture4.width() - headerEndOffset);

    set(f.Picture40, Left, f.Picture39.width() / 2 - f.Picture40.width() / 2 - 100);
    set(f.Picture40, Top, f.Picture39.height() / 2 - f.Picture40.height() / 2);
}

}
