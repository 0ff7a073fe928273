// Two copies of the program on one site, this one shown by Qt (offscreen):
// the other copy adds categories, or empties its list and fills it again,
// while this copy's category lists are closed. A person clicking a list's
// arrow sees the list open at once, at its full size, with every category
// stored: the list takes in the other copy's values before it opens, not
// after.

#include "ShownProgramFixture.h"

#include "mainwindow/layout/EditModeState.h"
#include "qtview/ControlView.h"
#include "qtview/FormWindow.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QScrollBar>
#include <QTest>

#include <string>
#include <vector>

namespace startup::testing {
namespace {

using keldor::testing::settle;

class OtherCopysListsTest : public ShownProgramFixture {
protected:
    QComboBox* combo_of(const forms::ComboBox& list)
    {
        qtview::ControlView* view = qt->window_of(f())->view_of(list);
        return view ? qobject_cast<QComboBox*>(view->widget()) : nullptr;
    }

    void click(const forms::Control& control)
    {
        qtview::ControlView* view = qt->window_of(f())->view_of(control);
        ASSERT_TRUE(view && view->widget()) << control.name();
        QTest::mouseClick(view->widget(), Qt::LeftButton, {}, view->widget()->rect().center());
        settle();
    }

    // What a person sees on the first click of the list's arrow: "" when the
    // list opens with every entry the model holds, each in sight.
    std::string first_opening(const forms::ComboBox& list)
    {
        QComboBox* combo = combo_of(list);
        if (!combo)
            return list.name() + " not shown";
        const QRect arrow(combo->width() - 10, 0, 10, combo->height());
        QTest::mouseClick(combo, Qt::LeftButton, {}, arrow.center());
        settle();
        if (!combo->view()->isVisible())
            return "the first click opened nothing";
        const int rows = combo->view()->model()->rowCount();
        const int needed = rows * combo->view()->sizeHintForRow(0);
        std::string seen;
        if (rows != list.list_count())
            seen = "opened with " + std::to_string(rows) + " of " + std::to_string(list.list_count()) + " entries";
        else if (combo->view()->verticalScrollBar()->isVisible() || combo->view()->viewport()->height() < needed)
            seen = "opened " + std::to_string(combo->view()->viewport()->height()) + " pixels high for "
                + std::to_string(needed);
        QTest::keyClick(combo->view(), Qt::Key_Escape);
        settle();
        if (combo->view()->isVisible())
            return "Escape left the list open";
        return seen;
    }

    void other_copy(const std::string& sql) { execute(equipment_db(), sql); }
};

TEST_F(OtherCopysListsTest, TheCategoryFilterOpensAtItsSizeOnTheFirstClickAfterAnotherCopysAdd)
{
    ASSERT_NO_FATAL_FAILURE(start_shown());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(qt->window_of(f())));
    EXPECT_EQ(first_opening(f().Combo1), "");
    const int before = f().Combo1.list_count();
    for (const char* category : { "PUMPS", "VALVES", "MOTORS" }) {
        SCOPED_TRACE(category);
        other_copy(std::string("INSERT INTO Class (Class) VALUES ('") + category + "')");
        EXPECT_EQ(first_opening(f().Combo1), "");
    }
    EXPECT_EQ(f().Combo1.list_count(), before + 3);
}

// ADD's category list has no entry for "no value": emptied by another copy,
// it holds nothing, and the values that copy puts back are all it has when
// its arrow is next clicked.
TEST_F(OtherCopysListsTest, AddsCategoryListOpensOnTheFirstClickAfterAnotherCopyEmptiedAndRefilledIt)
{
    ASSERT_NO_FATAL_FAILURE(start_shown());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(qt->window_of(f())));
    click(f().Command5); // ADD
    ASSERT_EQ(mainwindow::edit_mode_state().gEditMode, "ADD");
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        other_copy("DELETE FROM Class");
        first_opening(f().Combo2); // the list caught up: nothing stored, nothing to open
        EXPECT_EQ(f().Combo2.list_count(), 0);
        click(f().Text2); // elsewhere: the list gives up the focus
        other_copy("INSERT INTO Class (Class) VALUES ('GENERAL')");
        other_copy("INSERT INTO Class (Class) VALUES ('PUMPS')");
        other_copy("INSERT INTO Class (Class) VALUES ('RETIRED')");
        EXPECT_EQ(first_opening(f().Combo2), "");
        EXPECT_EQ(f().Combo2.list_count(), 3);
        click(f().Text2);
    }
    click(f().Command25); // UNDO
    EXPECT_EQ(mainwindow::edit_mode_state().gEditMode, "");
}

}
}
