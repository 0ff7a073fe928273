/*
 * Checks where the focus goes in a window and which events run on the way: on first showing, by
 * Tab and the arrow keys, by set_focus, and when the focused control is disabled or hidden. The
 * tests act on frmSample through the scripted driver, then compare the active control, and often
 * the lines of an EventLog, with what is expected. Many of them lean on the tab order of the
 * sample: Text1, Text2, Combo1, Combo2, the option group, then List1. Handlers set by a test stand
 * in for the log's own and so add their lines themselves.
 */
#include "support/ErrorOf.h"
#include "SampleWindow.h"

#include "platform/forms/Screen.h"
#include "platform/forms/ScriptedDriver.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace sample;
using forms::FireEvents;
using forms::ScopedScriptedDriver;

namespace {

// The driver is declared first so that it is in place when the window is made. The window is not
// shown yet, which lets a test change it or set handlers before the first showing.
struct FormsFocusTest : ::testing::Test {
    ScopedScriptedDriver driver;
    frmSample& form = forms::instance<frmSample>();
    EventLog log;

    void show()
    {
        // Watching starts before the window is shown, so the log also holds the opening events;
        // tests that don't want them clear it afterwards.
        log.watch(form);
        form.show();
    }
};

}

TEST_F(FormsFocusTest, FirstShowFocusesTheFirstTabStopAfterResizeAndActivate)
{
    // Both are set before show, because they run during it.
    form.on_resize = [&] { log.add("Form.Resize"); };
    form.on_activate = [&] { log.add("Form.Activate"); };
    show();
    EXPECT_EQ(log.lines, (std::vector<std::string> { "Form.Resize", "Form.Activate", "Text1.GotFocus" }));
    EXPECT_EQ(form.active_control(), &form.Text1);
}

// A window that opens with an option group first in its tab order puts the
// focus on the group's chosen option: Space on another one would change the
// choice unseen.
TEST_F(FormsFocusTest, FirstShowFocusesTheChosenOptionOfAGroupThatComesFirst)
{
    // These are the tab stops ahead of the options; with all four disabled, the group comes first.
    for (forms::Control* before : std::vector<forms::Control*> { &form.Text1, &form.Text2, &form.Combo1, &form.Combo2 })
        before->set_enabled(false);
    form.Option2.set_value(true, FireEvents::No);
    show();
    EXPECT_EQ(form.active_control(), &form.Option2);
    EXPECT_TRUE(form.Option2.value());
}

// An option group is one tab stop whichever way Tab goes: on its chosen
// option, or on its first when none is chosen. Tab leaves the group also
// from an option code gave the focus without choosing it.
TEST_F(FormsFocusTest, AnOptionGroupIsOneTabStopOnItsChosenOption)
{
    // One state of the group, with the option at which Tab must stop in that state.
    struct Case {
        const char* what;
        std::function<void()> choose;
        forms::Control* stop;
    };
    // The cases run in this order on one window: the last one clears Option2, which the case
    // before it chose, and so leaves the group with no choice.
    const std::vector<Case> cases = {
        { "the first chosen", [&] { form.Option1.set_value(true, FireEvents::No); }, &form.Option1 },
        { "the second chosen", [&] { form.Option2.set_value(true, FireEvents::No); }, &form.Option2 },
        { "none chosen", [&] { form.Option2.set_value(false, FireEvents::No); }, &form.Option1 },
    };
    show();
    for (const Case& c : cases) {
        c.choose();
        // Combo2 is the stop just before the group and List1 the one just after, so the four key
        // presses enter and leave it once in each direction.
        form.Combo2.set_focus();
        form.press_key(forms::vbKeyTab);
        EXPECT_EQ(form.active_control(), c.stop) << c.what;
        form.press_key(forms::vbKeyTab);
        EXPECT_EQ(form.active_control(), &form.List1) << c.what << ": Tab leaves the group";
        form.press_key(forms::vbKeyTab, forms::vbShiftMask);
        EXPECT_EQ(form.active_control(), c.stop) << c.what;
        form.press_key(forms::vbKeyTab, forms::vbShiftMask);
        EXPECT_EQ(form.active_control(), &form.Combo2) << c.what << ": Shift+Tab leaves the group";
    }
    form.Option1.set_value(true, FireEvents::No);
    // The focus is now on Option2 while Option1 is the chosen one. Tab must go on to List1 and not
    // to the chosen option of the same group.
    form.Option2.set_focus();
    form.press_key(forms::vbKeyTab);
    EXPECT_EQ(form.active_control(), &form.List1);
}

