#include "Gallery.h"
#include "QtTestSupport.h"

#include "qtview/ControlView.h"
#include "qtview/Convert.h"
#include "qtview/FormWindow.h"
#include "support/LateStateFrame.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QWindow>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qtview::test {
namespace {

using gallery::frmGallery;
using Log = std::vector<std::string>;

// Handlers that write what ran into the log.
struct Recorder {
    static void keys(frmGallery& form, Log& log)
    {
        form.on_key_down = [&log](int& key, int&) { log.push_back("Form.KeyDown " + std::to_string(key)); };
        form.on_key_press = [&log](int& ascii) { log.push_back("Form.KeyPress " + std::to_string(ascii)); };
        form.on_key_up = [&log](int& key, int&) { log.push_back("Form.KeyUp " + std::to_string(key)); };
        auto& text = form.txtName;
        text.on_key_down = [&log](int& key, int&) { log.push_back("txtName.KeyDown " + std::to_string(key)); };
        text.on_key_press = [&log](int& ascii) {
            log.push_back("txtName.KeyPress " + std::to_string(ascii));
            if (ascii == '!')
                ascii = 0; // dropped without a trace
        };
        text.on_key_up = [&log](int& key, int&) { log.push_back("txtName.KeyUp " + std::to_string(key)); };
        text.on_change = [&log] { log.push_back("txtName.Change"); };
    }

    static void focus_and_clicks(frmGallery& form, Log& log)
    {
        for (forms::Control* control : { static_cast<forms::Control*>(&form.txtName), static_cast<forms::Control*>(&form.cmdOK) }) {
            std::string name = control->name();
            control->on_got_focus = [&log, name] { log.push_back(name + ".GotFocus"); };
            control->on_lost_focus = [&log, name] { log.push_back(name + ".LostFocus"); };
            control->on_mouse_down = [&log, name](int button, int, float, float) {
                log.push_back(name + ".MouseDown " + std::to_string(button));
            };
            control->on_mouse_up = [&log, name](int button, int, float, float) {
                log.push_back(name + ".MouseUp " + std::to_string(button));
            };
            control->on_click = [&log, name] { log.push_back(name + ".Click"); };
        }
    }
};

TEST_F(QtViewTest, TypedKeysRunTheWindowsPreviewThenTheControlThenTheEdit)
{
    auto& form = show_gallery();
    Recorder::keys(form, log);
    form.txtName.set_focus();
    form.txtName.set_sel_start(6);
    settle();

    QTest::keyClick(widget_of(form.txtName), Qt::Key_X);
    EXPECT_EQ(log, (Log { "Form.KeyDown 88", "txtName.KeyDown 88", "Form.KeyPress 120", "txtName.KeyPress 120",
                       "txtName.Change", "Form.KeyUp 88", "txtName.KeyUp 88" }));
    EXPECT_EQ(form.txtName.text(), "Pump 7x");
    EXPECT_EQ(static_cast<QLineEdit*>(widget_of(form.txtName))->text(), QStringLiteral("Pump 7x"));
    EXPECT_EQ(static_cast<QLineEdit*>(widget_of(form.txtName))->cursorPosition(), 7);

    // A handler that sets KeyAscii to 0 drops the character.
    log.clear();
    QTest::keyClick(widget_of(form.txtName), Qt::Key_Exclam, Qt::ShiftModifier);
    EXPECT_EQ(form.txtName.text(), "Pump 7x");
    EXPECT_EQ(std::count(log.begin(), log.end(), "txtName.Change"), 0);

    // Backspace is the model's edit too.
    QTest::keyClick(widget_of(form.txtName), Qt::Key_Backspace);
    EXPECT_EQ(static_cast<QLineEdit*>(widget_of(form.txtName))->text(), QStringLiteral("Pump 7"));
}

TEST_F(QtViewTest, AClickMovesTheFocusBeforeTheMouseEventsAndTheClick)
{
    auto& form = show_gallery();
    Recorder::focus_and_clicks(form, log);
    QTest::mouseClick(widget_of(form.txtName), Qt::LeftButton);
    log.clear();

    QTest::mouseClick(widget_of(form.cmdOK), Qt::LeftButton);
    EXPECT_EQ(log, (Log { "txtName.LostFocus", "cmdOK.GotFocus", "cmdOK.MouseDown 1", "cmdOK.MouseUp 1", "cmdOK.Click" }));
    EXPECT_EQ(form.active_control(), &form.cmdOK);
    settle();
    EXPECT_TRUE(widget_of(form.cmdOK)->hasFocus());

    // A right click runs the mouse events with the right button and no Click.
    log.clear();
    QTest::mouseClick(widget_of(form.cmdOK), Qt::RightButton);
    EXPECT_EQ(log, (Log { "cmdOK.MouseDown 2", "cmdOK.MouseUp 2" }));
}

TEST_F(QtViewTest, EnterClicksTheDefaultButtonAndEscTheCancelButton)
{
    auto& form = show_gallery();
    Recorder::focus_and_clicks(form, log);
    form.cmdCancel.on_click = [this] { log.push_back("cmdCancel.Click"); };
    form.txtName.set_focus();
    settle();
    log.clear();

    QTest::keyClick(widget_of(form.txtName), Qt::Key_Return);
    QTest::keyClick(widget_of(form.txtName), Qt::Key_Escape);
    EXPECT_EQ(log, (Log { "cmdOK.Click", "cmdCancel.Click" }));
}

TEST_F(QtViewTest, AKeySentToAHiddenWindowIsSwallowed)
{
    auto& form = show_gallery();
    Recorder::focus_and_clicks(form, log);
    form.cmdCancel.on_click = [this] { log.push_back("cmdCancel.Click"); };
    form.txtName.set_focus();
    settle();
    QWidget* text = widget_of(form.txtName);
    form.hide();
    settle();
    log.clear();

    // What a tool does that sends keys to a window id, shown or not.
    for (Qt::Key key : { Qt::Key_Return, Qt::Key_Escape }) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(text, &press);
        QApplication::sendEvent(text, &release);
    }
    settle();
    EXPECT_EQ(log, Log {});
}

