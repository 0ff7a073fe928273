// A detail list of the started program's main window, shown by Qt
// (offscreen), dropped down while an item is edited and closed again with
// Escape: the Escape closes only the list. The edit goes on with what was
// typed, the focus stays on the list, the section button stays lit, and
// UNDO afterwards leaves the section buttons as it leaves them when no list
// was opened.

#include "ShownProgramFixture.h"

#include "mainwindow/layout/EditModeState.h"
#include "qtview/ControlView.h"
#include "qtview/FormWindow.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QTest>

#include <vector>

namespace startup::testing {
namespace {

using keldor::testing::settle;

class DropDownEscapeTest : public ShownProgramFixture {
protected:
    mainwindow::frmMain& f() const { return mainwindow::main_window(); }

    QWidget* widget_of(const forms::Control& control) const
    {
        qtview::ControlView* view = qt->window_of(f())->view_of(control);
        return view ? view->widget() : nullptr;
    }

    // Clicks a control where a person clicks it.
    void click(const forms::Control& control)
    {
        QWidget* widget = widget_of(control);
        ASSERT_NE(widget, nullptr) << control.name();
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        settle();
    }

    std::vector<forms::Color> section_colours() const
    {
        std::vector<forms::Color> colours;
        for (const forms::CommandButton* button : f().sectionButtons())
            colours.push_back(button->back_color());
        return colours;
    }

    // EDIT, FINANCIAL, an asset number typed; then, when DROP_DOWN, the
    // percentage list opened and closed with Escape; then UNDO. Answers the
    // section buttons' colours UNDO leaves.
    std::vector<forms::Color> undo_after_financial(bool drop_down)
    {
        click(f().Command4); // EDIT
        click(f().Command7); // FINANCIAL
        const forms::Color lit = f().Command7.back_color();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("A-7"));
        settle();
        EXPECT_EQ(f().Text5.text(), "A-7");
        if (drop_down) {
            auto* list = qobject_cast<QComboBox*>(widget_of(f().Combo11));
            EXPECT_NE(list, nullptr);
            if (!list)
                return {};
            click(f().Combo11);
            EXPECT_TRUE(QTest::qWaitFor([&] { return list->view()->isVisible(); })) << "the list does not drop down";
            QTest::keyClick(list->view(), Qt::Key_Escape);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !list->view()->isVisible(); })) << "Escape leaves the list open";
            settle();
            EXPECT_EQ(mainwindow::edit_mode_state().gEditMode, "EDIT") << "the Escape of the list undid the edit";
            EXPECT_EQ(f().Text5.text(), "A-7");
            EXPECT_TRUE(f().Command25.enabled());
            EXPECT_EQ(f().active_control(), &f().Combo11);
            EXPECT_EQ(f().Command7.back_color(), lit) << "closing the list put FINANCIAL's light out";
        }
        click(f().Command25); // UNDO
        EXPECT_EQ(mainwindow::edit_mode_state().gEditMode, "");
        EXPECT_EQ(f().Text5.text(), "");
        return section_colours();
    }
};

TEST_F(DropDownEscapeTest, EscapeInAnOpenDetailListClosesOnlyTheList)
{
    ASSERT_NO_FATAL_FAILURE(start_shown());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(qt->window_of(f())));
    const std::vector<forms::Color> without_list = undo_after_financial(false);
    const std::vector<forms::Color> with_list = undo_after_financial(true);
    EXPECT_EQ(with_list, without_list);
}

}
}
