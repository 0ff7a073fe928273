// Every window of the started program, shown by Qt (offscreen): the window
// opens with the focus in a control that shows it, Qt's focus where the
// model's is, and a window a person opens to type into has it in a field
// (not on a button, a picture or a box that is only shown), so the first
// keys typed land there.
// The bar-code window takes the focus back into its box after "ID Not Found".

#include "StartUpFixture.h"
#include "support/TabWalk.h"
#include "support/WindowPictures.h"

#include "Decliner.h"
#include "EveryShownWindow.h"

#include "platform/forms/ComboBox.h"
#include "platform/forms/TextBox.h"
#include "qtview/FormWindow.h"
#include "qtview/OffscreenApplication.h"
#include "qtview/QtDriver.h"
#include "views/frmBarCode.h"

#include <QApplication>
#include <QTest>

namespace startup::testing {
namespace {

// A field a person types into: a text box not locked, a combo box that
// takes typing.
bool typing_field(const forms::Control& control)
{
    if (const auto* box = dynamic_cast<const forms::TextBox*>(&control))
        return !box->locked();
    if (const auto* combo = dynamic_cast<const forms::ComboBox*>(&control))
        return combo->style() != forms::vbComboDropdownList;
    return false;
}

// A control a person fills in or chooses with the keys: every kind but
// buttons and containers, and no locked text box.
bool input_field(const forms::Control& control)
{
    using K = forms::ControlKind;
    if (const auto* box = dynamic_cast<const forms::TextBox*>(&control))
        return !box->locked();
    return control.kind() != K::CommandButton && control.kind() != K::PictureBox
        && control.kind() != K::VScrollBar;
}

bool reachable(const forms::Control& control) { return control.stops_tab() && control.can_take_focus(); }

// Whether the window has a field to type into that the opening may give the focus to.
bool opens_for_typing(const forms::Form& form)
{
    for (const forms::Control* control : form.tab_order())
        if (typing_field(*control) && reachable(*control))
            return true;
    return false;
}

using keldor::testing::settle;

class WindowFocusTest : public StartUpFixture {
protected:
    WindowFocusTest() { qtview::offscreen_application(); }

    // Which widget of the window has Qt's focus, and which the model's
    // active control owns, for the report.
    static std::string focus_fault(qtview::FormWindow& window, forms::Form& form)
    {
        forms::Control* active = form.active_control();
        if (!active)
            return keldor::testing::tab_stops(form) > 0 ? "no control has the focus" : "";
        if (!active->shows_focus())
            return active->name() + " has the focus without showing it";
        if (opens_for_typing(form) && !input_field(*active))
            return active->name() + " has the focus, not a field to fill in";
        QWidget* expected = keldor::testing::focus_widget_of(window, *active);
        if (!expected || window.focusWidget() != expected)
            return active->name() + " has the model's focus, not Qt's";
        return "";
    }
};

TEST_F(WindowFocusTest, EveryWindowOpensWithTheFocusWhereItShowsAndTypingGoes)
{
    add_item("PUMP-1", "Feed pump", "NORTH");
    ASSERT_FALSE(start());

    const WindowFaults faults = check_every_shown_window(f(), focus_fault);
    expect_every_window_without_fault(faults);
}

TEST_F(WindowFocusTest, TheBarCodeBoxHasTheFocusOnOpeningAndAfterAnUnknownIdentifier)
{
    add_item("PUMP-1", "Feed pump", "NORTH");
    ASSERT_FALSE(start());
    qtview::QtDriver qt;
    Decliner decliner;

    auto& barcode = forms::instance<views::frmBarCode>();
    barcode.show();
    settle();
    qtview::FormWindow* window = qt.window_of(barcode);
    ASSERT_NE(window, nullptr);
    QWidget* box = window->view_of(barcode.Text1)->widget();
    EXPECT_EQ(window->focusWidget(), box);

    // A scanner types at once: the keys land in the box.
    window->activateWindow();
    QTest::keyClicks(window->focusWidget(), QStringLiteral("NOPE-9"));
    EXPECT_EQ(barcode.Text1.text(), "NOPE-9");
    QTest::keyClick(window->focusWidget(), Qt::Key_Return); // "ID Not Found", declined
    settle();
    ASSERT_TRUE(barcode.visible());
    EXPECT_EQ(barcode.Text1.text(), "");
    EXPECT_EQ(barcode.active_control(), &barcode.Text1);
    EXPECT_EQ(window->focusWidget(), box);
    QTest::keyClicks(window->focusWidget(), QStringLiteral("PUMP-1"));
    EXPECT_EQ(barcode.Text1.text(), "PUMP-1") << "the next scan lands in the box";
}

}
}
