/*
 * Checks which events a window's controls run, and in which order, when code changes them, when a
 * person acts on them and when the wheel turns. Most tests are tables: each row gets a freshly
 * loaded frmSample, acts on it through a lambda, and has the lines of an EventLog compared with
 * its own list. What a row needs beforehand must be set before the log watches, set with
 * FireEvents::No, or cleared from the log, or it would show up among the events. One test works
 * with an observer instead, which hears of property changes even when events are held back.
 */
#include "SampleWindow.h"

#include "platform/forms/Observer.h"
#include "platform/forms/ScriptedDriver.h"

#include <gtest/gtest.h>

using namespace sample;
using forms::FireEvents;
using forms::ScopedScriptedDriver;

namespace {

using Lines = std::vector<std::string>;

// A row for expect_events: the list must match exactly, so an empty one asserts that the act runs
// no watched event at all.
struct Change {
    const char* name;
    std::function<void(frmSample&)> act;
    Lines events;
};

// Runs each change on a freshly loaded, shown window and compares the events.
void expect_events(const std::vector<Change>& changes)
{
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        // Dropping the windows before asking for the instance keeps text, choices and handlers of
        // one row out of the next.
        forms::reset_windows();
        frmSample& f = forms::instance<frmSample>();
        f.show();
        // Rows may count on this start: a root node with one child, and the first entry chosen in
        // List1 and Combo2. Combo1 is left with nothing chosen.
        f.TV1.add("root", "ROOT");
        f.TV1.add("root", forms::tvwChild, "leaf", "LEAF");
        f.List1.set_list_index(0, FireEvents::No);
        f.Combo2.set_list_index(0, FireEvents::No);
        EventLog log;
        // Watching begins after the window is shown and filled, so the focus events of opening it
        // are not in the list.
        log.watch(f);
        c.act(f);
        EXPECT_EQ(log.lines, c.events);
    }
}

}

TEST(FormsEventsTest, ChangesByCodeRunTheEventsAUsersChangeWould)
{
    ScopedScriptedDriver driver;
    // The rows hold the differences between controls that look alike. Setting a combo box to the
    // index it already has still runs Click, while a list box stays silent; index -1 is the
    // reverse, silent for the combo box and a Click for the list box. Text set on the drop-down
    // list chooses an entry and so runs Click, but on the drop-down combo it is an edit and runs
    // Change.
    expect_events({
        { "TextBox text", [](frmSample& f) { f.Text1.set_text("PUMP", FireEvents::Yes); }, { "Text1.Change" } },
        { "TextBox same text", [](frmSample& f) { f.Text2.set_text("fixed", FireEvents::Yes); }, {} },
        { "TextBox text beyond MaxLength", [](frmSample& f) { f.Text1.set_text("0123456789ABC", FireEvents::Yes); }, { "Text1.Change" } },
        { "TextBox SelText", [](frmSample& f) { f.Text2.set_sel_text(">", FireEvents::Yes); }, { "Text2.Change" } },
        { "ComboBox ListIndex", [](frmSample& f) { f.Combo1.set_list_index(1, FireEvents::Yes); }, { "Combo1.Click" } },
        { "ComboBox the same ListIndex again", [](frmSample& f) { f.Combo2.set_list_index(0, FireEvents::Yes); }, { "Combo2.Click" } },
        { "ComboBox ListIndex -1", [](frmSample& f) { f.Combo2.set_list_index(-1, FireEvents::Yes); }, {} },
        { "drop-down list Text", [](frmSample& f) { f.Combo1.set_text("zeta", FireEvents::Yes); }, { "Combo1.Click" } },
        { "drop-down combo Text", [](frmSample& f) { f.Combo2.set_text("HOSE", FireEvents::Yes); }, { "Combo2.Change" } },
        { "ComboBox AddItem, RemoveItem, Clear",
            [](frmSample& f) {
                // Entry 0 is the chosen one, so this also shows that taking away the choice, or
                // all entries, runs neither Click nor Change.
                f.Combo2.add_item("HOSE");
                f.Combo2.remove_item(0);
                f.Combo2.clear();
            },
            {} },
        { "ListBox ListIndex", [](frmSample& f) { f.List1.set_list_index(2, FireEvents::Yes); }, { "List1.Click" } },
        { "ListBox the same ListIndex", [](frmSample& f) { f.List1.set_list_index(0, FireEvents::Yes); }, {} },
        { "ListBox ListIndex -1", [](frmSample& f) { f.List1.set_list_index(-1, FireEvents::Yes); }, { "List1.Click" } },
        { "ListBox Text", [](frmSample& f) { f.List1.set_text("c-3", FireEvents::Yes); }, { "List1.Click" } },
        { "ListBox Text without a match", [](frmSample& f) { f.List1.set_text("D-4", FireEvents::Yes); }, {} },
        { "ListBox Selected", [](frmSample& f) { f.List1.set_selected(1, true, FireEvents::Yes); }, { "List1.Click" } },
        { "ListBox Clear", [](frmSample& f) { f.List1.clear(); }, {} },
        { "CheckBox Value", [](frmSample& f) { f.Check1.set_value(forms::vbChecked, FireEvents::Yes); }, { "Check1.Click" } },
        { "CheckBox the same Value", [](frmSample& f) { f.Check1.set_value(forms::vbUnchecked, FireEvents::Yes); }, {} },
        { "OptionButton Value clears its group silently", [](frmSample& f) { f.Option2.set_value(true, FireEvents::Yes); },
            { "Option2.Click" } },
        { "VScrollBar Value", [](frmSample& f) { f.VScroll1.set_value(40, FireEvents::Yes); }, { "VScroll1.Change" } },
        { "VScrollBar the same Value", [](frmSample& f) { f.VScroll1.set_value(0, FireEvents::Yes); }, {} },
        { "VScrollBar Max below Value pulls Value in",
            [](frmSample& f) {
                // Value goes to 80 quietly, so the one Change expected comes from set_max, which
                // has to bring 80 down to 50 and takes no FireEvents to hold it back.
                f.VScroll1.set_value(80, FireEvents::No);
                f.VScroll1.set_max(50);
            },
            { "VScroll1.Change" } },
        { "tree SelectedItem and Expanded",
            [](frmSample& f) {
                // The person's counterparts, NodeClick and Expand, are not run by code that
                // selects or expands.
                f.TV1.set_selected_item(&f.TV1.node("leaf"));
                f.TV1.node("root").set_expanded(true);
            },
            {} },
        { "told not to fire",
            [](frmSample& f) {
                // List1 stands at 0 and the scroll bar at 0, so their new values are real changes,
                // and the silence is owed to FireEvents::No rather than to nothing having moved.
                f.Text1.set_text("quiet", FireEvents::No);
                f.Combo1.set_list_index(0, FireEvents::No);
                f.List1.set_list_index(1, FireEvents::No);
                f.Check1.set_value(1, FireEvents::No);
                f.VScroll1.set_value(10, FireEvents::No);
            },
            {} },
    });
}

