// The mouse wheel over the started program's windows, shown by Qt
// (offscreen) and turned as the window system turns it: a drop-down, a
// list, a grid or a tree changes nothing while another control has the
// focus (the area under the pointer scrolls instead), and a drop-down with
// the focus steps through its entries.

#include "ShownProgramFixture.h"
#include "support/TabWalk.h"
#include "support/WheelTurn.h"

#include "EveryShownWindow.h"

#include "platform/forms/CheckBox.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/FlexGrid.h"
#include "platform/forms/ListBox.h"
#include "platform/forms/OptionButton.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/TreeView.h"
#include "platform/vb/Variant.h"
#include "qtview/ControlView.h"
#include "qtview/FormWindow.h"

#include <QTest>

#include <algorithm>
#include <exception>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace startup::testing {
namespace {

using keldor::testing::control_label;
using keldor::testing::settle;

constexpr int kNotch = 120;

// What a person may have chosen or typed in the window, and where the focus
// is, one line per control. A scroll bar's value is left out: every scroll
// bar of the program scrolls an area, and the wheel is meant to move it.
std::string values_of(const forms::Form& form)
{
    std::ostringstream values;
    for (const forms::Control* control : form.controls()) {
        const std::string label = control_label(*control) + ": ";
        if (const auto* combo = dynamic_cast<const forms::ComboBox*>(control)) {
            values << label << combo->list_index() << " '" << combo->text() << "'\n";
        } else if (const auto* list = dynamic_cast<const forms::ListBox*>(control)) {
            values << label << list->list_index();
            if (list->style() == forms::vbListBoxCheckbox)
                for (int i = 0; i < list->list_count(); ++i)
                    values << (list->selected(i) ? " x" : " -");
            values << "\n";
        } else if (const auto* text = dynamic_cast<const forms::TextBox*>(control)) {
            values << label << "'" << text->text() << "'\n";
        } else if (const auto* check = dynamic_cast<const forms::CheckBox*>(control)) {
            values << label << check->value() << "\n";
        } else if (const auto* option = dynamic_cast<const forms::OptionButton*>(control)) {
            values << label << option->value() << "\n";
        } else if (const auto* grid = dynamic_cast<const forms::FlexGrid*>(control)) {
            values << label << grid->row() << "," << grid->col() << "\n";
        } else if (const auto* tree = dynamic_cast<const forms::TreeView*>(control)) {
            values << label << (tree->selected_item() ? tree->selected_item()->key() : "(none)") << "\n";
        }
    }
    const forms::Control* active = form.active_control();
    values << "focus: " << (active ? control_label(*active) : "(none)") << "\n";
    return values.str();
}

// While it lives, the Click, Change, item check and node click handlers of
// the window's controls (not its scroll bars', whose Change scrolls their
// area) only count that they were called, and run nothing.
class EventCatcher {
public:
    explicit EventCatcher(forms::Form& form)
    {
        for (forms::Control* control : form.controls()) {
            const std::string label = control_label(*control);
            catch_event(control->on_click, label + ".Click");
            catch_event(control->on_dbl_click, label + ".DblClick");
            if (auto* combo = dynamic_cast<forms::ComboBox*>(control))
                catch_event(combo->on_change, label + ".Change");
            if (auto* text = dynamic_cast<forms::TextBox*>(control))
                catch_event(text->on_change, label + ".Change");
            if (auto* list = dynamic_cast<forms::ListBox*>(control))
                catch_event(list->on_item_check, label + ".ItemCheck");
            if (auto* tree = dynamic_cast<forms::TreeView*>(control)) {
                auto original = std::move(tree->on_node_click);
                if (original)
                    tree->on_node_click = [this, label](forms::Node&) { m_caught.push_back(label + ".NodeClick"); };
                m_restores.push_back([tree, original = std::move(original)]() mutable {
                    tree->on_node_click = std::move(original);
                });
            }
        }
    }
    ~EventCatcher()
    {
        for (auto& restore : m_restores)
            restore();
    }
    EventCatcher(const EventCatcher&) = delete;
    EventCatcher& operator=(const EventCatcher&) = delete;

    const std::vector<std::string>& caught() const { return m_caught; }

private:
    void catch_event(std::function<void()>& handler, std::string name)
    {
        auto original = std::move(handler);
        if (original)
            handler = [this, name = std::move(name)] { m_caught.push_back(name); };
        m_restores.push_back([&handler, original = std::move(original)]() mutable { handler = std::move(original); });
    }

    std::vector<std::string> m_caught;
    std::vector<std::function<void()>> m_restores;
};

std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += (text.empty() ? "" : ", ") + line;
    return text;
}

