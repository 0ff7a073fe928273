// Where the keys of a keyboard user go in the main window, shown by Qt
// (offscreen): to the listing once the program has started, and to the
// tree after a filter change in the tree view, in the model and in Qt alike.

#include "ShownProgramFixture.h"
#include "support/TabWalk.h"

#include "listing/ItemTree.h"
#include "qtview/FormWindow.h"

#include <QApplication>
#include <QTest>

namespace startup::testing {
namespace {

using keldor::testing::focus_widget_of;
using keldor::testing::settle;

class MainWindowFocusTest : public ShownProgramFixture {
protected:
    // A key pressed where Qt has the focus, as a person presses it.
    void press(Qt::Key key)
    {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr) << "no widget has the focus";
        QTest::keyClick(focused, key);
        settle();
    }

    // The control that has the focus, and whether Qt's focus is on it too.
    std::string focus() const
    {
        const forms::Control* active = f().active_control();
        if (!active)
            return "nothing";
        qtview::FormWindow* window = qt->window_of(f());
        if (!window || QApplication::focusWidget() != focus_widget_of(*window, *active))
            return active->name() + " (not Qt's focus)";
        return active->name();
    }

    mainwindow::frmMain& f() const { return mainwindow::main_window(); }
};

// The host starts the program and Qt shows it, as in the console: once the
// start-up has settled, the keys go to the listing, and Space there ends nothing.
TEST_F(MainWindowFocusTest, TheStartedProgramHasTheFocusOnTheListing)
{
    add_item("AHU-01", "Air handling unit");
    add_item("P-100", "Circulation pump");
    qt = std::make_unique<qtview::QtDriver>();
    main->M_Execute();
    ASSERT_TRUE(QTest::qWaitFor([&] { return f().visible() && !f().Timer1.enabled() && !f().Timer1.running(); }));
    settle();
    ASSERT_TRUE(QTest::qWaitForWindowActive(qt->window_of(f())));

    EXPECT_EQ(focus(), "List1");
    press(Qt::Key_Space);
    EXPECT_FALSE(qt->ended());
    press(Qt::Key_Down);
    EXPECT_EQ(f().List1.list_index(), 1);
    EXPECT_EQ(f().Text1.text(), "P-100");
}

// The user changes the category filter with the keys while the tree view is
// shown: the tree is rebuilt (and expanded again after Expand all), and the
// focus goes on to the tree as it goes to the listing in the list view; not
// to the control after the tree in tab order, which took it while the tree
// was hidden for the rebuild.
TEST_F(MainWindowFocusTest, AFilterChangeInTheTreeViewLeavesTheFocusOnTheTree)
{
    add_item("AHU-01", "Air handling unit", "NORTH");
    start_shown(); // and a second item in the same building
    ASSERT_TRUE(QTest::qWaitForWindowActive(qt->window_of(f())));
    f().Command53.user_click(); // the tree view
    settle();
    ASSERT_TRUE(f().Picture39.visible());

    for (const bool expanded : { false, true }) {
        SCOPED_TRACE(expanded ? "after Expand all" : "collapsed");
        if (expanded)
            f().Command55.user_click();
        ASSERT_EQ(listing::tree_view_state().mTreeExpanded, expanded);
        f().Combo1.set_list_index(0, forms::FireEvents::No);
        f().Combo1.set_focus(); // the user is on the filter; from here only keys
        settle();
        ASSERT_EQ(focus(), "Combo1");

        press(Qt::Key_Down);
        ASSERT_EQ(f().Combo1.text(), "GENERAL");
        EXPECT_EQ(f().TV1.count(), 3); // the building and its two items
        EXPECT_EQ(focus(), "TV1");
    }
}

}
}