TEST_F(QtViewTest, TabFollowsTheModelsTabOrderAndAltGoesToTheAccessKey)
{
    auto& form = show_gallery();
    form.txtName.set_focus();
    settle();
    QTest::keyClick(widget_of(form.txtName), Qt::Key_Tab);
    EXPECT_EQ(form.active_control(), &form.txtNotes);
    settle();
    EXPECT_TRUE(widget_of(form.txtNotes)->hasFocus());

    int clicks = 0;
    form.chkActive.on_click = [&clicks] { ++clicks; };
    QTest::keyClick(widget_of(form.txtNotes), Qt::Key_A, Qt::AltModifier);
    EXPECT_EQ(form.active_control(), &form.chkActive);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(form.chkActive.value(), forms::vbUnchecked);
    EXPECT_EQ(static_cast<QCheckBox*>(widget_of(form.chkActive))->checkState(), Qt::Unchecked);
}

TEST_F(QtViewTest, CheckBoxesOptionsAndMenusTakeTheModelsValues)
{
    auto& form = show_gallery();
    Log clicks;
    form.chkActive.on_click = [&] { clicks.push_back("chkActive"); };
    form.optLeased.on_click = [&] { clicks.push_back("optLeased"); };
    form.mnuExit.on_click = [&] { clicks.push_back("mnuExit"); };

    QTest::mouseClick(widget_of(form.chkActive), Qt::LeftButton);
    EXPECT_EQ(form.chkActive.value(), forms::vbUnchecked);
    form.chkActive.set_value(forms::vbGrayed, forms::FireEvents::No);
    EXPECT_EQ(static_cast<QCheckBox*>(widget_of(form.chkActive))->checkState(), Qt::PartiallyChecked);

    QTest::mouseClick(widget_of(form.optLeased), Qt::LeftButton);
    EXPECT_TRUE(form.optLeased.value());
    EXPECT_FALSE(form.optOwned.value());
    EXPECT_FALSE(static_cast<QAbstractButton*>(widget_of(form.optOwned))->isChecked());

    QAction* exit = nullptr;
    for (QAction* action : window->findChildren<QAction*>())
        if (action->text() == QStringLiteral("E&xit"))
            exit = action;
    ASSERT_NE(exit, nullptr);
    exit->trigger();
    EXPECT_EQ(clicks, (Log { "chkActive", "optLeased", "mnuExit" }));

    form.mnuExit.set_enabled(false);
    EXPECT_FALSE(exit->isEnabled());
}