// The kinds whose value or selection the wheel could change.
bool chooses_by_wheel(const forms::Control& control)
{
    using K = forms::ControlKind;
    switch (control.kind()) {
    case K::ComboBox:
    case K::ListBox:
    case K::VScrollBar:
    case K::FlexGrid:
    case K::TreeView:
        return true;
    default:
        return false;
    }
}

bool try_focus(forms::Control& control)
{
    if (!control.takes_focus() || !control.can_take_focus())
        return false;
    try {
        control.set_focus();
    } catch (const std::exception&) {
        return false;
    }
    settle();
    return control.has_focus();
}

// Puts the focus on a control of the window other than TARGET; false when
// there is none to take it.
bool focus_elsewhere(forms::Form& form, const forms::Control& target)
{
    if (form.active_control() && form.active_control() != &target)
        return true;
    for (forms::Control* control : form.tab_order())
        if (control != &target && try_focus(*control))
            return true;
    return false;
}

// Turns the wheel over CONTROL one notch towards the user, then two away,
// and answers what the turns changed in the window ("" when nothing).
std::string changed_by_wheel(qtview::FormWindow& window, forms::Form& form, forms::Control& control)
{
    QWidget* widget = window.view_of(control)->widget();
    const std::string before = values_of(form);
    EventCatcher events(form);
    for (int delta : { -kNotch, kNotch, kNotch }) {
        keldor::testing::turn_wheel_over(*widget, delta);
        settle();
        if (!form.visible() || window.detached())
            return "the wheel closed the window";
    }
    std::string changes;
    if (const std::string after = values_of(form); after != before)
        changes += "values went from\n" + before + "to\n" + after;
    if (!events.caught().empty())
        changes += "events ran: " + joined(events.caught()) + "\n";
    return changes;
}

// Gives COMBO the focus, turns the wheel one notch towards its next entry
// (or its previous one at the last), and answers what went wrong ("" when
// it stepped with one Click); its choice is put back without events.
std::string fault_of_focused_step(qtview::FormWindow& window, forms::ComboBox& combo)
{
    if (combo.locked() || combo.list_count() < 2 || !try_focus(combo))
        return "";
    const int from = combo.list_index();
    const std::string text = combo.text();
    const bool down = from + 1 < combo.list_count();
    std::string fault;
    {
        EventCatcher events(combo.form());
        keldor::testing::turn_wheel_over(*window.view_of(combo)->widget(), down ? -kNotch : kNotch);
        settle();
        const int expected = down ? from + 1 : from - 1;
        if (combo.list_index() != expected)
            fault = "with the focus, the wheel leaves " + control_label(combo) + " at " + std::to_string(combo.list_index())
                + ", not " + std::to_string(expected) + "\n";
        else if (combo.on_click && events.caught() != std::vector<std::string> { control_label(combo) + ".Click" })
            fault = "with the focus, the wheel over " + control_label(combo) + " ran: " + joined(events.caught()) + "\n";
    }
    if (combo.style() == forms::vbComboDropdownList)
        combo.set_list_index(from, forms::FireEvents::No);
    else
        combo.set_text(text, forms::FireEvents::No);
    return fault;
}

// The wheel over every drop-down, list, scroll bar, grid and tree of a
// shown window, with the focus elsewhere and, for a locked drop-down, with
// the focus on it, changes nothing; a drop-down with the focus steps.
// CHECKED counts the controls the wheel turned over without the focus.
std::string wheel_faults(qtview::FormWindow& window, forms::Form& form, int& checked)
{
    std::ostringstream faults;
    for (forms::Control* control : std::vector<forms::Control*>(form.controls())) {
        if (!form.visible() || window.detached())
            break;
        qtview::ControlView* view = window.view_of(*control);
        if (!chooses_by_wheel(*control) || !control->shown() || !view || !view->widget())
            continue;
        if (focus_elsewhere(form, *control)) {
            ++checked;
            if (const std::string changes = changed_by_wheel(window, form, *control); !changes.empty())
                faults << "the wheel over " << control_label(*control) << " without the focus: " << changes;
        }
        auto* combo = dynamic_cast<forms::ComboBox*>(control);
        if (!combo)
            continue;
        if (combo->locked() && try_focus(*combo))
            if (const std::string changes = changed_by_wheel(window, form, *combo); !changes.empty())
                faults << "the wheel over " << control_label(*combo) << ", locked: " << changes;
        faults << fault_of_focused_step(window, *combo);
    }
    return faults.str();
}

class WheelTest : public ShownProgramFixture {
protected:
    QWidget* widget_of(const forms::Control& control)
    {
        qtview::ControlView* view = qt->window_of(control.form())->view_of(control);
        return view ? view->widget() : nullptr;
    }

    void click_on(const forms::Control& control)
    {
        click(*qt, control);
        settle();
    }

