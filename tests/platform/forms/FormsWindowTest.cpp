/*
 * Runs the forms library through its public calls: windows load, show, resize, go modal and unload
 * while a scripted driver stands in for the user and the desktop. A typical test gets a window
 * from forms::instance, sets handlers on it, queues answers or scripts on the driver, performs the
 * action, then checks both the window's state and what the driver recorded. Queuing must come
 * first, because modal windows and questions ask the driver for their outcome at the moment they
 * open. Handlers capture locals of the test by reference, so they may run only while those locals
 * exist.
 */
#include "support/ErrorOf.h"
#include "SampleWindow.h"

#include "platform/forms/App.h"
#include "platform/forms/Clipboard.h"
#include "platform/forms/Screen.h"
#include "platform/forms/ScriptedDriver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

using namespace sample;
using forms::FireEvents;
using forms::Modal;
using forms::ScopedScriptedDriver;
using forms::ScriptError;

namespace {

using Lines = std::vector<std::string>;

// GoogleTest builds a new fixture object for each test, so recorded boxes, queued answers and log
// lines do not carry over. Frame metrics and forms::app() are set through free functions instead,
// and tests that change them put them back.
struct FormsWindowTest : ::testing::Test {
    ScopedScriptedDriver driver;
    EventLog log;
};

}

// ---- Life cycle ----------------------------------------------------------------

TEST_F(FormsWindowTest, FirstTouchLoadsOnceWithHandlersConnectedBeforeLoad)
{
    int loads = 0;
    // The callback runs for each new instance, before its Load event. That is why on_load set here
    // catches the very first load, and why the count reaches 2 after the unload further down: the
    // second instance is connected in the same way.
    forms::connect<frmSample>([&](frmSample& f) {
        f.on_load = [&loads, &f] {
            ++loads;
            f.Text1.set_text("loaded", FireEvents::No);
        };
    });
    EXPECT_FALSE(forms::is_loaded<frmSample>());
    frmSample& f = forms::instance<frmSample>();
    // A repeated call returns the same object while the window is loaded, so the Load handler has
    // not run a second time and the count below is still 1.
    EXPECT_EQ(&forms::instance<frmSample>(), &f);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(f.Text1.text(), "loaded");
    EXPECT_FALSE(f.visible()); // touching loads, it does not show

    // Moves Text2 away from its design text, so that finding "fixed" after the reload proves a new
    // object and not a reused one.
    f.Text2.set_text("changed", FireEvents::No);
    EXPECT_TRUE(f.unload());
    EXPECT_FALSE(forms::is_loaded<frmSample>());
    frmSample& again = forms::instance<frmSample>();
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(again.Text2.text(), "fixed"); // a new instance in its design state
}

TEST_F(FormsWindowTest, QueryUnloadAndUnloadCanCancel)
{
    frmSample& f = forms::instance<frmSample>();
    f.show();
    // Starts at a value that is neither of the two unload modes, so a match below shows that the
    // handler really received the mode.
    int mode = -1;
    // Chooses which event refuses the close: 1 is QueryUnload, 2 is Unload and 0 is neither. The
    // handlers capture it by reference, so one pair of handlers serves all three attempts.
    int refuse_at = 1;
    f.on_query_unload = [&](int& cancel, int unload_mode) {
        mode = unload_mode;
        log.add("QueryUnload");
        cancel = refuse_at == 1;
    };
    f.on_unload = [&](int& cancel) {
        log.add("Unload");
        cancel = refuse_at == 2;
    };
    f.on_terminate = [&] { log.add("Terminate"); };

    // With refuse_at at 1, QueryUnload cancels and Unload is never reached, so this attempt logs
    // one line. The attempt with 2 logs QueryUnload and Unload, and the one with 0 logs both and
    // then Terminate, which gives the six lines compared below.
    EXPECT_FALSE(f.close_by_user());
    EXPECT_EQ(mode, forms::vbFormControlMenu);
    refuse_at = 2;
    EXPECT_FALSE(f.unload());
    EXPECT_EQ(mode, forms::vbFormCode);
    EXPECT_TRUE(f.visible());
    refuse_at = 0;
    EXPECT_TRUE(f.unload());
    EXPECT_EQ(log.lines, (Lines { "QueryUnload", "QueryUnload", "Unload", "QueryUnload", "Unload", "Terminate" }));
    EXPECT_FALSE(f.loaded());
}

TEST_F(FormsWindowTest, ClientAreaResizeAndWindowState)
{
    frmSample& f = forms::instance<frmSample>();
    int resizes = 0;
    f.on_resize = [&] { ++resizes; };
    // A border counts on both sides and the caption once. The sizable window loses 2 x 60 = 120
    // across and 300 + 120 = 420 down, while the child has a fixed border and loses 2 x 45 = 90
    // across.
    forms::set_frame_metrics({ .sizable_border = 60, .fixed_border = 45, .caption = 300, .tool_caption = 240 });
    EXPECT_EQ(f.scale_width(), 9000 - 120);
    EXPECT_EQ(f.scale_height(), 7000 - 300 - 120);
    EXPECT_EQ(forms::instance<frmChild>().scale_width(), 4000 - 90);

    // Resize is counted by changes of size: 9000 to 10000 wide is the first, 7000 to 8000 high in
    // the next call is the second. Maximising and restoring later add one each, which makes 4.
    f.set_width(10000);
    f.move(0, 0, 10000, 8000);
    f.move(10, 10); // no size change, no Resize
    EXPECT_EQ(resizes, 2);

    driver.set_screen({ .width_px = 1024, .height_px = 768, .twips_per_pixel_x = 15, .twips_per_pixel_y = 15 });
    // The maximised width comes from the scripted screen, 1024 pixels x 15 twips = 15360. The
    // earlier width of 10000 is remembered and returns with vbNormal.
    f.set_window_state(forms::vbMaximized);
    EXPECT_EQ(f.width(), 1024 * 15);
    f.set_window_state(forms::vbNormal);
    EXPECT_EQ(f.width(), 10000);
    EXPECT_EQ(resizes, 4);
    EXPECT_EQ(error_of([&] { f.set_window_state(3); }), 380);
    // The metrics hold for all windows and are not part of the fixture, so the defaults are put
    // back for the tests that follow.
    forms::set_frame_metrics({});
}