TEST_F(QtViewTest, AClickOnALabelInAFrameIsTheLabelsAlone)
{
    auto& form = show_gallery();
    Log clicks;
    form.lblKind.on_click = [&] { clicks.push_back("lblKind"); };
    form.fraKind.on_click = [&] { clicks.push_back("fraKind"); };
    form.lblKind.on_dbl_click = [&] { clicks.push_back("lblKind.DblClick"); };
    QTest::mouseClick(widget_of(form.lblKind), Qt::LeftButton);
    QTest::mouseClick(widget_of(form.fraKind), Qt::LeftButton, {}, QPoint(200, 10));
    EXPECT_EQ(clicks, (Log { "lblKind", "fraKind" }));

    clicks.clear();
    QTest::mouseDClick(widget_of(form.lblKind), Qt::LeftButton);
    EXPECT_EQ(clicks, (Log { "lblKind", "lblKind.DblClick" }));
}

TEST_F(QtViewTest, ScrollBarStepsAndDragsRunChangeAndScroll)
{
    auto& form = show_gallery();
    Log events;
    form.vsbLevel.on_change = [&] { events.push_back("Change " + std::to_string(form.vsbLevel.value())); };
    form.vsbLevel.on_scroll = [&] { events.push_back("Scroll " + std::to_string(form.vsbLevel.value())); };
    auto* bar = static_cast<QScrollBar*>(widget_of(form.vsbLevel));

    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(bar->value(), 41);
    bar->setSliderDown(true);
    bar->setSliderPosition(60);
    bar->setSliderPosition(70);
    bar->setSliderDown(false);
    EXPECT_EQ(events, (Log { "Change 31", "Change 41", "Scroll 60", "Scroll 70", "Change 70" }));
    EXPECT_EQ(bar->value(), 70);
}

TEST_F(QtViewTest, SwitchingToAnotherWindowMakesItTheActiveForm)
{
    struct frmOther : forms::Form {
        frmOther() : Form({ .name = "frmOther", .left = 9000 }) { }
        forms::TextBox& txtOther = add<forms::TextBox>({ .name = "txtOther", .left = 120, .top = 120, .width = 1500,
            .height = 285 });
    };
    auto& form = show_gallery();
    auto& other = forms::instance<frmOther>();
    other.show();
    ASSERT_EQ(forms::active_form(), &other);
    int activations = 0;
    form.on_activate = [&] { ++activations; };

    window->activateWindow();
    EXPECT_TRUE(wait_until([&] { return forms::active_form() == &form; }));
    EXPECT_EQ(activations, 1);
}

TEST_F(QtViewTest, TheCloseBoxAsksTheWindowWhichMayRefuse)
{
    auto& form = show_gallery();
    int refusals = 1;
    std::vector<int> modes;
    form.on_query_unload = [&](int& cancel, int mode) {
        modes.push_back(mode);
        if (refusals-- > 0)
            cancel = 1;
    };
    window->close();
    EXPECT_TRUE(form.loaded());
    EXPECT_TRUE(window->isVisible());

    window->close();
    EXPECT_EQ(modes, (std::vector<int> { forms::vbFormControlMenu, forms::vbFormControlMenu }));
    EXPECT_FALSE(forms::is_loaded<frmGallery>());
    EXPECT_EQ(m_driver->window_of(form), nullptr);
}