    void turn(const forms::Control& over, int notches)
    {
        QWidget* widget = widget_of(over);
        ASSERT_NE(widget, nullptr) << over.name();
        for (int notch = 0; notch < notches; ++notch) {
            keldor::testing::turn_wheel_over(*widget, -kNotch);
            settle();
        }
    }

    std::string stored_status(const std::string& id)
    {
        auto db = dao::OpenDatabase(equipment_db().string());
        auto rs = db.OpenRecordset("SELECT e_Status FROM Equip WHERE e_ID = ?", { id });
        const std::string status = rs.Eof() ? "(no item)" : vb::text_of(rs.Fields(0L).Value());
        db.Close();
        return status;
    }

    // SAVE, with its confirmation answered.
    void save()
    {
        keldor::testing::accept_next_box();
        click_on(f().Command26);
        EXPECT_TRUE(QTest::qWaitFor([&] { return idle(); })) << "SAVE did not come back";
        settle();
    }
};

// Every window of the program: the wheel over each drop-down, list, scroll
// bar, grid and tree while another control has the focus changes no value
// and runs no event; a drop-down with the focus steps.
TEST_F(WheelTest, OverEveryChoiceOfEveryWindowChangesNothingWithoutTheFocus)
{
    add_item("PUMP-1", "Feed pump", "NORTH");
    ASSERT_FALSE(start());
    int checked = 0;
    expect_every_window_without_fault(check_every_shown_window(
        f(), [&](qtview::FormWindow& window, forms::Form& form) { return wheel_faults(window, form, checked); }));
    EXPECT_GT(checked, 60);
}

// The list fields of the detail pane are open only while an item is edited:
// then too, each changes by the wheel only with the focus.
TEST_F(WheelTest, WhileAnItemIsEditedNoDropDownOfThePaneChangesWithoutTheFocus)
{
    start_shown();
    click_on(f().Command4); // EDIT
    ASSERT_FALSE(f().Combo3.locked());
    int checked = 0;
    EXPECT_EQ(wheel_faults(*qt->window_of(f()), f(), checked), "");
    EXPECT_GT(checked, 20);
}

// An item edited with the keyboard in its identifier: the wheel over the
// operating status scrolls the pane and leaves the status as it was, so
// SAVE stores it unchanged; with the focus in the status, the same two
// notches choose OPERATIONAL, and SAVE stores that.
TEST_F(WheelTest, WhileAnItemIsEditedTheWheelChangesOnlyTheDropDownWithTheFocus)
{
    start_shown();
    click_on(f().Command4); // EDIT
    click_on(f().Text1);
    ASSERT_EQ(f().active_control(), &f().Text1);
    const int top = f().VScroll1.value();
    const std::string status = f().Combo3.text();

    turn(f().Combo3, 2);
    EXPECT_EQ(f().Combo3.text(), status);
    EXPECT_EQ(f().active_control(), &f().Text1);
    EXPECT_GT(f().VScroll1.value(), top) << "the pane did not scroll";
    save();
    EXPECT_EQ(stored_status("PUMP-1"), "");

    click_on(f().Command4); // EDIT
    f().Combo3.set_focus();
    settle();
    turn(f().Combo3, 2);
    EXPECT_EQ(f().Combo3.text(), "OPERATIONAL");
    save();
    EXPECT_EQ(stored_status("PUMP-1"), "OPERATIONAL");
}

// Viewing items: the wheel over the category filter, the focus in the
// listing, leaves the filter and the listing as they were; over a locked
// drop-down of the pane it scrolls the pane. The filter with the focus
// steps, and the listing follows it.
TEST_F(WheelTest, InViewModeTheWheelLeavesTheFiltersToTheFocusAndScrollsThePaneOverLockedFields)
{
    execute(equipment_db(), "INSERT INTO Equip (e_ID, e_Desc, e_Cat) VALUES ('OLD-1', 'Old pump', 'RETIRED')");
    start_shown();
    ASSERT_EQ(f().List1.list_count(), 2);
    ASSERT_TRUE(f().Combo2.locked());
    click_on(f().List1);
    ASSERT_NE(f().active_control(), &f().Combo1);
    const std::string all = f().Combo1.text();

    turn(f().Combo1, 1);
    EXPECT_EQ(f().Combo1.text(), all);
    EXPECT_EQ(f().List1.list_count(), 2) << "the listing was filtered";

    const std::string category = f().Combo2.text();
    const int top = f().VScroll1.value();
    turn(f().Combo2, 1);
    EXPECT_EQ(f().Combo2.text(), category);
    EXPECT_EQ(f().VScroll1.value(), top + std::min(3 * f().VScroll1.small_change(), f().VScroll1.large_change()))
        << "the pane did not scroll a notch";

    f().Combo1.set_focus();
    settle();
    turn(f().Combo1, 1);
    EXPECT_NE(f().Combo1.text(), all);
    EXPECT_EQ(f().List1.list_count(), 1);
}

}
}
