// Every window of the started program, shown by Qt (offscreen): the window
// system is told exactly the title bar each window is meant to have (its
// title, and its close, minimise and maximise buttons, or none of them), and
// a window that offers maximise maximises and restores with its layout
// following. A state or close a window does not offer leaves it as it was.
// The main window, started maximised, restores to its start-up size,
// centred on the screen; the category chart shown again after a transfer
// comes back at the size and place it had.

#include "ShownProgramFixture.h"

#include "EveryShownWindow.h"

#include "admintools/frmXFer.h"
#include "platform/forms/Control.h"
#include "platform/forms/Label.h"
#include "platform/forms/Screen.h"
#include "platform/forms/TextBox.h"
#include "qtview/Convert.h"
#include "reports/frmResource.h"
#include "services/SharedState.h"
#include "support/GenerousLimit.h"
#include "support/LateStateFrame.h"

#include <QScreen>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace startup::testing {
namespace {

using keldor::testing::settle;

// What a title bar offers.
struct TitleBar {
    bool title;
    bool close;
    bool minimise;
    bool maximise;
    bool operator==(const TitleBar&) const = default;
};

constexpr TitleBar kNoTitleBar { false, false, false, false };
constexpr TitleBar kTitleOnly { true, false, false, false };
constexpr TitleBar kCloseAndMaximise { true, true, false, true };
constexpr TitleBar kCloseOnly { true, true, false, false };
constexpr TitleBar kEverything { true, true, true, true };

// The title bar each window is meant to have.
const std::map<std::string, TitleBar>& meant_title_bars()
{
    static const std::map<std::string, TitleBar> bars {
        { "frmLogo", kNoTitleBar },
        { "frmWait", kNoTitleBar },
        { "frmVersionUpdate", kNoTitleBar },
        { "frmWorkProgress", kNoTitleBar },
        { "frmMain", kEverything },
        { "frmDataZoom", kCloseAndMaximise },
        { "frmAttach", kCloseAndMaximise },
        { "frmBigLogo", kCloseAndMaximise },
        { "frmDepreciation", kCloseAndMaximise },
        { "frmHierarchy", kCloseAndMaximise },
        { "frmOutput", kCloseAndMaximise },
        { "frmRepEdit", kCloseOnly },
        { "frmResource", kCloseOnly },
        // The others have a title and no control box.
        { "frmAbout", kTitleOnly },
        { "frmBackup", kTitleOnly },
        { "frmBulkDelete", kTitleOnly },
        { "frmDefaults", kTitleOnly },
        { "frmOpStates", kTitleOnly },
        { "frmSizing", kTitleOnly },
        { "frmXFer", kTitleOnly },
        { "frmAlerts", kTitleOnly },
        { "frmAlertNew", kTitleOnly },
        { "frmEMail", kTitleOnly },
        { "frmMailConfig", kTitleOnly },
        { "frmMailNotify", kTitleOnly },
        { "frmSelAccounts", kTitleOnly },
        { "frmAttachName", kTitleOnly },
        { "frmPicSearch", kTitleOnly },
        { "frmDepreciationTypes", kTitleOnly },
        { "frmRename", kTitleOnly },
        { "frmLookup", kTitleOnly },
        { "frmBulkPrint", kTitleOnly },
        { "frmPrint", kTitleOnly },
        { "frmRepVar", kTitleOnly },
        { "frmSchema", kTitleOnly },
        { "frmInputBox", kTitleOnly },
        { "frmRepQuery", kTitleOnly },
        { "frmReports", kTitleOnly },
        { "frmSummary", kTitleOnly },
        { "frmAdmin", kTitleOnly },
        { "frmBulkCopyInv", kTitleOnly },
        { "frmLinks", kTitleOnly },
        { "frmReferences", kTitleOnly },
        { "frmTempClip", kTitleOnly },
        { "frmTemplate", kTitleOnly },
        { "frmExport", kTitleOnly },
        { "frmImport", kTitleOnly },
        { "frmBarCode", kTitleOnly },
        { "frmSearchItem", kTitleOnly },
        { "frmEView", kTitleOnly },
        { "frmEquipDetail", kTitleOnly },
        { "frmEquipView", kTitleOnly },
        { "frmMainClip", kTitleOnly },
        { "frmSearch", kTitleOnly },
        { "frmZoom", kTitleOnly },
    };
    return bars;
}

std::string describe(const TitleBar& bar)
{
    std::ostringstream text;
    text << (bar.title ? "title" : "no title") << (bar.close ? ", close" : "") << (bar.minimise ? ", minimise" : "")
         << (bar.maximise ? ", maximise" : "");
    return text.str();
}

// What the window tells the window system. A bordered window names its
// buttons itself, so that Qt adds none of its own kind's.
std::string flags_fault(qtview::FormWindow& window, forms::Form& form)
{
    const auto meant = meant_title_bars().find(form.name());
    if (meant == meant_title_bars().end())
        return "no title bar is known for it";
    const Qt::WindowFlags flags = window.windowFlags();
    const TitleBar told { flags.testFlag(Qt::WindowTitleHint), flags.testFlag(Qt::WindowCloseButtonHint),
        flags.testFlag(Qt::WindowMinimizeButtonHint), flags.testFlag(Qt::WindowMaximizeButtonHint) };
    std::string fault;
    if (!(told == meant->second))
        fault += "tells the window system " + describe(told) + ", meant " + describe(meant->second) + "\n";
    if (form.border_style() != forms::vbBSNone && !flags.testFlag(Qt::CustomizeWindowHint))
        fault += "leaves its buttons to Qt\n";
    return fault;
}

bool wait_for(const std::function<bool()>& done)
{
    return QTest::qWaitFor(done, keldor::testing::kGenerousLimitMs);
}

using Places = std::map<const forms::Control*, std::vector<forms::Twips>>;

Places places_of(const forms::Form& form)
{
    Places places;
    for (const forms::Control* control : form.controls())
        places[control] = { control->left(), control->top(), control->width(), control->height() };
    return places;
}

// Counts the runs of the form's Resize while it lives.
class ResizeCount {
public:
    explicit ResizeCount(forms::Form& form)
        : m_form(form)
        , m_layout(form.on_resize)
    {
        form.on_resize = [this] {
            ++count;
            if (m_layout)
                m_layout();
        };
    }
    ~ResizeCount() { m_form.on_resize = m_layout; }
    ResizeCount(const ResizeCount&) = delete;
    ResizeCount& operator=(const ResizeCount&) = delete;

