// Every window of the started program, shown by Qt (offscreen): the window
// system is told exactly the title bar each window is meant to have (its
// title, and its close, minimise and maximise buttons, or none of them), and
// a window that offers maximise maximises and restores with its layout
// following. The main window, started maximised, restores to its start-up
// size, centred on the screen.

#include "ShownProgramFixture.h"

#include "EveryShownWindow.h"

#include "platform/forms/Control.h"
#include "platform/forms/Screen.h"
#include "qtview/Convert.h"
#include "services/SharedState.h"
#include "support/GenerousLimit.h"

#include <QScreen>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <map>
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
    const std::function<void()> layout = form.on_resize;
    int layouts = 0;
    form.on_resize = [&] {
        ++layouts;
        if (layout)
            layout();
    };
    std::string fault;
    window.windowHandle()->showMaximized();
    if (wait_for([&] { return form.window_state() == forms::vbMaximized && window.size() != normal; })) {
        settle();
        if (form.scale_width() != qtview::to_twips_x(window.client_area()->width()) || layouts == 0)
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
    form.on_resize = layout;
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

class WindowFramesTest : public ShownProgramFixture {
};

TEST_F(WindowFramesTest, EveryWindowTellsTheWindowSystemTheTitleBarItIsMeantToHave)
{
    add_item("PUMP-1", "Feed pump", "NORTH");
    ASSERT_FALSE(start());
    EXPECT_EQ(meant_title_bars().size(), every_window().size()) << "a window is missing from the list, or one went";

    const WindowFaults faults = check_every_shown_window(f(), flags_fault);
    EXPECT_EQ(faults.text, "");
    EXPECT_GT(faults.checked, 40);
}

TEST_F(WindowFramesTest, EveryWindowThatOffersMaximiseMaximisesAndRestoresWithItsLayout)
{
    add_item("PUMP-1", "Feed pump", "NORTH");
    ASSERT_FALSE(start());

    const WindowFaults faults = check_every_shown_window(f(), maximise_fault);
    EXPECT_EQ(faults.text, "");
    EXPECT_GT(faults.checked, 40);
}

TEST_F(WindowFramesTest, EveryWindowTakesTheWindowSystemsCloseOnlyWhereItsTitleBarOffersIt)
{
    add_item("PUMP-1", "Feed pump", "NORTH");
    ASSERT_FALSE(start());

    const WindowFaults faults = check_every_shown_window(f(), close_fault);
    EXPECT_EQ(faults.text, "");
    EXPECT_GT(faults.checked, 40);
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

}
}