TEST_F(QtViewTest, ResizingTheWindowResizesTheFormAndRunsResize)
{
    auto& form = show_gallery();
    forms::Twips width = form.width();
    forms::Twips height = form.height();
    int resizes = 0;
    form.on_resize = [&] { ++resizes; };
    window->resize(window->width() + 60, window->height() + 30);
    settle();
    EXPECT_EQ(resizes, 1);
    EXPECT_EQ(form.width(), width + 900);
    EXPECT_EQ(form.height(), height + 450);
}

// Fixed windows, one that offers maximise as the main window does.
struct frmFixedMaximisable : forms::Form {
    frmFixedMaximisable()
        : Form({ .name = "frmFixedMaximisable", .width = 4800, .height = 3600, .border_style = forms::vbFixedSingle,
              .max_button = true })
    {
    }
};
struct frmFixed : forms::Form {
    frmFixed() : Form({ .name = "frmFixed", .width = 4800, .height = 3600, .border_style = forms::vbFixedSingle }) { }
};

// The window system may maximise and restore a fixed window that offers
// maximise, and Resize runs each time with the size it got; an edge dragged
// in between leaves the window and the form as they were.
TEST_F(QtViewTest, AFixedWindowThatOffersMaximiseMaximisesAndRestoresButKeepsItsEdges)
{
    auto& form = forms::instance<frmFixedMaximisable>();
    std::vector<forms::Twips> resized;
    form.on_resize = [&] { resized.push_back(form.scale_width()); };
    form.show();
    FormWindow* shown = m_driver->window_of(form);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shown));
    const QSize normal = shown->size();
    EXPECT_TRUE(shown->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_GT(shown->windowHandle()->maximumSize().width(), normal.width())
        << "the window system would have no room to maximise it";

    shown->windowHandle()->showMaximized(); // the title bar's button
    ASSERT_TRUE(wait_until([&] { return shown->width() > normal.width(); }));
    settle();
    EXPECT_EQ(form.window_state(), forms::vbMaximized);
    EXPECT_EQ(form.scale_width(), to_twips_x(shown->client_area()->width()));
    ASSERT_FALSE(resized.empty());
    EXPECT_EQ(resized.back(), form.scale_width());

    shown->windowHandle()->showNormal();
    ASSERT_TRUE(wait_until([&] { return shown->size() == normal; }));
    settle();
    EXPECT_EQ(form.window_state(), forms::vbNormal);
    EXPECT_EQ(form.width(), 4800);
    EXPECT_EQ(resized.back(), form.scale_width());

    resized.clear();
    shown->windowHandle()->resize(normal + QSize(120, 80)); // as a dragged edge does
    EXPECT_TRUE(wait_until([&] { return shown->size() == normal; }));
    EXPECT_EQ(form.width(), 4800);
    EXPECT_TRUE(resized.empty());
}

// A window unloaded while it holds its edges after a drag: the hold runs
// out after the window's form is gone and must not reach it.
TEST_F(QtViewTest, AWindowUnloadedDuringAnEdgeHoldLeavesNothingToRunOnItsForm)
{
    auto& form = forms::instance<frmFixedMaximisable>();
    form.show();
    FormWindow* shown = m_driver->window_of(form);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shown));
    const QSize normal = shown->size();
    shown->windowHandle()->resize(normal + QSize(120, 80)); // as a dragged edge does
    // The window holds its edges at its size for a while.
    ASSERT_TRUE(wait_until([&] { return shown->windowHandle()->maximumSize() == normal; }));
    QPointer<FormWindow> window = shown;
    form.unload();
    forms::release_unloaded();
    // Events run past the hold while the window itself is still to be
    // deleted, as under a loop that runs no deferred deletes.
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < 800)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    // A busy machine may have left no turn of the loop after the hold was
    // due: one more runs it, whenever it came.
    QApplication::processEvents();
    EXPECT_FALSE(forms::is_loaded<frmFixedMaximisable>());
    EXPECT_TRUE(window) << "the window went before the hold ran out";
}