    int count = 0;

private:
    forms::Form& m_form;
    std::function<void()> m_layout;
};

// The window maximised and restored from its title bar: the form takes the
// size the window got and lays itself out for it, then for its own size again.
std::string maximise_fault(qtview::FormWindow& window, forms::Form& form)
{
    const auto meant = meant_title_bars().find(form.name());
    if (meant == meant_title_bars().end() || !meant->second.maximise)
        return "";
    const QSize normal = window.size();
    const forms::Twips normal_width = form.width();
    const Places normal_places = places_of(form);
    ResizeCount layouts(form);
    std::string fault;
    window.windowHandle()->showMaximized();
    if (wait_for([&] { return form.window_state() == forms::vbMaximized && window.size() != normal; })) {
        settle();
        if (form.scale_width() != qtview::to_twips_x(window.client_area()->width()) || layouts.count == 0)
            fault += "maximised, it is not laid out for " + std::to_string(window.client_area()->width()) + " pixels\n";
        window.windowHandle()->showNormal();
        if (!wait_for([&] { return form.window_state() == forms::vbNormal && window.size() == normal; }))
            fault += "does not restore to its size\n";
        settle();
        if (form.width() != normal_width || places_of(form) != normal_places)
            fault += "restored, its layout is not the one it had\n";
    } else {
        fault += "does not maximise\n";
    }
    return fault;
}

bool is_loaded(const forms::Form& form)
{
    const std::vector<forms::Form*> loaded = forms::loaded_forms();
    return std::ranges::find(loaded, &form) != loaded.end();
}

// The window system's close (the title bar's close button, Alt+F4, a tool's
// close request), offered whatever the title bar shows: a window whose
// title bar has no close button refuses it and stays as it is; the others
// unload. The main window's close ends the program, checked on its own.
std::string close_fault(qtview::FormWindow& window, forms::Form& form)
{
    const auto meant = meant_title_bars().find(form.name());
    if (meant == meant_title_bars().end())
        return "no title bar is known for it";
    if (form.name() == "frmMain")
        return "";
    window.windowHandle()->close();
    // Not settled: a window that unloaded is released once the program is
    // idle, and the walk still unloads what it opened.
    const bool closed = !is_loaded(form);
    if (meant->second.close)
        return closed ? "" : "refuses the close of its close button\n";
    if (closed)
        return "closes, though its title bar offers no close\n";
    if (!form.visible() || !window.isVisible())
        return "is hidden by a close its title bar does not offer\n";
    return "";
}

// What a refusal must leave as it was: the window's place and size, the
// form's bounds, and the places and values its Resize would change.
struct Standing {
    QRect geometry;
    std::vector<forms::Twips> bounds;
    Places places;
    std::vector<std::string> values;
    bool operator==(const Standing&) const = default;
};

Standing standing_of(const qtview::FormWindow& window, const forms::Form& form)
{
    Standing standing { window.geometry(), { form.left(), form.top(), form.width(), form.height() },
        places_of(form), {} };
    for (const forms::Control* control : form.controls()) {
        if (const auto* text = dynamic_cast<const forms::TextBox*>(control))
            standing.values.push_back(control->name() + " " + text->text());
        else if (const auto* label = dynamic_cast<const forms::Label*>(control))
            standing.values.push_back(control->name() + " " + label->caption());
    }
    return standing;
}

std::string describe(const QRect& rect)
{
    return std::to_string(rect.x()) + ", " + std::to_string(rect.y()) + " (" + std::to_string(rect.width()) + " x "
        + std::to_string(rect.height()) + ")";
}

// Each state the title bar does not offer, given by the window system as
// openbox gives it (the state first, and the state's frame once the window
// has undone it), and the close where no close is offered: the window comes
// back to the place and size it had, and the form never hears of it.
std::string refusal_fault(qtview::FormWindow& window, forms::Form& form)
{
    const auto meant = meant_title_bars().find(form.name());
    if (meant == meant_title_bars().end())
        return "no title bar is known for it";
    struct Refusal {
        const char* what;
        bool offered;
        std::function<void(QWindow&)> give;
        Qt::WindowState state;
        std::optional<QRect> late_frame;
    };
    const QScreen& screen = *window.screen();
    const std::vector<Refusal> refusals {
        { "minimise", meant->second.minimise || form.window_state() == forms::vbMinimized, &QWindow::showMinimized,
            Qt::WindowMinimized, std::nullopt },
        { "maximise", meant->second.maximise || form.window_state() == forms::vbMaximized, &QWindow::showMaximized,
            Qt::WindowMaximized, screen.availableGeometry() },
        { "full screen", meant->second.maximise, &QWindow::showFullScreen, Qt::WindowFullScreen, screen.geometry() },
        { "close", meant->second.close, [](QWindow& handle) { handle.close(); }, Qt::WindowNoState, std::nullopt },
    };
    ResizeCount layouts(form);
    std::string fault;
    for (const Refusal& refusal : refusals) {
        if (refusal.offered)
            continue;
        const Standing before = standing_of(window, form);
        layouts.count = 0;
        std::unique_ptr<keldor::testing::LateStateFrame> late;
        if (refusal.late_frame && form.window_state() == forms::vbNormal)
            late = std::make_unique<keldor::testing::LateStateFrame>(window, refusal.state, *refusal.late_frame);
        refusal.give(*window.windowHandle());
        if (!is_loaded(form))
            return fault + "closes, though its title bar offers no close\n";
        QTest::qWait(50);
        const bool back = wait_for(
            [&] { return (!late || late->landed()) && standing_of(window, form) == before; });
        const Standing after = standing_of(window, form);
        if (!back && after.geometry != before.geometry)
            fault += "after a refused " + std::string(refusal.what) + " it is at " + describe(after.geometry)
                + ", was " + describe(before.geometry) + "\n";
        else if (!back)
            fault += "a refused " + std::string(refusal.what) + " changes its bounds, layout or values\n";
        if (layouts.count != 0)
            fault += "its Resize ran for a refused " + std::string(refusal.what) + "\n";
    }
    return fault;
}

class WindowFramesTest : public ShownProgramFixture {
};

TEST_F(WindowFramesTest, EveryWindowTellsTheWindowSystemTheTitleBarItIsMeantToHave)
{
    add_item("PUMP-1", "Feed pump", "NORTH");
    ASSERT_FALSE(start());
    EXPECT_EQ(meant_title_bars().size(), every_window().size()) << "a window is missing from the list, or one went";

    const WindowFaults faults = check_every_shown_window(f(), flags_fault);
    expect_every_window_without_fault(faults);
}

TEST_F(WindowFramesTest, EveryWindowThatOffersMaximiseMaximisesAndRestoresWithItsLayout)
{
    add_item("PUMP-1", "Feed pump", "NORTH");
    ASSERT_FALSE(start());

    const WindowFaults faults = check_every_shown_window(f(), maximise_fault);
    expect_every_window_without_fault(faults);
}

TEST_F(WindowFramesTest, EveryWindowLeftAsItWasByTheStatesAndTheCloseItRefuses)
{
    add_item("PUMP-1", "Feed pump", "NORTH");
    ASSERT_FALSE(start());

    const WindowFaults faults = check_every_shown_window(f(), refusal_fault);
    expect_every_window_without_fault(faults);
}

TEST_F(WindowFramesTest, EveryWindowTakesTheWindowSystemsCloseOnlyWhereItsTitleBarOffersIt)
{
    add_item("PUMP-1", "Feed pump", "NORTH");
    ASSERT_FALSE(start());

    const WindowFaults faults = check_every_shown_window(f(), close_fault);
    expect_every_window_without_fault(faults);
}

// Started maximised, the main window is restored to its start-up size,
// centred as it would have opened.
TEST_F(WindowFramesTest, TheMainWindowStartedMaximisedRestoresToItsStartUpSizeCentred)
{
    execute(site.data() / "gESecdf.mdb", "UPDATE eSecurity SET MaxScreen = '1'");
    start_shown();
    qtview::FormWindow* window = qt->window_of(f());
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(wait_for([&] { return window->isMaximized(); }));
    ASSERT_EQ(f().window_state(), forms::vbMaximized);

    window->windowHandle()->showNormal(); // the title bar's restore button
    ASSERT_TRUE(wait_for([&] { return !window->isMaximized() && f().window_state() == forms::vbNormal; }));
    settle();
    const auto& keys = services::state().keys;
    EXPECT_EQ(f().width(), static_cast<forms::Twips>(keys.gStartWidth));
    EXPECT_EQ(f().height(), static_cast<forms::Twips>(keys.gStartHeight));
    EXPECT_EQ(window->width(), qtview::to_px_x(f().scale_width()));
    // Centred on the screen, its top-left corner kept on it.
    const QRect area = window->screen()->availableGeometry();
    const QRect frame = window->frameGeometry();
    const QPoint centred(std::max(area.left(), area.center().x() - frame.width() / 2),
        std::max(area.top(), area.center().y() - frame.height() / 2));
    const QPoint off_centre = frame.topLeft() - centred;
    EXPECT_LE(off_centre.manhattanLength(), 2) << "the window is off its place by " << off_centre.x() << ", "
                                               << off_centre.y();
    EXPECT_EQ(f().left(), qtview::to_twips_x(window->x()));
    EXPECT_EQ(f().top(), qtview::to_twips_y(window->y()));
}

// After a category transfer the chart is loaded afresh for its new counts:
// it comes back at the size and place it had, where the person moved it.
TEST_F(WindowFramesTest, TheCategoryChartShownAgainAfterATransferHasTheSizeAndPlaceItHad)
{
    start_shown();
    auto chart = [] { return shown<reports::frmResource>() ? &forms::instance<reports::frmResource>() : nullptr; };
    auto chart_window = [&] { return chart() ? qt->window_of(*chart()) : nullptr; };
    const qtview::FormWindow* first = nullptr;
    QRect moved_to;
    QRect had;
    std::vector<forms::Twips> bounds_had;
    QRect again;
    std::vector<forms::Twips> bounds_again;
    const auto bounds_of = [](const forms::Form& form) {
        return std::vector<forms::Twips> { form.left(), form.top(), form.width(), form.height() };
    };
    std::vector<ModalStep> steps;
    steps.push_back({ "the chart", [this] { return idle(); }, [this] { click(*qt, f().Label12); } });
    steps.push_back({ "moved by the person", [&] { return chart_window() && chart_window()->isVisible(); },
        [&] {
            first = chart_window();
            moved_to = first->geometry().translated(37, 23);
            first->windowHandle()->setPosition(moved_to.topLeft());
        } });
    steps.push_back({ "MOVE", [&] { return chart_window() == first && first->geometry() == moved_to; },
        [&] {
            had = first->geometry();
            bounds_had = bounds_of(*chart());
            click(*qt, chart()->Command2);
        } });
    steps.push_back({ "the transfer", [] { return shown<admintools::frmXFer>(); },
        [this] {
            auto& transfer = forms::instance<admintools::frmXFer>();
            transfer.Combo1.set_text("GENERAL", forms::FireEvents::Yes);
            transfer.Combo2.set_text("RETIRED", forms::FireEvents::Yes);
            click(*qt, transfer.Command2);
        } });
    steps.push_back({ "Enter on the success box", [] { return shown_box() != nullptr; },
        [] { press_in_box(Qt::Key_Return); } });
    steps.push_back({ "the chart again",
        [&] {
            return chart_window() && chart_window() != first && chart_window()->isVisible()
                && QTest::qWaitForWindowExposed(chart_window(), 0);
        },
        [&] {
            settle();
            again = chart_window()->geometry();
            bounds_again = bounds_of(*chart());
            click(*qt, chart()->Command5);
        } });
    steps.push_back({ "closed", [&] { return idle() && gone<reports::frmResource>(); }, [] {} });
    ModalScript script(steps, [this] { give_up(); });
    ASSERT_TRUE(script.run(20000)) << "stuck before: " << script.waiting_for();
    EXPECT_EQ(again, had) << "shown again at " << describe(again) << ", had " << describe(had);
    EXPECT_EQ(bounds_again, bounds_had);
}

}
}