TEST(FormsEventsTest, WhatAPersonDoesRunsEvents)
{
    ScopedScriptedDriver driver;
    // The focus starts in Text1, which is why a click on another control that takes the focus
    // first logs Text1.LostFocus and its own GotFocus. A click on the chosen list row runs Click
    // again, unlike setting the same index by code.
    expect_events({
        { "click a check box", [](frmSample& f) { f.Check1.user_click(); }, { "Text1.LostFocus", "Check1.GotFocus", "Check1.Click" } },
        { "click the chosen list row again", [](frmSample& f) { f.List1.user_click_row(0); },
            { "Text1.LostFocus", "List1.GotFocus", "List1.Click" } },
        { "drag the thumb, then let it go",
            [](frmSample& f) {
                // Each move of the thumb runs Scroll; Change waits for the release and comes once.
                f.VScroll1.user_drag_thumb(10);
                f.VScroll1.user_drag_thumb(20);
                f.VScroll1.user_release_thumb();
            },
            { "VScroll1.Scroll", "VScroll1.Scroll", "VScroll1.Change" } },
        { "click a tree node, expand it", [](frmSample& f) {
             // The click brings the focus and runs NodeClick before Click. The first toggle then
             // opens the node and the second closes it, with no further focus events.
             f.TV1.user_click_node(f.TV1.node("root"));
             f.TV1.user_toggle(f.TV1.node("root"));
             f.TV1.user_toggle(f.TV1.node("root"));
         },
            { "Text1.LostFocus", "TV1.GotFocus", "TV1.NodeClick", "TV1.Click", "TV1.Expand", "TV1.Collapse" } },
        { "a disabled button ignores the click", [](frmSample& f) {
             // The empty list also says that the button does not get the focus: Text1 would have
             // logged its loss.
             f.cmdOK.set_enabled(false);
             f.cmdOK.user_click();
         },
            {} },
        { "a handler runs when code calls it, disabled or not", [](frmSample& f) {
             // fire_click goes to the handler directly, past the enabled check that user_click
             // keeps.
             f.cmdOK.set_enabled(false);
             f.cmdOK.fire_click();
         },
            { "cmdOK.Click" } },
        { "a locked combo refuses the user's choice", [](frmSample& f) {
             f.Combo2.set_locked(true);
             f.Combo2.user_choose(1);
         },
            {} },
    });
}