// A maximised window keeps its maximised size and place; a size or place
// given meanwhile is where it is restored to, as the start-up sizes a main
// window that it opens maximised.
TEST_F(FormsWindowTest, AMaximisedWindowKeepsItsSizeAndIsRestoredToTheBoundsGivenMeanwhile)
{
    frmSample& f = forms::instance<frmSample>();
    driver.set_screen({ .width_px = 1024, .height_px = 768, .twips_per_pixel_x = 15, .twips_per_pixel_y = 15 });
    // Gives the window known normal bounds. Its left and top of 300 and 200 are still reported
    // while it is maximised; only width and height change, to 15360 x 11520.
    f.move(300, 200, 9000, 7000);
    int resizes = 0;
    f.on_resize = [&] { ++resizes; };
    f.set_window_state(forms::vbMaximized);
    // These three calls only change the bounds kept for restoring. The visible size stays as it
    // is, so they raise no Resize, and the new bounds appear together when the state goes back to
    // vbNormal.
    f.set_width(13875);
    f.set_height(9360);
    f.move(1500, 900);
    EXPECT_EQ(std::vector<forms::Twips>({ f.left(), f.top(), f.width(), f.height() }),
        std::vector<forms::Twips>({ 300, 200, 1024 * 15, 768 * 15 }));
    EXPECT_EQ(resizes, 1) << "only the maximising resized it";
    f.set_window_state(forms::vbNormal);
    EXPECT_EQ(std::vector<forms::Twips>({ f.left(), f.top(), f.width(), f.height() }),
        std::vector<forms::Twips>({ 1500, 900, 13875, 9360 }));
    EXPECT_EQ(resizes, 2);

    // What the window system gives a maximised window is its present size.
    f.set_window_state(forms::vbMaximized);
    // take_bounds reports a size from the window system, unlike set_width, which states a wish of
    // the program. It changes the present size of 15000 x 11000 but leaves the restore bounds
    // alone, so the width returns to 13875.
    f.take_bounds(0, 0, 15000, 11000);
    EXPECT_EQ(f.width(), 15000);
    f.set_window_state(forms::vbNormal);
    EXPECT_EQ(f.width(), 13875);
}

// The title bar's buttons as the border gives them where the design says
// nothing, and as the design says otherwise.
TEST_F(FormsWindowTest, MinimiseAndMaximiseButtonsFollowTheBorderUnlessTheDesignNamesThem)
{
    struct Case {
        int border;
        // An empty optional means the design says nothing and the border decides. A given value
        // wins over the border in both directions: a sizable window can lose its minimise button,
        // and a fixed dialog can gain both.
        std::optional<bool> min, max;
        bool has_min, has_max;
    };
    const std::vector<Case> cases = {
        { forms::vbSizable, {}, {}, true, true },
        { forms::vbFixedSingle, {}, {}, true, false },
        { forms::vbFixedDialog, {}, {}, false, false },
        { forms::vbFixedToolWindow, {}, {}, false, false },
        { forms::vbBSNone, {}, {}, false, false },
        { forms::vbFixedSingle, false, true, false, true },
        { forms::vbSizable, false, true, false, true },
        { forms::vbFixedDialog, true, true, true, true },
    };
    for (const Case& c : cases) {
        forms::Form form({ .name = "frmCase", .border_style = c.border, .min_button = c.min, .max_button = c.max });
        EXPECT_EQ(form.min_button(), c.has_min) << "border " << c.border;
        EXPECT_EQ(form.max_button(), c.has_max) << "border " << c.border;
    }
}

// The default frame of a fixed window: an outer 13875 x 9315 leaves a client
// area of 13785 x 8940, which the bottom-anchored controls measure from.
TEST_F(FormsWindowTest, DefaultFrameOfAFixedWindow)
{
    // The default fixed frame takes 13875 - 13785 = 90 across, or 45 a side. Down it takes 9315 -
    // 8940 = 375, which is the same 90 for the borders and 285 for the caption.
    forms::set_frame_metrics({});
    frmChild& f = forms::instance<frmChild>();
    f.move(0, 0, 13875, 9315);
    EXPECT_EQ(f.scale_width(), 13785);
    EXPECT_EQ(f.scale_height(), 8940);
    EXPECT_EQ(forms::fixed_dialog_frame_height(), 9315 - 8940);
}