// A fixed window without maximise keeps its size and offers no button that
// would do nothing.
TEST_F(QtViewTest, AFixedWindowWithoutMaximiseOffersNone)
{
    auto& form = forms::instance<frmFixed>();
    form.show();
    FormWindow* shown = m_driver->window_of(form);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shown));
    EXPECT_FALSE(shown->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(shown->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(shown->maximumSize(), shown->size());
    EXPECT_EQ(shown->minimumSize(), shown->size());
}

// Windows as the window system may minimise or maximise them whatever
// their flags say: one without a control box, a sizable one without
// maximise, and a fixed one that offers minimise.
struct frmTitleOnly : forms::Form {
    frmTitleOnly()
        : Form({ .name = "frmTitleOnly", .caption = "Title only", .width = 4800, .height = 3600,
              .border_style = forms::vbFixedDialog, .control_box = false })
    {
    }
};
struct frmSizableWithoutMaximise : forms::Form {
    frmSizableWithoutMaximise()
        : Form({ .name = "frmSizableWithoutMaximise", .caption = "Sizable", .width = 4800, .height = 3600,
              .border_style = forms::vbSizable, .min_button = false, .max_button = false })
    {
    }
};

// A state the window does not offer is undone at once, and the form never
// hears of it; one it offers is the form's. Full screen goes with maximise:
// a window without it keeps its title bar. A window manager may size the
// window for a state only after the window has undone it (openbox does):
// the window gets back the place and size it had, and the form never takes
// the state's size or place.
TEST_F(QtViewTest, AWindowRefusesTheStatesItsTitleBarDoesNotOffer)
{
    struct Case {
        std::function<forms::Form&()> open;
        const char* what;
        void (QWindow::*give)();
        Qt::WindowState state;
        int state_taken;
    };
    const auto title_only = []() -> forms::Form& { return forms::instance<frmTitleOnly>(); };
    const auto sizable = []() -> forms::Form& { return forms::instance<frmSizableWithoutMaximise>(); };
    const std::vector<Case> cases = {
        { title_only, "minimised", &QWindow::showMinimized, Qt::WindowMinimized, forms::vbNormal },
        { title_only, "maximised", &QWindow::showMaximized, Qt::WindowMaximized, forms::vbNormal },
        { title_only, "full screen", &QWindow::showFullScreen, Qt::WindowFullScreen, forms::vbNormal },
        { sizable, "minimised", &QWindow::showMinimized, Qt::WindowMinimized, forms::vbNormal },
        { sizable, "maximised", &QWindow::showMaximized, Qt::WindowMaximized, forms::vbNormal },
        { sizable, "full screen", &QWindow::showFullScreen, Qt::WindowFullScreen, forms::vbNormal },
        { [] () -> forms::Form& { return forms::instance<frmFixed>(); }, "minimised", &QWindow::showMinimized,
            Qt::WindowMinimized, forms::vbMinimized },
    };
    const auto bounds_of = [](const forms::Form& form) {
        return std::vector<forms::Twips> { form.left(), form.top(), form.width(), form.height() };
    };
    for (const Case& c : cases) {
        forms::Form& form = c.open();
        SCOPED_TRACE(form.name() + " " + c.what);
        std::vector<int> states;
        form.on_resize = [&] { states.push_back(form.window_state()); };
        form.move(1500, 1200);
        form.show();
        FormWindow* shown = m_driver->window_of(form);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(shown));
        const QRect normal = shown->geometry();
        const std::vector<forms::Twips> bounds = bounds_of(form);
        const bool refused = c.state_taken == forms::vbNormal;
        std::unique_ptr<keldor::testing::LateStateFrame> late;
        if (refused && c.state != Qt::WindowMinimized)
            late = std::make_unique<keldor::testing::LateStateFrame>(*shown, c.state,
                c.state == Qt::WindowFullScreen ? shown->screen()->geometry() : shown->screen()->availableGeometry());
        states.clear();
        (shown->windowHandle()->*c.give)();
        // The state is given on a later turn of the events, and a refused
        // one undone on the turn after.
        ASSERT_NE(shown->windowHandle()->windowStates(), Qt::WindowNoState);
        EXPECT_TRUE(wait_until([&] {
            return refused ? shown->windowState() == Qt::WindowNoState
                    && shown->windowHandle()->windowStates() == Qt::WindowNoState
                           : form.window_state() == c.state_taken;
        }));
        settle();
        EXPECT_EQ(shown->windowState() != Qt::WindowNoState, !refused);
        EXPECT_EQ(form.window_state(), c.state_taken);
        if (refused) {
            EXPECT_TRUE(wait_until([&] { return (!late || late->landed()) && shown->geometry() == normal; }))
                << "the window is at " << shown->x() << ", " << shown->y() << " (" << shown->width() << " x "
                << shown->height() << ")";
            settle();
            EXPECT_EQ(bounds_of(form), bounds) << "the form took the refused state's size or place";
            EXPECT_EQ(states, std::vector<int> {}) << "the form heard of the state refused";
        }
        form.unload();
    }
}