// The arrows move the focus round the group and choose the option they
// reach, as a click would; an option that cannot take the focus is passed
// by, and a group of one goes nowhere.
TEST_F(FormsFocusTest, TheArrowsMoveWithinAnOptionGroupChoosingTheOptionTheyReach)
{
    show();
    form.Option1.set_focus();
    log.clear();
    form.press_key(forms::vbKeyDown);
    EXPECT_EQ(form.active_control(), &form.Option2);
    EXPECT_TRUE(form.Option2.value());
    EXPECT_FALSE(form.Option1.value());
    EXPECT_EQ(log.lines, (std::vector<std::string> { "Option1.LostFocus", "Option2.GotFocus", "Option2.Click" }));
    // With two options each arrow swaps them: Right goes from Option2 round to Option1, Up round
    // to Option2, and Left back to Option1.
    for (const int key : { forms::vbKeyRight, forms::vbKeyUp, forms::vbKeyLeft }) {
        const forms::Control* before = form.active_control();
        form.press_key(key);
        EXPECT_NE(form.active_control(), before) << key << ": round from the last to the first";
        // The cast holds because the arrows keep the focus among the options.
        EXPECT_TRUE(static_cast<forms::OptionButton*>(form.active_control())->value()) << key;
    }
    EXPECT_EQ(form.active_control(), &form.Option1);
    form.Option2.set_focus();
    // Option1 is disabled but still chosen, and Option2 has the focus only through code. Down
    // finds no other option to go to, so neither focus nor choice changes and nothing is logged.
    form.Option1.set_enabled(false);
    log.clear();
    form.press_key(forms::vbKeyDown);
    EXPECT_EQ(form.active_control(), &form.Option2);
    EXPECT_TRUE(form.Option1.value());
    EXPECT_EQ(log.lines, std::vector<std::string> {});
}

