/*
 * These tests run LayoutMainWindow on a main window of known outer size and compare the resulting
 * positions and sizes with numbers worked out from that size. The parameterised suite repeats this
 * for three screen densities. The later tests check behaviour across runs: they snapshot every
 * control by name, change the window or one control, lay out again and compare. The window is
 * shared state within a test, so what a refused assignment leaves behind is the result of the
 * layout before it.
 */
#include "mainwindow/layout/LayoutMainWindow.h"

#include "MainWindowFixture.h"

#include <map>
#include <string>
#include <tuple>

namespace mainwindow {
namespace {

using testing::MainWindowFixture;

class LayoutTest : public MainWindowFixture {
protected:
    frmMain& f = main_window();

    // Sets the outer size first, because the layout takes its numbers from the window as it
    // stands. The layout is then called directly instead of relying on a resize event.
    void layout_at(forms::Twips width, forms::Twips height)
    {
        f.move(0, 0, width, height);
        LayoutMainWindow();
    }

    using Geometry = std::tuple<forms::Twips, forms::Twips, forms::Twips, forms::Twips>;
    // Copies the numbers out of the controls, so a snapshot keeps its values when a later layout
    // moves them. The tuple order is left, top, width, height; tests pick single values by that
    // index, 2 for width and 3 for height.
    std::map<std::string, Geometry> geometry_of_all() const
    {
        std::map<std::string, Geometry> all;
        for (forms::Control* c : f.controls())
            all[c->name()] = { c->left(), c->top(), c->width(), c->height() };
        return all;
    }
};

TEST_F(LayoutTest, DesignSizeAtFifteenTwipsPerPixel)
{
    layout_at(13875, 9315);

    // The bottom row hangs from the lower edge: 9315 - 685 - 285 = 8345, where 285 is the caption
    // height the fixture sets.
    for (forms::Control* c : { &f.Command1, &f.Command2, &f.Command3, &f.Command4, &f.Command5, &f.Command59,
             &f.Command21 })
        EXPECT_EQ(c->top(), 8345) << c->name();
    // The frame leaves 195 + 120 twips of the outer width: 13875 - 315 = 13560.
    EXPECT_EQ(f.Picture2.width(), 13560);
    EXPECT_EQ(f.Picture2.height(), 6560);
    EXPECT_EQ(f.Picture7.top(), 5825);
    EXPECT_EQ(f.Picture10.left(), 6205);
    EXPECT_EQ(f.Picture10.top(), 8290);
    EXPECT_EQ(f.Picture8.width(), 13560);
    EXPECT_EQ(f.Shape1.width(), 14075);
    EXPECT_EQ(f.Picture28.width(), 14975);
    EXPECT_EQ(f.Picture5.left(), 10675);
    EXPECT_EQ(f.Label12.top(), 6185);
    EXPECT_EQ(f.Check1.top(), 6185);
    EXPECT_EQ(f.Label29.top(), 6305);
    EXPECT_EQ(f.Label42.top(), 6305);
    EXPECT_EQ(f.Label43.top(), 6135);
    EXPECT_EQ(f.Picture4.height(), 5190);
    // Content height less viewport height plus 200 spare: 22580 - 5190 + 200 = 17590.
    EXPECT_EQ(f.VScroll1.max(), 17590);
    EXPECT_EQ(f.VScroll1.height(), 5173);
    // The split factors are double constants whose products are kept in single precision.
    EXPECT_EQ(f.Picture4.left(), static_cast<float>(13560 * 0.43559));
    // The cast is needed for an exact comparison: 13560 * 0.415 - 500 is about 5127.4, which has
    // no exact binary form, so the double and the stored float would differ.
    EXPECT_EQ(f.Combo21.width(), static_cast<float>(13560 * 0.415 - 500));
    // ABORT goes by the width of the operating-status lookup button, not its own.
    EXPECT_EQ(f.Command25.left(), f.Picture4.width() - f.Command24.width() - 160);
    EXPECT_EQ(f.Command26.left(), f.Command25.left() - 670);
    EXPECT_TRUE(f.Picture7.visible());
}

TEST_F(LayoutTest, SectionPanelPatterns)
{
    layout_at(13875, 9315);
    // The expectations are built from the laid-out pane width, so they check how the controls
    // relate to each other and not fixed positions.
    float content = f.Picture9.width();
    EXPECT_EQ(content, f.Picture4.width());
    for (PictureBox* panel : f.sectionPanels())
        EXPECT_EQ(panel->width(), content - 120) << panel->name();
    EXPECT_EQ(f.Picture27.width(), content - 120);
    float panel = content - 120;
    EXPECT_EQ(f.Text1.width(), panel - 2640 - 600);                      // to the margin
    EXPECT_EQ(f.Command23.left(), panel - 420 - 600);                    // button at the margin
    EXPECT_EQ(f.Combo2.width(), f.Command23.left() - 1680 - 80);         // up to its button
    EXPECT_EQ(f.Text7.width(), f.Command29.left() - 1800 - 80);
    // A value and its unit share the room before their button.
    EXPECT_EQ(f.Text15.width(), (f.Command15.left() - 2280) / 2 - 40);
    // With 2000 twips between 2280 and the button, the value is 2000 / 2 - 40 = 960 wide, the unit
    // starts at 2280 + 960 + 80 = 3320 and is 4280 - 3320 - 80 = 880 wide. The gaps of 80 make the
    // unit the narrower of the two.
    EXPECT_EQ(f.Combo4.left(), 2280 + f.Text15.width() + 80);
    EXPECT_EQ(f.Combo4.width(), f.Command15.left() - f.Combo4.left() - 80);
    // The depreciation row follows the currency.
    EXPECT_EQ(f.Combo8.left(), f.Combo19.left());
    EXPECT_EQ(f.Combo8.width(), f.Combo19.width());
    // The row is measured from right to left: the label sits 410 before Combo8, and Combo11 then
    // fills the space up to 120 before the label.
    EXPECT_EQ(f.Label28.left(), f.Combo8.left() - 410);
    EXPECT_EQ(f.Combo11.width(), f.Label28.left() - 1800 - 120);
}

struct ResolutionCase {
    int twipsPerPixel;
    bool largeFonts;
};

// LayoutTest is already a gtest fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring a second Test base.
class LayoutResolutionTest : public LayoutTest, public ::testing::WithParamInterface<ResolutionCase> { };

TEST_P(LayoutResolutionTest, OnlyTwelveTwipsPerPixelMovesIconsCaptionsAndAbout)
{
    // The density has to be set before the layout reads it. It replaces the 15 set by the fixture,
    // whose destructor clears the override again.
    forms::screen().override_twips_per_pixel(GetParam().twipsPerPixel);
    layout_at(13875, 9315);

    // Each icon is paired with its design top. At 12 twips per pixel the icons sit 45 lower and 10
    // further right; otherwise they stay on these numbers.
    const std::pair<PictureBox*, float> icons[] = { { &f.Picture12, 30 }, { &f.Picture14, 3150 },
        { &f.Picture16, 6990 }, { &f.Picture18, 11910 }, { &f.Picture21, 15510 }, { &f.Picture20, 16470 },
        { &f.Picture23, 19830 }, { &f.Picture22, 21390 } };
    if (GetParam().largeFonts) {
        EXPECT_EQ(f.Picture5.left(), 13875 - 2910 - 200);
        EXPECT_EQ(f.Picture5.top(), 160);
        EXPECT_EQ(f.Label1.top(), 20);
        EXPECT_EQ(f.Label49.top(), 20);
        for (auto [icon, designTop] : icons) {
            EXPECT_EQ(icon->top(), designTop + 45) << icon->name();
            EXPECT_EQ(icon->left(), 60) << icon->name();
        }
    } else {
        EXPECT_EQ(f.Picture5.left(), 13875 - 3200);
        EXPECT_EQ(f.Picture5.top(), 150);
        EXPECT_EQ(f.Label1.top(), 40);
        for (auto [icon, designTop] : icons) {
            EXPECT_EQ(icon->top(), designTop) << icon->name();
            EXPECT_EQ(icon->left(), 50) << icon->name();
        }
    }
    // Measured from the pane's right edge, so the header pictures move 45 twips to the right at 12
    // twips per pixel.
    float headerEnd = f.Picture4.width() - (GetParam().largeFonts ? 915 : 960);
    for (PictureBox* p : { &f.Picture29, &f.Picture30, &f.Picture31, &f.Picture32, &f.Picture33, &f.Picture34,
             &f.Picture35, &f.Picture36 })
        EXPECT_EQ(p->left(), headerEnd) << p->name();
}

// The value 10 shows that the special case is exactly 12 twips per pixel and not any density below
// 15.
INSTANTIATE_TEST_SUITE_P(Screens, LayoutResolutionTest,
    ::testing::Values(ResolutionCase { 15, false }, ResolutionCase { 12, true }, ResolutionCase { 10, false }));

TEST_F(LayoutTest, TooSmallWindowSkipsNegativeSizesAndShowsTheSectionBarAgain)
{
    // A normal layout comes first, so that refused sizes have known values to fall back on.
    layout_at(13875, 9315);
    auto before = geometry_of_all();

    // The frame height is the window height less 2755 (9315 - 6560), so 1500 would give -1255.
    // That assignment is skipped and 6560 stays.
    layout_at(2000, 1500);

    // Refused, so kept from the run before.
    EXPECT_EQ(f.Picture2.height(), 6560);
    EXPECT_EQ(f.Label56.width(), std::get<2>(before["Label56"]));
    EXPECT_EQ(f.Text1.width(), std::get<2>(before["Text1"]));
    // Positive results still applied around them.
    EXPECT_EQ(f.Picture2.width(), 2000 - 195 - 120);
    EXPECT_EQ(f.Command1.top(), 1500 - 685 - 285);
    EXPECT_EQ(f.Shape1.width(), 2200);
    EXPECT_TRUE(f.Picture7.visible());
}

TEST_F(LayoutTest, ListingFrameFollowsTheListsWholeRowsAndNothingElseMoves)
{
    layout_at(13875, 9315);
    // 6560 - 900 = 5660 is the height offered to both the list and the tree's frame. The list
    // rounds it down to whole rows and its frame takes the rounded height.
    float panelHeight = f.Picture2.height() - 900;
    EXPECT_EQ(f.Picture3.height(), f.List1.height());
    EXPECT_LT(f.Picture3.height(), panelHeight); // 8.25 pt rows do not fill the frame exactly
    EXPECT_EQ(f.Picture39.height(), panelHeight);
    auto before = geometry_of_all();

    // Larger rows change how many fit, so the next layout must read the list's height back after
    // setting it.
    f.List1.set_font_size(20);
    LayoutMainWindow();

    auto after = geometry_of_all();
    EXPECT_EQ(f.Picture3.height(), f.List1.height());
    EXPECT_NE(f.Picture3.height(), std::get<3>(before["Picture3"]));
    EXPECT_EQ(f.Picture39.height(), panelHeight);
    for (auto& [name, geometry] : before) {
        if (name != "List1" && name != "Picture3") {
            EXPECT_EQ(after[name], geometry) << name;
        }
    }
}

TEST_F(LayoutTest, RunningTwiceGivesTheSamePlaces)
{
    // A size other than the design size, so that the first run really moves controls. A layout
    // that built on its own earlier results would drift on the second run.
    layout_at(15000, 11000);
    auto first = geometry_of_all();
    LayoutMainWindow();
    EXPECT_EQ(geometry_of_all(), first);
}

TEST_F(LayoutTest, ScrollRangeBeyondSixteenBitsIsSkipped)
{
    layout_at(13875, 9315);
    // 40000 - 5190 + 200 = 35010 exceeds 32767, the largest signed 16-bit value, so the scroll bar
    // keeps its previous range.
    f.Picture9.set_height(40000);
    LayoutMainWindow();
    EXPECT_EQ(f.VScroll1.max(), 17590);

    // With the content height restored the range is set again: 22580 - 8190 + 200 = 14590. The
    // earlier skip leaves no lasting effect.
    f.Picture9.set_height(22580);
    layout_at(13875, 12315); // a viewport 3000 taller gives a range 3000 smaller
    EXPECT_EQ(f.VScroll1.max(), 17590 - 3000);
}

}
}