struct frmSizableMaximisable : forms::Form {
    frmSizableMaximisable()
        : Form({ .name = "frmSizableMaximisable", .caption = "Zoom", .width = 6000, .height = 4500,
              .border_style = forms::vbSizable, .min_button = false, .max_button = true })
    {
    }
};

// Counts the sizes and places a window takes at once: those it asks for
// itself, while the window system's come later through the event loop.
class GeometryRequests : public QObject {
public:
    explicit GeometryRequests(QWidget& window) { window.installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
            ++count;
        return false;
    }
};

// A window manager may tell a window its new state before its new size (as
// openbox does). The window asks for no size or place of its own meanwhile:
// on X11 one asked of a maximised window undoes the state, and one asked at
// a restore is placed by the frame the window had while maximised (off by
// its border or title). Restored, the window has the size and place it had,
// and the form its bounds.
TEST_F(QtViewTest, AWindowMaximisedAndRestoredStateFirstGetsBackItsSizeAndPlace)
{
    const std::vector<std::function<forms::Form&()>> windows = {
        [] () -> forms::Form& { return forms::instance<frmSizableMaximisable>(); },
        [] () -> forms::Form& { return forms::instance<frmFixedMaximisable>(); },
    };
    for (const auto& open : windows) {
        forms::Form& form = open();
        SCOPED_TRACE(form.name());
        form.move(1500, 1200);
        form.show();
        FormWindow* shown = m_driver->window_of(form);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(shown));
        const QRect normal = shown->geometry();
        const std::vector<forms::Twips> bounds { form.left(), form.top(), form.width(), form.height() };

        GeometryRequests requests(*shown);
        shown->setWindowState(Qt::WindowMaximized); // the state, then the size
        EXPECT_EQ(requests.count, 0) << "the maximised window asked for a size or place";
        EXPECT_TRUE(wait_until([&] { return form.window_state() == forms::vbMaximized && shown->width() > normal.width(); }));
        settle();
        EXPECT_TRUE(shown->isMaximized());
        EXPECT_TRUE(shown->windowHandle()->windowStates().testFlag(Qt::WindowMaximized));
        EXPECT_EQ(form.window_state(), forms::vbMaximized);
        EXPECT_GT(shown->width(), normal.width());
        EXPECT_EQ(shown->size(), shown->windowHandle()->size()) << "the window asked for a size of its own";
        EXPECT_EQ(form.scale_width(), to_twips_x(shown->client_area()->width()));

        requests.count = 0;
        shown->setWindowState(Qt::WindowNoState);
        EXPECT_EQ(requests.count, 0) << "the restored window asked for a size or place";
        // The window checks its restored size a moment later and gives back
        // one the window system did not: time for that check to run, then
        // for the size, however long it takes to come.
        QTest::qWait(500);
        EXPECT_TRUE(wait_until([&] { return form.window_state() == forms::vbNormal && shown->geometry() == normal; }));
        settle();
        EXPECT_EQ(shown->windowHandle()->windowStates(), Qt::WindowNoState);
        EXPECT_EQ(form.window_state(), forms::vbNormal);
        EXPECT_EQ(shown->geometry(), normal);
        EXPECT_EQ((std::vector<forms::Twips> { form.left(), form.top(), form.width(), form.height() }), bounds);
        form.unload();
    }
}