TEST_F(FormsFocusTest, SetFocusRunsLostFocusThenGotFocusAndIsSynchronous)
{
    show();
    // Filled in by the handlers, so that the checks can tell what was active while each one ran,
    // not merely afterwards.
    forms::Control* active_in_got_focus = nullptr;
    forms::Control* active_in_lost_focus = nullptr;
    form.Combo1.on_got_focus = [&] { active_in_got_focus = forms::screen().active_control(); log.add("Combo1.GotFocus"); };
    form.Text1.on_lost_focus = [&] { active_in_lost_focus = form.active_control(); log.add("Text1.LostFocus"); };
    log.clear();

    // Both handlers have run by the time this returns; the checks below rely on it.
    form.Combo1.set_focus();

    EXPECT_EQ(log.lines, (std::vector<std::string> { "Text1.LostFocus", "Combo1.GotFocus" }));
    EXPECT_EQ(active_in_got_focus, &form.Combo1);
    EXPECT_EQ(active_in_lost_focus, &form.Combo1); // LostFocus already sees where the focus goes
    EXPECT_TRUE(form.Combo1.has_focus());

    log.clear();
    form.Combo1.set_focus(); // already there: nothing runs
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(FormsFocusTest, SequencesOfFocusMoves)
{
    // A row acts on a shown window whose focus is in Text1; the events listed are those of the act
    // alone.
    struct Case {
        const char* name;
        std::function<void(frmSample&)> act;
        std::vector<std::string> events;
    };
    const std::vector<Case> cases = {
        { "locked box takes the focus", [](frmSample& f) { f.Text2.set_focus(); }, { "Text1.LostFocus", "Text2.GotFocus" } },
        { "click moves the focus, then clicks", [](frmSample& f) { f.cmdOK.user_click(); }, { "Text1.LostFocus", "cmdOK.GotFocus", "cmdOK.Click" } },
        { "label click does not take the focus", [](frmSample& f) { f.Label1.user_click(); }, { "Label1.Click" } },
        { "tab goes to the next in tab order", [](frmSample& f) { f.press_key(forms::vbKeyTab); }, { "Text1.LostFocus", "Text2.GotFocus" } },
        { "shift+tab wraps to the last", [](frmSample& f) { f.press_key(forms::vbKeyTab, forms::vbShiftMask); },
            { "Text1.LostFocus", "Command(1).GotFocus" } },
        { "tab skips disabled and hidden controls",
            [](frmSample& f) {
                // Text2 is disabled and Combo1 hidden, so Tab from Text1 passes both and reaches
                // Combo2.
                f.Text2.set_enabled(false);
                f.Combo1.set_visible(false);
                f.press_key(forms::vbKeyTab);
            },
            { "Text1.LostFocus", "Combo2.GotFocus" } },
        { "hiding the focused control moves the focus on", [](frmSample& f) { f.Text1.set_visible(false); },
            { "Text1.LostFocus", "Text2.GotFocus" } },
        { "disabling the frame moves the focus out of it", [](frmSample& f) { f.Frame1.set_enabled(false); },
            { "Text1.LostFocus", "List1.GotFocus" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        forms::reset_windows();
        // Work goes through the window fetched after the reset, not through the fixture's form,
        // which was fetched before it.
        frmSample& f = forms::instance<frmSample>();
        EventLog events;
        events.watch(f);
        f.show();
        // Drops the events of the first showing, which the log has seen.
        events.clear();
        c.act(f);
        EXPECT_EQ(events.lines, c.events);
    }
}

TEST_F(FormsFocusTest, SetFocusRefusesWhatCannotTakeTheFocus)
{
    // The error is the number set_focus is expected to raise, 0 for none: 5 where the control
    // could take the focus but not in its present state, 438 for a label, which never takes it.
    struct Case {
        const char* name;
        std::function<void(frmSample&)> prepare;
        std::function<forms::Control&(frmSample&)> target;
        long error;
    };
    const std::vector<Case> cases = {
        { "disabled control", [](frmSample& f) { f.Text3.set_enabled(false); }, [](frmSample& f) -> forms::Control& { return f.Text3; }, 5 },
        { "hidden control", [](frmSample& f) { f.Text3.set_visible(false); }, [](frmSample& f) -> forms::Control& { return f.Text3; }, 5 },
        { "control in a hidden container", [](frmSample& f) { f.Picture1.set_visible(false); }, [](frmSample& f) -> forms::Control& { return f.Text3; }, 5 },
        { "control in a disabled container", [](frmSample& f) { f.Picture1.set_enabled(false); }, [](frmSample& f) -> forms::Control& { return f.Text3; }, 5 },
        { "window not shown", [](frmSample& f) { f.hide(); }, [](frmSample& f) -> forms::Control& { return f.Text3; }, 5 },
        { "a label", [](frmSample&) {}, [](frmSample& f) -> forms::Control& { return f.Label1; }, 438 },
        { "a locked box is fine", [](frmSample&) {}, [](frmSample& f) -> forms::Control& { return f.Text2; }, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        forms::reset_windows();
        frmSample& f = forms::instance<frmSample>();
        f.show();
        c.prepare(f);
        // Read after prepare, since disabling, hiding or closing may itself have changed what is
        // active; only a change made by the refused set_focus would be wrong.
        forms::Control* before = f.active_control();
        EXPECT_EQ(error_of([&] { c.target(f).set_focus(); }), c.error);
        if (c.error != 0) {
            EXPECT_EQ(f.active_control(), before);
        }
    }
}

TEST_F(FormsFocusTest, OwnVisibleFlagStaysApartFromBeingShown)
{
    show();
    // Hiding the container leaves Text3's own flag alone; shown also asks whether its container
    // and its window are visible.
    form.Picture1.set_visible(false);
    EXPECT_TRUE(form.Text3.visible());
    EXPECT_FALSE(form.Text3.shown());
    form.Picture1.set_visible(true);
    EXPECT_TRUE(form.Text3.shown());
    form.hide();
    EXPECT_TRUE(form.Text3.visible());
    EXPECT_FALSE(form.Text3.shown());
}

TEST_F(FormsFocusTest, TabOrderFollowsTabIndexThenDeclaration)
{
    show();
    form.Check1.set_tab_index(0); // ties with Frame1; declared later, so after it
    auto order = form.tab_order();
    // Stops the test here if the list is too short, before front is read.
    ASSERT_GE(order.size(), 2u);
    EXPECT_EQ(order.front()->name(), "Check1");
    form.Text1.set_tab_stop(false);
    // From Check1 at the front of the order Tab would come to Text1 next; with its tab stop off,
    // Text2 follows.
    form.Check1.set_focus();
    form.press_key(forms::vbKeyTab);
    EXPECT_EQ(form.active_control(), &form.Text2); // Text1 is no tab stop
}

TEST_F(FormsFocusTest, LostFocusHandlerThatMovesTheFocusWins)
{
    show();
    // The handler moves the focus while the move to Combo2 is under way. The inner move stands and
    // the outer one is given up, so Combo2 logs no GotFocus, and Text1 loses the focus only once.
    form.Text1.on_lost_focus = [&] { log.add("Text1.LostFocus"); form.Text2.set_focus(); };
    log.clear();
    form.Combo2.set_focus();
    EXPECT_EQ(form.active_control(), &form.Text2);
    EXPECT_EQ(log.lines, (std::vector<std::string> { "Text1.LostFocus", "Text2.GotFocus" }));
}

// A control disabled or hidden from code while it has the focus lends it to
// the next tab stop, where an option group stands for its chosen option,
// and has it back once it can take it again, unless the focus moved on
// meanwhile.
TEST_F(FormsFocusTest, AControlThatCannotTakeTheFocusForAWhileHasItBackAfterwards)
{
    // able takes the focus away with false and allows it again with true; lent_to is the control
    // active in between, and after the one active at the end. meanwhile may be empty.
    struct Case {
        const char* what;
        std::function<void(bool)> able;
        forms::Control* lent_to;
        std::function<void()> meanwhile;
        forms::Control* after;
    };
    // Disabling only Combo2 leaves the option group next, so Option2 gets the focus. Disabling
    // Frame1 puts the options out of reach as well, and the focus goes on to List1.
    const std::vector<Case> cases = {
        { "disabled", [&](bool on) { form.Combo2.set_enabled(on); }, &form.Option2, {}, &form.Combo2 },
        { "hidden", [&](bool on) { form.Combo2.set_visible(on); }, &form.Option2, {}, &form.Combo2 },
        { "its frame disabled", [&](bool on) { form.Frame1.set_enabled(on); }, &form.List1, {}, &form.Combo2 },
        { "disabled, the focus moved on meanwhile", [&](bool on) { form.Combo2.set_enabled(on); }, &form.Option2,
            [&] { form.Check1.set_focus(); }, &form.Check1 },
    };
    show();
    // Without this choice the group would be entered at Option1, its first option.
    form.Option2.set_value(true, FireEvents::No);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one window: each starts by bringing the focus back to Combo2 and ends
        // with the control able again.
        form.Combo2.set_focus();
        c.able(false);
        EXPECT_EQ(form.active_control(), c.lent_to);
        if (c.meanwhile)
            c.meanwhile();
        c.able(true);
        EXPECT_EQ(form.active_control(), c.after);
    }
}
