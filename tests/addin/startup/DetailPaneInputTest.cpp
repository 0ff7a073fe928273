// The detail pane of the started program, shown by Qt (offscreen): Tab
// through it stops only on controls that show the focus, in view mode and
// while an item is added, and the mouse wheel over it scrolls it as its
// scroll bar does.

#include "StartUpFixture.h"
#include "support/TabWalk.h"
#include "support/WheelTurn.h"

#include "qtview/ControlView.h"
#include "qtview/Convert.h"
#include "qtview/FormWindow.h"
#include "qtview/OffscreenApplication.h"
#include "qtview/QtDriver.h"

#include <QTest>

#include <memory>
#include <string>

namespace startup::testing {
namespace {

using keldor::testing::settle;

class DetailPaneInputTest : public StartUpFixture {
protected:
    DetailPaneInputTest() { qtview::offscreen_application(); }

    // The program started on a site with one item, its main window shown by Qt.
    qtview::FormWindow* started_and_shown()
    {
        add_item("PUMP-1", "Feed pump", "NORTH");
        EXPECT_FALSE(start());
        qt = std::make_unique<qtview::QtDriver>();
        f().hide(); // shown again, now by Qt
        f().show();
        settle();
        return qt->window_of(f());
    }

    static QWidget* widget_of(qtview::FormWindow& window, const forms::Control& control)
    {
        qtview::ControlView* view = window.view_of(control);
        return view ? view->widget() : nullptr;
    }

    std::unique_ptr<qtview::QtDriver> qt;
};

// Each Tab must move the focus and show it where it lands, so a walk that
// goes nowhere (the focus kept on the notes) fails as a walk past unseen
// stops does.
TEST_F(DetailPaneInputTest, TabFromTheNotesStopsOnlyWhereTheFocusShows)
{
    qtview::FormWindow* window = started_and_shown();
    ASSERT_NE(window, nullptr);
    f().Text48.set_focus();
    settle();
    EXPECT_EQ(keldor::testing::tab_walk_faults(*window, f()), "");
    EXPECT_EQ(f().active_control(), &f().Text48) << "Tab came round to the notes";
}

// Adding an item: after the identifier, Tab goes through the fields to the
// red lookup button of the category, and on to the yellow details button of
// the parent item; each shows in a shade far from its own colour that
// Space will press it.
TEST_F(DetailPaneInputTest, TabFromTheIdentifierOfANewItemShowsTheFocusOnTheLookupButtons)
{
    using keldor::testing::picture_of;
    using keldor::testing::press_tab;
    qtview::FormWindow* window = started_and_shown();
    ASSERT_NE(window, nullptr);
    f().Command5.user_click(); // ADD
    settle();
    ASSERT_EQ(f().active_control(), &f().Text1);
    QTest::keyClicks(window->focusWidget(), QStringLiteral("PUMP-9"));

    auto tab_onto = [&](forms::Control& button, int tabs) {
        for (int tab = 1; tab < tabs; ++tab)
            press_tab(*window);
        const QImage unfocused = picture_of(*window, button);
        press_tab(*window);
        ASSERT_EQ(f().active_control(), &button) << button.name();
        const QColor own = qtview::to_qcolor(button.back_color());
        EXPECT_GT(keldor::testing::pixels_standing_out(picture_of(*window, button), unfocused, own), 20)
            << button.name();
    };
    tab_onto(f().Command23, 5); // description, model, serial number, category, its lookup
    tab_onto(f().Command49, 4); // status, its lookup, parent item, its details

    EXPECT_EQ(keldor::testing::tab_walk_faults(*window, f()), "");
}

TEST_F(DetailPaneInputTest, TheWheelOverThePaneScrollsItAsItsScrollBarDoes)
{
    qtview::FormWindow* window = started_and_shown();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(f().VScroll1.shown());
    ASSERT_EQ(f().VScroll1.value(), 0);

    auto turn = [&](const forms::Control& over, int delta) {
        QWidget* widget = widget_of(*window, over);
        ASSERT_NE(widget, nullptr);
        keldor::testing::turn_wheel(*widget, QPointF(2, 2), delta);
        settle();
    };
    // A notch towards the user over the pane's content: three small
    // changes down, and the content moves up with the bar.
    turn(f().Picture9, -120);
    const int notch = 3 * f().VScroll1.small_change();
    EXPECT_EQ(f().VScroll1.value(), notch);
    EXPECT_EQ(f().Picture9.top(), -notch);

    // The same notch over the scroll bar itself goes as far.
    turn(f().VScroll1, -120);
    EXPECT_EQ(f().VScroll1.value(), 2 * notch);

    // Half notches add up; a notch away from the user scrolls back.
    turn(f().Picture9, 60);
    EXPECT_EQ(f().VScroll1.value(), 2 * notch);
    turn(f().Picture9, 60);
    EXPECT_EQ(f().VScroll1.value(), notch);
    EXPECT_EQ(f().Picture9.top(), -notch);

    // Over section headings, their icons and a one-line field, as over the
    // content they stand on: those let the wheel go.
    turn(f().Label56, -120);
    EXPECT_EQ(f().VScroll1.value(), 2 * notch);
    turn(f().Label57, 120);
    EXPECT_EQ(f().VScroll1.value(), notch);
    turn(f().Picture12, -120);
    EXPECT_EQ(f().VScroll1.value(), 2 * notch);
    turn(f().Text2, 120);
    EXPECT_EQ(f().VScroll1.value(), notch);
}

}
}