struct frmPreview : forms::Form {
    frmPreview() : Form({ .name = "frmPreview", .caption = "Preview", .width = 6000, .height = 4500, .control_box = false })
    {
    }
};

// A title-only window the program shows maximised (the print preview)
// comes back at its own size, not the screen's, when the person restores it.
// One whose Resize maximises it again (as the print preview's does) is
// maximised again at once: a size asked of it meanwhile would leave it
// screen-sized in the normal state.
TEST_F(QtViewTest, AWindowShownMaximisedRestoresToItsOwnSizeOrIsMaximisedAgain)
{
    for (const bool maximises_again : { false, true }) {
        SCOPED_TRACE(maximises_again ? "maximised again by Resize" : "left restored");
        auto& form = forms::instance<frmPreview>();
        if (maximises_again)
            form.on_resize = [&form] {
                if (form.window_state() != forms::vbMaximized)
                    form.set_window_state(forms::vbMaximized);
            };
        form.set_window_state(forms::vbMaximized);
        form.show();
        FormWindow* shown = m_driver->window_of(form);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(shown));
        ASSERT_TRUE(wait_until([&] { return shown->isMaximized(); }));

        GeometryRequests requests(*shown);
        shown->setWindowState(Qt::WindowNoState); // restored, the state before the size
        EXPECT_EQ(requests.count, 0) << "the window asked for a size or place";
        QTest::qWait(500); // the window's check of its restored size, as above
        EXPECT_TRUE(wait_until([&] {
            return maximises_again ? shown->isMaximized() && form.window_state() == forms::vbMaximized
                                   : form.window_state() == forms::vbNormal && form.width() == 6000;
        }));
        settle();
        if (maximises_again) {
            EXPECT_TRUE(shown->isMaximized());
            EXPECT_TRUE(shown->windowHandle()->windowStates().testFlag(Qt::WindowMaximized));
            EXPECT_EQ(form.window_state(), forms::vbMaximized);
        } else {
            EXPECT_EQ(form.window_state(), forms::vbNormal);
            EXPECT_EQ(form.width(), 6000);
            EXPECT_EQ(form.height(), 4500);
            EXPECT_EQ(shown->width(), to_px_x(form.scale_width()));
        }
        form.unload();
    }
}

}
}

namespace qtview::test {
namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

TEST_F(QtViewTest, RefreshPaintsBeforeTheHandlerGoesOn)
{
    auto& form = show_gallery();
    settle();
    QWidget* picture = widget_of(form.picPhoto);
    ASSERT_NE(picture, nullptr);
    PaintCounter counter;
    picture->installEventFilter(&counter);
    form.picPhoto.refresh(); // no event loop runs between this and the check
    EXPECT_GE(counter.paints, 1);
    picture->removeEventFilter(&counter);
}

// A graphical button with a colour of its own shows that colour flat, with
// no shading from the style.
class frmColours : public forms::Form {
public:
    frmColours()
        : Form({ .name = "frmColours", .caption = "Colours", .width = 3000, .height = 2000 })
    {
    }
    forms::CommandButton& cmdSection = add<forms::CommandButton>({ .name = "cmdSection", .left = 120, .top = 120,
        .width = 1800, .height = 600, .back_color = 55246, .style = 1 });
};

TEST_F(QtViewTest, AGraphicalButtonIsFilledFlatWithItsColour)
{
    auto& form = forms::instance<frmColours>();
    form.show();
    window = m_driver->window_of(form);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    for (const forms::Color colour : { forms::Color(55246), forms::Color(14737632) }) {
        form.cmdSection.set_back_color(colour);
        settle();
        const QImage image = widget_of(form.cmdSection)->grab().toImage();
        const QColor wanted = to_qcolor(colour);
        int off = 0;
        for (int y = 4; y < image.height() - 4; ++y)
            for (int x = 4; x < image.width() - 4; ++x)
                off += image.pixelColor(x, y).rgb() != wanted.rgb();
        EXPECT_EQ(off, 0) << wanted.name().toStdString();
    }
    form.unload();
}

}
}