namespace {
// A fixed dialog with neither caption nor control box, the one combination here in which a
// bordered window has no title bar. It needs a default constructor because forms::instance builds
// it.
class frmNotice : public forms::Form {
public:
    frmNotice()
        : Form({ .name = "frmNotice", .width = 4680, .height = 495, .border_style = forms::vbFixedDialog,
              .control_box = false })
    {
    }
};
}

// A window without a caption and without a control box has its border and
// no title bar: a one-line notice keeps its line.
TEST_F(FormsWindowTest, AWindowWithoutCaptionOrControlBoxHasNoTitleBar)
{
    forms::set_frame_metrics({});
    frmNotice& notice = forms::instance<frmNotice>();
    EXPECT_FALSE(notice.has_title_bar());
    // Without a title bar only the two borders count, leaving 405 of 495. Once a caption is set,
    // the full fixed frame of 375 applies and only 120 are left, so setting a caption at run time
    // shrinks the client area.
    EXPECT_EQ(notice.scale_height(), 495 - 90);
    EXPECT_EQ(notice.scale_width(), 4680 - 90);
    notice.set_caption("Upgrade");
    EXPECT_TRUE(notice.has_title_bar());
    EXPECT_EQ(notice.scale_height(), 495 - 375);
    frmChild& child = forms::instance<frmChild>();
    child.set_caption("");
    EXPECT_TRUE(child.has_title_bar()) << "its control box keeps the title bar";
}

namespace {
// Leaves the control box at its default and removes the border, to show that a control box alone
// does not give a window a close box.
class frmSplash : public forms::Form {
public:
    frmSplash()
        : Form({ .name = "frmSplash", .width = 3000, .height = 2000, .border_style = forms::vbBSNone })
    {
    }
};
}