TEST(FormsEventsTest, ObserversSeeEveryPropertyChange)
{
    ScopedScriptedDriver driver;
    // Keeps each change as the name of its source and the property, in the order reported, for
    // controls and the form alike.
    struct Recorder : forms::Observer {
        std::vector<std::pair<std::string, forms::Property>> changes;
        void property_changed(forms::Control& c, forms::Property p) override { changes.emplace_back(c.name(), p); }
        void form_changed(forms::Form& f, forms::Property p) override { changes.emplace_back(f.name(), p); }
    } recorder;
    frmSample& f = forms::instance<frmSample>();
    // The form is handed the recorder itself, a local object, so it has to be taken off again
    // before the test ends.
    f.add_observer(recorder);
    // FireEvents::No holds back the event handlers only; the observer is still told, as the first
    // expected pair shows.
    f.Text1.set_text("X", FireEvents::No);
    f.Label1.set_caption("Id:");
    f.List1.add_item("D-4");
    f.cmdOK.set_enabled(false);
    f.set_caption("Other");
    f.remove_observer(recorder);
    // Made after the recorder was removed, so this change must be absent from the five pairs
    // below.
    f.Text1.set_text("Y", FireEvents::No);
    using P = forms::Property;
    EXPECT_EQ(recorder.changes, (std::vector<std::pair<std::string, P>> {
                                    { "Text1", P::Text }, { "Label1", P::Caption }, { "List1", P::Items },
                                    { "cmdOK", P::Enabled }, { "frmSample", P::Caption } }));
}

// The wheel over the area a scroll bar scrolls moves the bar as the wheel
// over the bar does: three small changes a notch, never further than a large
// change, within Min and Max, and Change only when the value moves. Each
// turn runs on a freshly loaded window whose bar scrolls Picture1.
TEST(FormsEventsTest, TheWheelOverAScrolledAreaMovesItsScrollBar)
{
    ScopedScriptedDriver driver;
    // A row for one turn of the wheel. Negative notches are towards the user and raise the bar's
    // value; the expected value is read after the whole turn.
    struct Turn {
        const char* name;
        std::function<bool(frmSample&)> turn; // answers whether the wheel was taken
        // Whether the wheel was taken is separate from whether the bar moved: at the top of its
        // range the bar takes the turn and stays at 0.
        bool taken;
        int value;
        Lines events;
    };
    const Lines change { "VScroll1.Change" };
    // Unless a row sets it otherwise, the bar starts at 0 and a notch moves it by 15, three small
    // changes of 5. Two notches in one turn give 30 with a single Change.
    const std::vector<Turn> turns {
        { "a notch towards the user over a picture in the area", [](frmSample& f) { return f.Image1.user_wheel(-1); },
            true, 15, change },
        { "over the area itself", [](frmSample& f) { return f.Picture1.user_wheel(-1); }, true, 15, change },
        { "over the bar itself", [](frmSample& f) { return f.VScroll1.user_wheel(-1); }, true, 15, change },
        { "two notches in one turn", [](frmSample& f) { return f.Image1.user_wheel(-2); }, true, 30, change },
        { "a notch away from the user at the top", [](frmSample& f) { return f.Image1.user_wheel(1); }, true, 0, {} },
        { "a notch away from the user", [](frmSample& f) {
             // The log is already watching when a turn runs, so the starting value is set without
             // events; 50 - 15 = 35 then gives the only Change.
             f.VScroll1.set_value(50, FireEvents::No);
             return f.Image1.user_wheel(1);
         },
            true, 35, change },
        { "a notch near the end stops at Max", [](frmSample& f) {
             // 95 + 15 would be 110, so the move is cut to 100, and still counts as a change.
             f.VScroll1.set_value(95, FireEvents::No);
             return f.Image1.user_wheel(-1);
         },
            true, 100, change },
        { "a large change shorter than three small ones", [](frmSample& f) {
             // Three small changes make 15, more than the large change of 10, so the notch moves
             // by 10.
             f.VScroll1.set_large_change(10);
             return f.Image1.user_wheel(-1);
         },
            true, 10, change },
        { "the bar's own wheel keeps to the large change too", [](frmSample& f) {
             f.VScroll1.set_large_change(10);
             return f.VScroll1.user_wheel(-1);
         },
            true, 10, change },
        { "over a control outside the area", [](frmSample& f) { return f.Check1.user_wheel(-1); }, false, 0, {} },
        { "the bar disabled", [](frmSample& f) {
             // A disabled bar stays where it is, yet the wheel counts as taken; the same holds for
             // a hidden one. Only a disabled area, below, leaves the wheel untaken.
             f.VScroll1.set_enabled(false);
             return f.Image1.user_wheel(-1);
         },
            true, 0, {} },
        { "the bar hidden", [](frmSample& f) {
             f.VScroll1.set_visible(false);
             return f.Image1.user_wheel(-1);
         },
            true, 0, {} },
        { "the area disabled", [](frmSample& f) {
             f.Picture1.set_enabled(false);
             return f.Image1.user_wheel(-1);
         },
            false, 0, {} },
    };
    for (const Turn& t : turns) {
        SCOPED_TRACE(t.name);
        forms::reset_windows();
        frmSample& f = forms::instance<frmSample>();
        f.show();
        // The tie between bar and area belongs to this window, so it is made anew after each
        // reset.
        f.VScroll1.take_wheel_over(f.Picture1);
        EventLog log;
        log.watch(f);
        // The turn itself runs inside this check; the value and the log are read only afterwards.
        EXPECT_EQ(t.turn(f), t.taken);
        EXPECT_EQ(f.VScroll1.value(), t.value);
        EXPECT_EQ(log.lines, t.events);
    }
}

