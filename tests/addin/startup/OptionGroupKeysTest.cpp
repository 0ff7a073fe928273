// Every window of the started program that has option groups, shown by Qt
// (offscreen) and worked with the keys through Qt, as a person does: Tab
// goes round the window stopping once in each group, on its chosen option,
// and the arrows move within a group, choosing the option they reach, with
// Qt's focus where the model's is.

#include "StartUpFixture.h"
#include "support/TabWalk.h"

#include "EveryShownWindow.h"

#include "platform/forms/OptionButton.h"
#include "qtview/FormWindow.h"
#include "qtview/OffscreenApplication.h"

#include <QTest>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace startup::testing {
namespace {

using keldor::testing::control_label;
using keldor::testing::focus_widget_of;

// The window's option groups, each in tab order.
std::map<const forms::Control*, std::vector<forms::OptionButton*>> option_groups(const forms::Form& form)
{
    // Keyed by the container the options sit in, so options sharing a container form one group. An
    // entry is made only when an option is put in it, so no group is empty and callers may use
    // front().
    std::map<const forms::Control*, std::vector<forms::OptionButton*>> groups;
    for (forms::Control* control : form.tab_order())
        if (auto* option = dynamic_cast<forms::OptionButton*>(control))
            groups[option->container()].push_back(option);
    return groups;
}

// Stricter than can_take_focus() alone: arrow_faults asks only for that, so an option that Tab
// passes over still counts as a neighbour for the arrows.
bool takes_tab(const forms::Control& control) { return control.stops_tab() && control.can_take_focus(); }

// The option Tab should stop at: the chosen one, else the first.
const forms::OptionButton* expected_stop(const std::vector<forms::OptionButton*>& group)
{
    const forms::OptionButton* first = nullptr;
    for (const forms::OptionButton* option : group) {
        // A chosen option that can't take Tab doesn't count. With A chosen but disabled, and B and
        // C able, the stop is B. When no option takes Tab, the result is null.
        if (!takes_tab(*option))
            continue;
        if (option->value())
            return option;
        if (!first)
            first = option;
    }
    return first;
}

void press(qtview::FormWindow& window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // With no focused widget the key goes to the window itself, so the first Tab still has a
    // receiver.
    QWidget* target = window.focusWidget() ? window.focusWidget() : &window;
    QTest::keyClick(target, key, modifiers);
    // Callers read the focus straight after, so pending events are worked off first.
    keldor::testing::settle();
}

// Tab (Shift+Tab when `backwards`) once round the window: where it stopped
// in each group.
std::string tab_faults(qtview::FormWindow& window, forms::Form& form, bool backwards)
{
    std::ostringstream faults;
    std::map<const forms::Control*, std::vector<const forms::Control*>> stops_in;
    std::set<const forms::Control*> visited;
    // One press more than there are controls. With stops A, B, C and the focus on A, Tab gives B,
    // C, A and then B again: the fourth press finds the repeat. The limit also ends a walk that
    // never repeats.
    const std::size_t limit = form.tab_order().size() + 1;
    for (std::size_t step = 0; step < limit; ++step) {
        press(window, Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
        const forms::Control* now = form.active_control();
        // Breaking before the stop is recorded keeps the repeated control from counting twice in
        // its group.
        if (!now || !visited.insert(now).second)
            break;
        if (window.focusWidget() != focus_widget_of(window, *now))
            faults << control_label(*now) << " has the model's focus, not Qt's\n";
        if (now->kind() == forms::ControlKind::OptionButton)
            stops_in[now->container()].push_back(now);
    }
    const char* key = backwards ? "Shift+Tab" : "Tab";
    for (const auto& [container, group] : option_groups(form)) {
        const forms::OptionButton* stop = expected_stop(group);
        // A group with no option that takes Tab expects no stops, so landing in it is a fault.
        const std::vector<const forms::Control*> expected = stop ? std::vector<const forms::Control*> { stop }
                                                                 : std::vector<const forms::Control*> {};
        // Comparing whole lists catches a second stop, a wrong one and a group never reached, for
        // which the lookup yields an empty list.
        if (stops_in[container] == expected)
            continue;
        faults << key << " stops in the group of " << control_label(*group.front()) << " at";
        for (const forms::Control* option : stops_in[container])
            faults << " " << control_label(*option);
        faults << ", not only at " << (stop ? control_label(*stop) : std::string("none")) << "\n";
    }
    return faults.str();
}

// Down from each group's stop and Up back: the focus moves to the
// neighbour, in Qt too, and the neighbour is chosen.
std::string arrow_faults(qtview::FormWindow& window, forms::Form& form)
{
    std::ostringstream faults;
    for (const auto& [container, group] : option_groups(form)) {
        std::vector<forms::OptionButton*> able;
        for (forms::OptionButton* option : group)
            if (option->can_take_focus())
                able.push_back(option);
        // The cast is sound because the option comes from this group's own non-const pointers. A
        // stop can take focus, so the search in `able` below finds it.
        forms::OptionButton* stop = const_cast<forms::OptionButton*>(expected_stop(group));
        if (able.size() < 2 || !stop)
            continue;
        const auto at = std::find(able.begin(), able.end(), stop);
        // Wraps at the end: with A, B, C and the stop at C, Down is expected to reach A, and Up
        // from A to return to C.
        forms::OptionButton* next = std::next(at) == able.end() ? able.front() : *std::next(at);
        stop->set_focus();
        keldor::testing::settle();
        // The order matters: Up starts from where Down left the focus.
        for (const auto& [key, name, target] : { std::tuple { Qt::Key_Down, "Down", next },
                 std::tuple { Qt::Key_Up, "Up", stop } }) {
            press(window, key);
            const forms::Control* now = form.active_control();
            // Later checks mean something only once the focus is on the right option, so each key
            // reports one fault at most.
            if (now != target)
                faults << name << " in the group of " << control_label(*stop) << " moves the focus to "
                       << (now ? control_label(*now) : std::string("nothing")) << ", not "
                       << control_label(*target) << "\n";
            else if (!target->value())
                faults << name << " reaches " << control_label(*target) << " without choosing it\n";
            else if (window.focusWidget() != focus_widget_of(window, *target))
                faults << control_label(*target) << " has the model's focus, not Qt's\n";
        }
    }
    return faults.str();
}

class OptionGroupKeysTest : public StartUpFixture {
protected:
    // Qt needs its application object before any widget is made.
    OptionGroupKeysTest() { qtview::offscreen_application(); }
};

TEST_F(OptionGroupKeysTest, EachGroupIsOneTabStopOnItsChosenOptionAndTheArrowsMoveWithinIt)
{
    add_item("PUMP-1", "Feed pump", "NORTH");
    ASSERT_FALSE(start());

    std::set<std::string> with_groups;
    const WindowFaults faults = check_every_shown_window(f(), [&](qtview::FormWindow& window, forms::Form& form) {
        if (option_groups(form).empty())
            return std::string();
        with_groups.insert(form.name());
        window.activateWindow();
        // Qt gives keyboard focus to widgets of the active window only, so a window that stays
        // inactive is reported and not walked.
        if (!QTest::qWaitForWindowActive(&window))
            return std::string("the window does not become active\n");
        return tab_faults(window, form, false) + tab_faults(window, form, true) + arrow_faults(window, form);
    });
    EXPECT_EQ(faults.text, "");
    // An empty fault text would also result if no window had been walked. The exact set of names
    // fails when a window with groups is missed or a new one appears.
    EXPECT_EQ(with_groups, (std::set<std::string> { "frmBackup", "frmDepreciationTypes", "frmEMail", "frmExport",
                               "frmImport", "frmMailConfig", "frmRepEdit", "frmReports" }));
}

}
}