// A window system puts a close button on every window. Only a window whose
// design has a close box takes that close; one without refuses it before
// any of its events runs, and stays as it is, its own commands still free
// to close it.
TEST_F(FormsWindowTest, OnlyAWindowWithACloseBoxTakesTheUsersClose)
{
    frmNotice& titled = forms::instance<frmNotice>();
    titled.set_caption("Notice"); // a title bar, and still no close box
    struct Case {
        const char* name;
        forms::Form& form;
        bool closes;
    };
    const Case cases[] = {
        { "title bar without control box", titled, false },
        { "control box without border", forms::instance<frmSplash>(), false },
        { "fixed dialog with control box", forms::instance<frmChild>(), true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Lives for one pass of the loop, while the handlers set below keep a reference to it.
        // Each window is therefore unloaded before the pass ends, either by the user's close or by
        // the unload at the bottom.
        Lines events;
        c.form.on_query_unload = [&](int&, int mode) { events.push_back("QueryUnload " + std::to_string(mode)); };
        c.form.on_unload = [&](int&) { events.push_back("Unload"); };
        c.form.show();
        EXPECT_EQ(c.form.has_close_box(), c.closes);
        EXPECT_EQ(c.form.close_by_user(), c.closes);
        EXPECT_EQ(c.form.loaded(), !c.closes);
        EXPECT_EQ(c.form.visible(), !c.closes);
        // Compared before the window's own unload runs, since that unload raises the same events
        // and would fill the list. Mode 0 is the user's close from the control menu.
        EXPECT_EQ(events, c.closes ? (Lines { "QueryUnload 0", "Unload" }) : Lines {});
        if (!c.closes) {
            EXPECT_TRUE(c.form.unload()); // its own commands still close it
        }
    }
}

TEST_F(FormsWindowTest, NegativeSizesAreRefusedAndSkippedByTheSkipHelper)
{
    frmSample& f = forms::instance<frmSample>();
    // Each statement is stored as a callable because it runs twice: once to read its error number
    // and once under the skip helper.
    struct Case {
        const char* name;
        std::function<void()> statement;
    };
    const std::vector<Case> cases = {
        { "control width", [&] { f.Text1.set_width(-1); } },
        { "control height", [&] { f.List1.set_height(-0.5f); } },
        { "move with a negative width", [&] { f.Picture1.move(0, 0, -120, 300); } },
        { "window height", [&] { f.set_height(-600); } },
        { "window move", [&] { f.move(0, 0, 5000, -1); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(error_of(c.statement), 380);
    }
    // The next statement still runs, and nothing moved.
    int completed = 0;
    // skip_on_error returns true only when the statement ran to its end, so the sum counts the
    // statements that were not refused. It has to stay 0.
    for (const auto& c : cases)
        completed += vb::skip_on_error(c.statement);
    // Zero is the smallest size accepted; only values below it give error 380.
    f.Text1.set_width(0);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(f.Text1.width(), 0);
    // A refused move changes nothing at all: the negative width came with a valid position and
    // height, and Picture1 still has its design width of 4000.
    EXPECT_EQ(f.Picture1.width(), 4000);
    EXPECT_EQ(f.height(), 7000);
    f.Text1.set_left(-200); // positions may be negative
    EXPECT_EQ(f.Text1.left(), -200);
}

TEST_F(FormsWindowTest, DeclarationMistakesAreCaughtWhenTheWindowIsBuilt)
{
    struct frmTwice : forms::Form {
        frmTwice() : Form({ .name = "frmTwice" }) { }
        // Controls are added by member initialisers, so they are created in order of declaration
        // while the window is being constructed. A mistake in one therefore throws out of the
        // constructor. Names are compared without regard to case, which makes "TEXT1" a duplicate
        // of "Text1".
        forms::TextBox& Text1 = add<forms::TextBox>({ .name = "Text1" });
        forms::TextBox& Again = add<forms::TextBox>({ .name = "TEXT1" });
    };
    struct frmInsideABox : forms::Form {
        frmInsideABox() : Form({ .name = "frmInsideABox" }) { }
        forms::TextBox& Text1 = add<forms::TextBox>({ .name = "Text1" });
        // A text box cannot hold other controls. Text1 has to be declared above this line, since
        // its address is taken as the container.
        forms::Label& Label1 = add<forms::Label>({ .name = "Label1", .container = &Text1 });
    };
    EXPECT_THROW(forms::instance<frmTwice>(), std::logic_error);
    EXPECT_THROW(forms::instance<frmInsideABox>(), std::logic_error);
    EXPECT_FALSE(forms::is_loaded<frmTwice>());
}

// ---- Modal windows and boxes --------------------------------------------------------

TEST_F(FormsWindowTest, ModalWindowRunsItsScriptAndReturnsWhenItCloses)
{
    frmSample& owner = forms::instance<frmSample>();
    owner.show();
    // Set after the owner is shown, so its first activation is not logged and the single entry
    // comes from the modal window giving the focus back.
    owner.on_activate = [&] { log.add("owner.Activate"); };
    forms::connect<frmChild>([&](frmChild& child) {
        child.Command1.on_click = [&] {
            log.add("OK " + child.Text1.text());
            // Hiding ends the modal loop just as unloading does, but keeps the window and its
            // contents loaded, so a caller can still read them after show returns. The Cancel
            // handler below unloads instead.
            child.hide();
        };
        child.Command2.on_click = [&] { child.unload(); };
    });
    // The script has to be registered before show, which runs it and returns once the window has
    // closed. Typed text goes to the active control, Text1, and Return presses the default button,
    // so the log gets "OK PUMP-7". The owner is activated before show returns.
    driver.on_modal("frmChild", [&](forms::Form& form) {
        auto& child = static_cast<frmChild&>(form);
        EXPECT_TRUE(child.shown_modal());
        EXPECT_EQ(forms::screen().active_form(), &child);
        EXPECT_EQ(child.active_control(), &child.Text1);
        child.type_text("PUMP-7");
        child.press_key(forms::vbKeyReturn); // the default button
    });
    forms::instance<frmChild>().show(Modal::Yes);
    log.add("returned");
    EXPECT_EQ(log.lines, (Lines { "OK PUMP-7", "owner.Activate", "returned" }));
    EXPECT_TRUE(forms::is_loaded<frmChild>()); // hidden, still loaded
    EXPECT_EQ(driver.modal_windows_shown(), (Lines { "frmChild" }));

    driver.on_modal("frmChild", [](forms::Form& form) { form.press_key(forms::vbKeyEscape); });
    forms::instance<frmChild>().show(Modal::Yes);
    EXPECT_FALSE(forms::is_loaded<frmChild>());
}

TEST_F(FormsWindowTest, ModalWindowsWithoutAScriptOrLeftOpenFailTheTest)
{
    EXPECT_THROW(forms::instance<frmChild>().show(Modal::Yes), ScriptError);
    // The failed show leaves its window behind. Clearing all windows lets the next case start from
    // a newly built one.
    forms::reset_windows();
    driver.on_modal("frmChild", [](forms::Form&) {});
    EXPECT_THROW(forms::instance<frmChild>().show(Modal::Yes), ScriptError);
    forms::reset_windows();
    // A window already shown without Modal::Yes cannot be shown modally on top of that; the
    // attempt gives error 400 before any script is looked for.
    forms::instance<frmChild>().show();
    EXPECT_EQ(error_of([] { forms::instance<frmChild>().show(Modal::Yes); }), 400);
}

TEST_F(FormsWindowTest, MessageBoxesAreRecordedAndAnswered)
{
    forms::app().title = "Keldor";
    // A box with a choice needs an answer queued beforehand. The second box below has only an OK
    // button and answers itself with vbOK.
    driver.answer(forms::vbNo);
    // The flags are a sum: 308 = 4 (vbYesNo) + 48 (vbExclamation) + 256 (second button is the
    // default). The driver records them split into buttons, icon and default button.
    int answer = forms::MsgBox("Are you sure you want to delete PUMP-7?", 308, "Confirm");
    forms::MsgBox("Record updated successfully.", forms::vbInformation);
    EXPECT_EQ(answer, forms::vbNo);
    ASSERT_EQ(driver.boxes().size(), 2u);
    const auto& confirm = driver.boxes()[0];
    EXPECT_EQ(confirm.text, "Are you sure you want to delete PUMP-7?");
    EXPECT_EQ(confirm.title, "Confirm");
    EXPECT_EQ(confirm.buttons, forms::vbYesNo);
    EXPECT_EQ(confirm.icon, forms::vbExclamation);
    EXPECT_EQ(confirm.default_button, 2);
    EXPECT_EQ(driver.last_box().title, "Keldor"); // no title: the program's
    EXPECT_EQ(driver.last_box().answer, forms::vbOK);

    EXPECT_THROW(forms::MsgBox("Overwrite?", forms::vbYesNo), ScriptError); // nobody answered
    driver.answer(forms::vbCancel);
    EXPECT_THROW(forms::MsgBox("Overwrite?", forms::vbYesNo), ScriptError); // no such button
    forms::app() = {};
}

TEST_F(FormsWindowTest, InputBoxesAndDialogsTakeQueuedAnswers)
{
    // Answers are taken in the order they were queued, so the first InputBox gets the text and the
    // second gets the cancel, even though it has a default text.
    driver.input("PLANT 3");
    driver.cancel_input();
    EXPECT_EQ(forms::InputBox("New building:", "Add"), "PLANT 3");
    EXPECT_EQ(forms::InputBox("New building:", "Add", "X"), ""); // cancel gives ""
    EXPECT_EQ(driver.input_boxes()[1].default_text, "X");

    frmSample& f = forms::instance<frmSample>();
    f.CD1.set_dialog_title("Select Active Database:");
    f.CD1.set_filter("Active Database (GEINFO.MDB)");
    f.CD1.set_file_name("*.MDB");
    driver.cancel_file_dialog();
    f.CD1.show_open();
    EXPECT_EQ(f.CD1.file_name(), "*.MDB"); // a cancel keeps the preset name
    // Refers to an entry in the driver's own record, so it is read completely before the next
    // dialog adds another one.
    const auto& request = driver.file_dialogs().back();
    EXPECT_EQ(request.kind, forms::FileDialogKind::Open);
    EXPECT_EQ(request.file_name, "*.MDB");
    EXPECT_EQ(request.title, "Select Active Database:");

    driver.choose_file("/data/GEINFO.MDB");
    f.CD1.show_save();
    EXPECT_EQ(f.CD1.file_name(), "/data/GEINFO.MDB");
    EXPECT_EQ(driver.file_dialogs().back().kind, forms::FileDialogKind::Save);

    // Decides how a cancel reaches the caller: when off, show_open returns normally and the file
    // name is unchanged; when on, the same cancel raises kCancelSelected.
    f.CD1.set_cancel_error(true);
    driver.cancel_file_dialog();
    EXPECT_EQ(error_of([&] { f.CD1.show_open(); }), forms::kCancelSelected);

    f.CD1.set_cancel_error(false);
    f.CD1.set_color(forms::kWhite);
    driver.cancel_color_dialog();
    f.CD1.show_color();
    EXPECT_EQ(f.CD1.color(), forms::kWhite);
    driver.choose_color(forms::rgb(0, 0, 128));
    f.CD1.show_color();
    // Red is in the lowest byte and blue in the third, so rgb(0, 0, 128) is 128 x 65536 = 8388608.
    EXPECT_EQ(f.CD1.color(), 8388608);
}

// ---- Timers, events, the world outside -------------------------------------------------

TEST_F(FormsWindowTest, TimerFiresWhenArmedAndNeverIntoItsOwnRunningHandler)
{
    frmSample& f = forms::instance<frmSample>();
    int ticks = 0;
    // Starts as true so that only the nested fire_timer call below, which has to return false, can
    // make the later check pass.
    bool delivered_inside = true;
    f.Timer1.on_timer = [&] {
        ++ticks;
        forms::MsgBox("Screen resolution too low.", forms::vbCritical);
    };
    EXPECT_FALSE(driver.fire_timer(f.Timer1)); // disabled at design
    f.Timer1.set_enabled(true);
    EXPECT_TRUE(driver.is_armed(f.Timer1));

    // The handler opens a box, and the driver calls this to answer it, so the second tick is tried
    // while the first handler is still running. That tick is dropped and not kept for later: ticks
    // is still 1 when the handler has finished.
    driver.answer_with([&](const forms::MessageBoxRequest&) {
        delivered_inside = driver.fire_timer(f.Timer1); // the next tick arrives while the box is up
        return forms::vbOK;
    });
    EXPECT_TRUE(driver.fire_timer(f.Timer1));
    EXPECT_FALSE(delivered_inside);
    EXPECT_EQ(ticks, 1);
    EXPECT_TRUE(driver.fire_timer(f.Timer1)); // once the handler is done, ticks arrive again
    EXPECT_EQ(ticks, 2);

    // A timer is armed only while it is enabled, has an interval above zero and its window is
    // loaded. An interval of 0 disarms it without touching the enabled flag, so setting 10 arms it
    // again until the unload.
    f.Timer1.set_interval(0);
    EXPECT_FALSE(driver.is_armed(f.Timer1));
    f.Timer1.set_interval(10);
    f.unload();
    EXPECT_FALSE(driver.is_armed(f.Timer1));
    EXPECT_EQ(error_of([&] { forms::instance<frmSample>().Timer1.set_interval(70000); }), 380);
}

TEST_F(FormsWindowTest, DoEventsRunsWhatIsWaiting)
{
    int ran = 0;
    // The action is used up by the first DoEvents. The second finds nothing waiting but is still
    // counted, hence one run and two calls.
    driver.at_do_events([&] { ++ran; });
    forms::DoEvents();
    forms::DoEvents();
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(driver.do_events_count(), 2);
}

TEST_F(FormsWindowTest, EndingTheProgramRunsNothingAfterIt)
{
    bool after = false;
    bool skipped = false;
    auto handler = [&] {
        // ProgramEnded must pass through the skip helper, which otherwise swallows errors and goes
        // on. Because it is thrown out of this expression, neither the assignment nor the next
        // line takes place and both flags stay false.
        skipped = !vb::skip_on_error([] { forms::end_program(); });
        after = true;
    };
    EXPECT_THROW(handler(), forms::ProgramEnded);
    EXPECT_TRUE(driver.ended());
    EXPECT_FALSE(after);
    EXPECT_FALSE(skipped);
}

TEST_F(FormsWindowTest, OutsideServicesGoThroughTheDriver)
{
    forms::Clipboard::set_text("PUMP-7");
    EXPECT_EQ(forms::Clipboard::get_text(), "PUMP-7");
    forms::Clipboard::clear();
    EXPECT_EQ(forms::Clipboard::get_text(), "");

    // A stored path is resolved before the driver opens it.
    auto folder = std::filesystem::temp_directory_path() / "keldor_forms_docs";
    std::filesystem::create_directories(folder / "Help");
    std::ofstream(folder / "Help" / "main.pdf") << "%PDF";
    // The stored path uses a backslash and the wrong case for both folder and file. The driver
    // receives the path as it is really spelled on disk.
    EXPECT_TRUE(forms::open_document((folder / "HELP").string() + "\\MAIN.PDF"));
    EXPECT_EQ(driver.opened_documents().back(), (folder / "Help" / "main.pdf").string());
    // One that fits two folders whose names differ only in case opens neither.
    std::filesystem::create_directories(folder / "HELP");
    // This ambiguity needs a file system that tells upper and lower case apart, where "Help" and
    // "HELP" are two folders. The path then asks for "help", which matches neither exactly and
    // both loosely.
    std::ofstream(folder / "HELP" / "main.pdf") << "%PDF";
    const auto opened = driver.opened_documents().size();
    EXPECT_FALSE(forms::open_document((folder / "help").string() + "\\MAIN.PDF"));
    EXPECT_EQ(driver.opened_documents().size(), opened);
    driver.set_open_result(false);
    EXPECT_FALSE(forms::open_document((folder / "Help" / "main.pdf").string()));
    std::filesystem::remove_all(folder);

    frmSample& f = forms::instance<frmSample>();
    using Outcome = forms::PrintResult::Outcome;
    EXPECT_EQ(f.Web1.print(false).outcome, Outcome::Failed); // no page: nothing printed
    f.Web1.navigate("/tmp/tbltmp.htm");
    EXPECT_EQ(f.Web1.print(true).outcome, Outcome::Printed);
    driver.set_print_result(false);
    EXPECT_EQ(f.Web1.print(false).outcome, Outcome::Failed);
    // Printing without a page never reaches the driver, so three calls leave two jobs. A job the
    // driver refuses is still recorded, with printed false.
    ASSERT_EQ(driver.print_jobs().size(), 2u);
    EXPECT_TRUE(driver.print_jobs()[0].with_dialog);
    EXPECT_FALSE(driver.print_jobs()[1].printed);

    f.show();
    f.set_top_most(true);
    EXPECT_TRUE(driver.is_top_most(f));
    f.set_top_most(false);
    EXPECT_FALSE(driver.is_top_most(f));

    double before = driver.now();
    driver.pause(3000);
    // now() counts in days and pause takes milliseconds: 3000 ms is 3 / 86400 of a day, and
    // multiplying by 86400 gives seconds again.
    EXPECT_NEAR((driver.now() - before) * 86400, 3.0, 1e-6);

    EXPECT_EQ(forms::screen().twips_per_pixel_x(), 15);
    // One value replaces the scale on both axes, and the width in twips follows it: 1280 pixels x
    // 12 = 15360.
    forms::screen().override_twips_per_pixel(12);
    EXPECT_EQ(forms::screen().twips_per_pixel_y(), 12);
    EXPECT_EQ(forms::screen().width(), 1280 * 12);
}

// ---- Control arrays, menus, drag and drop, pictures ----------------------------------

TEST_F(FormsWindowTest, ControlArraysLoadAndUnloadMembersAtRunTime)
{
    frmSample& f = forms::instance<frmSample>();
    std::vector<int> clicked;
    // The connection also covers members loaded later: member 5 does not exist yet, and its click
    // is still recorded. The button is captured by reference, so the handler asks for the index of
    // the member it belongs to.
    f.Command.connect([&](forms::CommandButton& b) { b.on_click = [&clicked, &b] { clicked.push_back(b.index()); }; });
    // Changed at run time before the load, to show that a new member copies the current state of
    // member 0 and not its design. Visibility is the exception: a loaded member starts hidden.
    f.Command0.set_width(900);
    forms::CommandButton& added = f.Command.load(5);
    EXPECT_FALSE(added.visible());
    EXPECT_EQ(added.width(), 900); // a copy of the lowest member as it is now
    EXPECT_EQ(&f.Command(5), &added);
    EXPECT_EQ(f.Command.ubound(), 5);
    added.fire_click();
    f.Command(1).fire_click();
    EXPECT_EQ(clicked, (std::vector<int> { 5, 1 }));

    // The array's errors differ by cause: 360 for an index already loaded, 362 for unloading a
    // member made at design time, 340 for an index that does not exist. find returns null instead
    // of raising an error.
    EXPECT_EQ(error_of([&] { f.Command.load(5); }), 360);
    EXPECT_EQ(error_of([&] { f.Command.unload(0); }), 362);
    f.Command.unload(5);
    EXPECT_EQ(error_of([&] { (void)f.Command(5); }), 340);
    EXPECT_EQ(f.find("Command", 5), nullptr);
    EXPECT_EQ(f.find("command", 1), &f.Command1);
}

TEST_F(FormsWindowTest, PopupMenuRunsTheChosenEntry)
{
    frmSample& f = forms::instance<frmSample>();
    f.show();
    int resets = 0;
    f.menReset.on_click = [&] { ++resets; };
    EXPECT_EQ(f.menPopup.items().size(), 3u);
    driver.choose_menu("menReset");
    f.popup_menu(f.menPopup);
    driver.choose_menu("");
    f.popup_menu(f.menPopup);
    // A disabled entry does not run even when the script picks it, so the third popup adds nothing
    // to the count.
    f.menReset.set_enabled(false);
    driver.choose_menu("menReset");
    f.popup_menu(f.menPopup);
    EXPECT_EQ(resets, 1);
    EXPECT_TRUE(f.menBar.is_separator());
}

TEST_F(FormsWindowTest, DragFromOneListAndDropOnAnother)
{
    struct frmLists : forms::Form {
        frmLists() : Form({ .name = "frmLists" }) { }
        forms::ListBox& List1 = add<forms::ListBox>({ .name = "List1", .width = 1000, .height = 1000, .list = { "OPERATIONAL" } });
        forms::ListBox& List2 = add<forms::ListBox>({ .name = "List2", .width = 1000, .height = 1000, .sorted = true });
    };
    auto& f = forms::instance<frmLists>();
    f.show();
    f.List1.on_mouse_down = [&](int button, int, forms::Twips, forms::Twips) {
        if (button == forms::vbLeftButton && !f.List1.text().empty())
            f.List1.drag();
    };
    f.List2.on_drag_drop = [&](forms::Control& source, forms::Twips, forms::Twips) {
        auto& from = static_cast<forms::ListBox&>(source);
        // The text is copied before the row is removed, since both calls go by the source's
        // selected row and removing it first would lose the text.
        f.List2.add_item(from.text());
        from.remove_item(from.list_index());
    };
    EXPECT_FALSE(f.drop_on(f.List2)); // nothing dragged yet
    // The click selects the row before the mouse-down handler runs, so the handler finds text and
    // starts the drag. The drop then passes List1 as the source and ends the drag, after which
    // dragging() is null.
    f.List1.user_click_row(0);
    EXPECT_EQ(f.dragging(), &f.List1);
    EXPECT_TRUE(f.drop_on(f.List2));
    EXPECT_EQ(f.List2.list(0), "OPERATIONAL");
    EXPECT_EQ(f.List1.list_count(), 0);
    EXPECT_EQ(f.dragging(), nullptr);
}

TEST_F(FormsWindowTest, PicturesKnowTheirNaturalSize)
{
    auto folder = std::filesystem::temp_directory_path() / "keldor_forms_pictures";
    std::filesystem::create_directories(folder);
    auto write = [&](const char* name, std::vector<unsigned char> bytes) {
        std::ofstream out(folder / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return (folder / name).string();
    };
    // Just enough of a PNG to be measured: the signature, then an IHDR chunk with width 48 and
    // height 32 as four-byte numbers, high byte first. The GIF below stores its sizes in two
    // bytes, low byte first, so 100, 0 means 100 pixels.
    std::string png = write("logo.png", { 0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0, 0, 0, 48, 0, 0, 0, 32,
                                            8, 2, 0, 0, 0 });
    std::string gif = write("fade.gif", { 'G', 'I', 'F', '8', '9', 'a', 100, 0, 5, 0, 0, 0, 0 });
    std::string text = write("notes.txt", { 'h', 'e', 'l', 'l', 'o' });

    forms::Picture logo = forms::load_picture(png);
    // Sizes come in pixels and in twips at 15 to the pixel: 32 pixels high is 480 twips, and the
    // GIF's 100 pixels wide is 1500.
    EXPECT_EQ(logo.width_px(), 48);
    EXPECT_EQ(logo.height(), 32 * 15);
    EXPECT_EQ(forms::load_picture(gif).width(), 1500);
    EXPECT_TRUE(forms::load_picture("").empty());
    EXPECT_EQ(error_of([&] { forms::load_picture(text); }), 481);
    EXPECT_EQ(error_of([&] { forms::load_picture((folder / "missing.png").string()); }), 53);
    // A path that fits two files whose names differ only in case loads neither.
    write("FADE.GIF", { 'G', 'I', 'F', '8', '9', 'a', 50, 0, 5, 0, 0, 0, 0 });
    EXPECT_EQ(error_of([&] { forms::load_picture((folder / "fade.GIF").string()); }), 53);
    // An exact spelling wins over the loose match, so this loads the 50 pixel file although
    // fade.gif fits as well.
    EXPECT_EQ(forms::load_picture((folder / "FADE.GIF").string()).width_px(), 50);

    frmSample& f = forms::instance<frmSample>();
    f.Image1.set_picture(logo); // stretched: keeps its size
    EXPECT_EQ(f.Image1.width(), 600);
    f.Image1.set_stretch(false); // natural size again
    EXPECT_EQ(f.Image1.width(), 48 * 15);
    EXPECT_EQ(f.Image1.height(), 32 * 15);
    std::filesystem::remove_all(folder);
}

// A JPEG gives its size in its frame header, after its metadata (a camera
// writes tens of KB of it): the header is found wherever it lies within
// the first 256 KB; further in, or in a file cut short before it, the
// file is no picture.
TEST_F(FormsWindowTest, AJpegIsMeasuredPastItsMetadata)
{
    auto folder = std::filesystem::temp_directory_path() / "keldor_forms_jpegs";
    std::filesystem::create_directories(folder);
    // SEGMENTS metadata segments of BYTES each, then a frame header of 640
    // x 480 pixels; the file ends after CUT bytes when CUT is given.
    auto jpeg = [&](const char* name, int segments, std::size_t bytes, std::size_t cut = 0) {
        std::vector<unsigned char> b { 0xFF, 0xD8 };
        for (int k = 0; k < segments; ++k) {
            // A segment's length field counts its own two bytes but not the two marker bytes. For
            // 60000 the bytes are 234 and 96, as 234 x 256 + 96 = 60000, and 59998 filler bytes
            // follow. Each segment so takes 60002 bytes of the file.
            b.insert(b.end(), { 0xFF, 0xE1, static_cast<unsigned char>(bytes >> 8), static_cast<unsigned char>(bytes) });
            b.resize(b.size() + bytes - 2, 0x20);
        }
        // The frame header gives the height before the width, each in two bytes with the high one
        // first: 480 is 1, 224 and 640 is 2, 128. Swapping them would give a picture of 480 x 640.
        b.insert(b.end(), { 0xFF, 0xC0, 0, 17, 8, 480 >> 8, 480 & 0xFF, 640 >> 8, 640 & 0xFF, 3, 1, 0x22, 0, 2, 0x11,
                              1, 3, 0x11, 1, 0xFF, 0xD9 });
        if (cut > 0)
            b.resize(cut);
        std::ofstream out(folder / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
        return (folder / name).string();
    };
    // The header starts at 2 + segments x 60002. Four segments put it at 240010, inside the limit
    // of 262144 bytes; five put it at 300012, beyond it. The cut at 10000 falls well before 60004,
    // where the header of that file would start.
    const struct {
        std::string file;
        int width; // 0: error 481
    } cases[] = {
        { jpeg("bare.jpg", 0, 0), 640 },
        { jpeg("exif.jpg", 1, 60000), 640 },            // past the first piece read
        { jpeg("profiles.jpg", 4, 60000), 640 },        // 240 KB of metadata
        { jpeg("too-much.jpg", 5, 60000), 0 },          // 300 KB: too far in
        { jpeg("cut.jpg", 1, 60000, 10000), 0 },        // ends inside its metadata
    };
    for (const auto& c : cases) {
        if (c.width == 0) {
            EXPECT_EQ(error_of([&] { forms::load_picture(c.file); }), 481) << c.file;
            continue;
        }
        const forms::Picture picture = forms::load_picture(c.file);
        EXPECT_EQ(picture.width_px(), c.width) << c.file;
        EXPECT_EQ(picture.height_px(), 480) << c.file;
    }
    std::filesystem::remove_all(folder);
}

// ---- The sample window, end to end ---------------------------------------------------

TEST_F(FormsWindowTest, SampleWindowIsDrivenByKeysAndClicksAndAsksItsQuestions)
{
    frmSample& f = forms::instance<frmSample>();
    // The window is already loaded here, so connect has to reach an existing instance as well as
    // later ones; the script below depends on these handlers.
    forms::connect<frmSample>([](frmSample& w) {
        w.cmdOK.on_click = [&w] {
            if (w.Text1.text().empty()) {
                forms::MsgBox("Please enter an identifier.", forms::vbExclamation, "Missing Data");
                w.Text1.set_focus();
                return;
            }
            if (forms::MsgBox("Save " + w.Text1.text() + " in " + w.Combo1.text() + "?", forms::vbYesNo + forms::vbQuestion, "Confirm")
                != forms::vbYes)
                return;
            w.List1.add_item(w.Text1.text());
            w.Text1.set_text("", FireEvents::Yes);
        };
        w.cmdCancel.on_click = [&w] { w.unload(); };
    });
    driver.on_modal("frmSample", [&](forms::Form&) {
        // Return presses cmdOK. With Text1 empty the handler shows a message that has only an OK
        // button, so no answer is queued for it, and returns before the question.
        f.press_key(forms::vbKeyReturn);                    // nothing typed yet
        f.Combo1.user_choose(2);
        f.Text1.set_focus();
        f.type_text("pump-7");
        // Queued just before the click that asks for it. Declining leaves Text1 as it was, which
        // is why the second attempt can save without typing again.
        driver.answer(forms::vbNo);
        f.cmdOK.user_click();                              // asked, declined
        f.Text1.set_focus();
        driver.answer(forms::vbYes);
        f.press_key(forms::vbKeyReturn);                    // asked again, saved
        f.press_key(forms::vbKeyEscape);                    // closes
    });
    f.show(Modal::Yes);

    ASSERT_EQ(driver.boxes().size(), 3u);
    EXPECT_EQ(driver.boxes()[0].title, "Missing Data");
    EXPECT_EQ(driver.boxes()[1].text, "Save pump-7 in Zeta?");
    EXPECT_EQ(driver.boxes()[1].icon, forms::vbQuestion);
    EXPECT_EQ(driver.boxes()[1].answer, forms::vbNo);
    EXPECT_EQ(driver.boxes()[2].answer, forms::vbYes);
    EXPECT_FALSE(forms::is_loaded<frmSample>());
    // The unloaded instance stays readable until the event loop releases it.
    EXPECT_EQ(f.List1.list_count(), 4);
    EXPECT_EQ(f.List1.list(3), "pump-7");
    // Ends the life of the unloaded window, so f must not be used past this call.
    forms::release_unloaded();
}
