#include "mainwindow/layout/DetailPane.h"

#include "MainWindowFixture.h"

namespace mainwindow {
namespace {

using testing::MainWindowFixture;

// The pane at its design sizes: viewport 5190 high, content 22580, the
// content at its top.
class DetailPaneTest : public MainWindowFixture {
protected:
    DetailPaneTest()
    {
        f.show();
        f.VScroll1.on_change = [this] { ++changes; };
    }

    // What a detail field's GotFocus does.
    void focus(forms::Control& field)
    {
        field.set_focus();
        ScrollFieldIntoView();
    }
    void scroll_to(int offset)
    {
        f.Picture9.set_top(static_cast<forms::Twips>(-offset));
        f.VScroll1.set_value(offset, forms::FireEvents::No);
    }

    frmMain& f = main_window();
    int changes = 0;
};

TEST_F(DetailPaneTest, FieldAlreadyInViewMovesNothing)
{
    for (forms::Control* field : std::initializer_list<forms::Control*> { &f.Text1, &f.Text4, &f.Combo17, &f.Command49 }) {
        focus(*field);
        EXPECT_EQ(f.Picture9.top(), 0) << field->name();
    }
    EXPECT_EQ(f.VScroll1.value(), 0);
    EXPECT_EQ(changes, 0);
}

TEST_F(DetailPaneTest, FieldBelowEndsNinetyTwipsAboveTheBottom)
{
    focus(f.Combo18);
    // Its bottom edge: panel top 21840 + own top 360 + height 330.
    float expectedTop = 5190 - 330 - 360 - 21840 - 90;
    EXPECT_EQ(f.Picture9.top(), expectedTop);
    EXPECT_EQ(f.Picture9.top() + 21840 + 360 + 330, 5190 - 90);
    EXPECT_EQ(f.VScroll1.value(), -expectedTop);
    EXPECT_EQ(changes, 1);
}

TEST_F(DetailPaneTest, FieldAboveLandsOnTheTopEdgeWithoutMargin)
{
    scroll_to(16440); // the NOTES section
    focus(f.Text1);
    EXPECT_EQ(f.Picture9.top(), -600); // GENERAL's panel at 480, Text1 at 120 in it
    EXPECT_EQ(f.VScroll1.value(), 600);
    EXPECT_EQ(changes, 1);
}

TEST_F(DetailPaneTest, FieldTallerThanTheViewportShowsItsBottom)
{
    f.Picture4.set_height(2000);
    f.VScroll1.set_max(22580 - 2000 + 200); // as the layout follows the viewport
    scroll_to(17500); // Text48 starts above the viewport
    focus(f.Text48);
    EXPECT_EQ(f.Picture9.top() + 16920 + 360 + 2355, 2000 - 90);
    EXPECT_EQ(f.VScroll1.value(), -f.Picture9.top());
}

}
}