// A combo box steps through its entries by the wheel only while it has the
// focus, one entry a notch with Click, as the arrow keys do; without the
// focus, or locked, it leaves the wheel to the area it stands in, here
// Frame1, which the scroll bar scrolls. Each turn runs on a freshly loaded
// window with the focus in Text1.
TEST(FormsEventsTest, TheWheelStepsAComboBoxOnlyWhileItHasTheFocus)
{
    ScopedScriptedDriver driver;
    struct Turn {
        const char* name;
        // May be empty, for a row that needs nothing beyond the common start; it is tested before
        // the call.
        std::function<void(frmSample&)> prepare;
        int notches;
        int list_index; // of Combo1, which starts with nothing chosen
        int scrolled;   // the scroll bar's value afterwards
        Lines events;
    };
    const auto focus_combo = [](frmSample& f) { f.Combo1.set_focus(); };
    // With the focus, every notch is a step with its own Click: two notches from -1 go to 0 and
    // then 1. Five notches stop at 2, the last of three entries, after three Clicks, and the
    // surplus does not reach the scroll bar. Without the focus the choice stays at -1 and the bar
    // moves 15 a notch.
    const std::vector<Turn> turns {
        { "without the focus", {}, -1, -1, 15, { "VScroll1.Change" } },
        { "without the focus, two notches", {}, -2, -1, 30, { "VScroll1.Change" } },
        { "with the focus", focus_combo, -1, 0, 0, { "Combo1.Click" } },
        { "with the focus, two notches in one turn", focus_combo, -2, 1, 0, { "Combo1.Click", "Combo1.Click" } },
        { "with the focus, past the last entry", focus_combo, -5, 2, 0,
            { "Combo1.Click", "Combo1.Click", "Combo1.Click" } },
        { "with the focus, away from the user", [](frmSample& f) {
             f.Combo1.set_list_index(2, FireEvents::No);
             f.Combo1.set_focus();
         },
            1, 1, 0, { "Combo1.Click" } },
        { "with the focus at the first entry, away from the user", [](frmSample& f) {
             // No step is possible here, but the combo box keeps the wheel: the bar stays at 0.
             f.Combo1.set_list_index(0, FireEvents::No);
             f.Combo1.set_focus();
         },
            1, 0, 0, {} },
        { "locked, with the focus", [](frmSample& f) {
             // The lock outweighs the focus: the notch goes to the bar, as if the focus were
             // elsewhere.
             f.Combo1.set_locked(true);
             f.Combo1.set_focus();
         },
            -1, -1, 15, { "VScroll1.Change" } },
        { "a Click that moves the focus away ends the steps", [](frmSample& f) {
             f.Combo1.set_focus();
             // This handler takes the place of the log's own, so no Combo1.Click is listed. The
             // first notch chooses entry 0 and the handler moves the focus; the remaining two are
             // dropped, neither stepping on nor scrolling the bar.
             f.Combo1.on_click = [&f] { f.Text1.set_focus(); };
         },
            -3, 0, 0, { "Combo1.LostFocus", "Text1.GotFocus" } },
    };
    for (const Turn& t : turns) {
        SCOPED_TRACE(t.name);
        forms::reset_windows();
        frmSample& f = forms::instance<frmSample>();
        f.show();
        f.VScroll1.take_wheel_over(f.Frame1);
        f.Text1.set_focus();
        EventLog log;
        log.watch(f);
        if (t.prepare)
            t.prepare(f);
        // Preparing may move the focus, which the log has seen; clearing leaves only what the
        // wheel causes.
        log.clear();
        // True in every row, since either the combo box or the scroll bar behind it takes the
        // wheel.
        EXPECT_TRUE(f.Combo1.user_wheel(t.notches));
        EXPECT_EQ(f.Combo1.list_index(), t.list_index);
        EXPECT_EQ(f.VScroll1.value(), t.scrolled);
        EXPECT_EQ(log.lines, t.events);
    }
}
