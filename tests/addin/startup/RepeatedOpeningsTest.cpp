// Windows of the started program opened again and again, shown by Qt
// (offscreen): nothing of an opening stays once its window is closed, not
// a hidden window, not a widget, not a window of the model.

#include "StartUpFixture.h"
#include "ModalScript.h"
#include "support/WindowPictures.h"

#include "admintools/frmXFer.h"
#include "listing/hierarchy/frmHierarchy.h"
#include "lookups/frmLookup.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/Windows.h"
#include "printing/PrintTemplate.h"
#include "printing/frmPrint.h"
#include "qtview/ModelCall.h"
#include "qtview/OffscreenApplication.h"
#include "reports/frmResource.h"
#include "views/frmZoom.h"

#include <QApplication>

#include <malloc.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace startup::testing {
namespace {

using keldor::testing::settle;

// What is left once every closed window has gone.
void let_closed_windows_go()
{
    for (int i = 0; i < 3; ++i) {
        settle();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

class RepeatedOpeningsTest : public StartUpFixture {
protected:
    RepeatedOpeningsTest() { qtview::offscreen_application(); }
    ~RepeatedOpeningsTest() override { printing::set_page_folder(""); }

    // The program started on a site with one item, its main window shown by
    // Qt, the item selected.
    void start_shown()
    {
        add_item("PUMP-1", "Feed pump", "NORTH");
        ASSERT_FALSE(start());
        printing::set_page_folder(temp_site.folder("pages"));
        qt = std::make_unique<qtview::QtDriver>();
        f().hide(); // shown again, now by Qt
        f().show();
        settle();
    }

    static int top_level_windows()
    {
        let_closed_windows_go();
        return static_cast<int>(QApplication::topLevelWidgets().size());
    }

    bool idle() const { return qt->modal_forms().empty() && !shown_box(); }

    // Runs the steps; whatever still waits when the time is up is hidden.
    bool run(const std::vector<ModalStep>& steps, int milliseconds = keldor::testing::kGenerousLimitMs)
    {
        ModalScript script(steps, [this] {
            for (const forms::Form* form : qt->modal_forms())
                const_cast<forms::Form*>(form)->hide();
        });
        const bool done = script.run(milliseconds);
        EXPECT_TRUE(done) << "stuck before: " << script.waiting_for();
        return done;
    }

    // Shown, drawn whole as on the screen, and unloaded, each from a handler
    // as the program does it.
    template<typename T>
    void open_drawn_and_closed(int times)
    {
        for (int i = 0; i < times; ++i) {
            qtview::model_call([] { forms::instance<T>().show(); });
            settle();
            if (qtview::FormWindow* window = qt->window_of(forms::instance<T>()))
                window->grab();
            qtview::model_call([] { forms::instance<T>().unload(); });
            settle();
        }
    }

    std::unique_ptr<qtview::QtDriver> qt;
};

// With the preview bypassed, PRINT sends the page at once through a window
// kept off the screen; the print fails here (no printer), and its box,
// answered, is beside the point.
TEST_F(RepeatedOpeningsTest, ADirectPrintLeavesNoWindowBehind)
{
    start_shown();
    services::state().admin.PPBypass = true;
    // The item sheet's template, where the program keeps it.
    fs::copy_file(fs::path(KELDOR_TEMPLATE_DIR) / "tblpnt.htm", site.program() / "tblpnt.htm");
    const int before = top_level_windows();
    std::vector<ModalStep> steps;
    for (int print = 0; print < 3; ++print) {
        steps.push_back({ "PRINT", [this] { return idle() && !forms::is_loaded<printing::frmPrint>(); },
            [this] { click(*qt, f().Command20); } });
        steps.push_back({ "the print window opened",
            [] { return forms::is_loaded<printing::frmPrint>(); }, [] {} });
        steps.push_back({ "the failed print said", [] { return shown_box() != nullptr; },
            [] { press_in_box(Qt::Key_Return); } });
    }
    steps.push_back({ "the print window closed",
        [this] { return idle() && !forms::is_loaded<printing::frmPrint>(); }, [] {} });
    ASSERT_TRUE(run(steps));
    EXPECT_EQ(top_level_windows(), before);
}

// What an opening could keep: windows of Qt and of the model, and heap.
struct Footprint {
    long widgets;
    long windows;
    long forms;
    long heap_bytes; // all the heap in use (the sanitizers' own heap is not counted)

    static Footprint now()
    {
        let_closed_windows_go();
        const struct mallinfo2 heap = mallinfo2();
        return { static_cast<long>(QApplication::allWidgets().size()),
            static_cast<long>(QGuiApplication::allWindows().size()),
            static_cast<long>(forms::loaded_forms().size()), static_cast<long>(heap.uordblks + heap.hblkhd) };
    }
};

struct Opening {
    std::string window;
    std::function<void(int)> open; // opens and closes the window so many times
    bool heap_bounded;
};

// The heap an opening keeps, judged block by block: what fills or lets go
// of memory once (a cache of Qt's, an idle thread ending) moves one block,
// at a moment that depends on how busy the machine is, while a window that
// keeps memory at each opening moves every block. So the middle block
// counts, not the sum.
long heap_kept_per_opening(const std::function<void(int)>& open, int blocks, int openings_per_block)
{
    std::vector<long> per_opening;
    long last = Footprint::now().heap_bytes;
    for (int block = 0; block < blocks; ++block) {
        open(openings_per_block);
        const long now = Footprint::now().heap_bytes;
        per_opening.push_back((now - last) / openings_per_block);
        last = now;
    }
    std::nth_element(per_opening.begin(), per_opening.begin() + blocks / 2, per_opening.end());
    return per_opening[blocks / 2];
}

// The growth of a few hundred openings, after a few openings that fill what
// is filled once (caches, the first instance of each kind of window). The
// lookup editor's openings redraw the main window under it each time, as
// the screen does when the editor closes.
TEST_F(RepeatedOpeningsTest, OpeningAWindowAgainAndAgainGrowsNothing)
{
    constexpr int kWarmUp = 20;
    constexpr int kBlocks = 5;
    constexpr int kOpeningsPerBlock = 40;
    constexpr long kHeapPerOpening = 512; // bytes; far below any window's own size
    start_shown();

    const std::vector<Opening> openings {
        { "lookup editor (F2, Esc)",
            [this](int times) {
                std::vector<ModalStep> steps;
                for (int i = 0; i < times; ++i) {
                    steps.push_back({ "F2", [this] { return idle() && !forms::is_loaded<lookups::frmLookup>(); },
                        [this] {
                            qt->window_of(f())->grab();
                            f().Combo19.set_focus();
                            press(*qt, f(), Qt::Key_F2);
                        } });
                    steps.push_back({ "Esc",
                        [] {
                            return forms::is_loaded<lookups::frmLookup>()
                                && forms::instance<lookups::frmLookup>().visible();
                        },
                        [this] { press(*qt, forms::instance<lookups::frmLookup>(), Qt::Key_Escape); } });
                }
                steps.push_back({ "closed", [this] { return idle() && !forms::is_loaded<lookups::frmLookup>(); },
                    [] {} });
                run(steps);
            },
            true },
        { "item zoom",
            [this](int times) {
                std::vector<ModalStep> steps;
                for (int i = 0; i < times; ++i) {
                    steps.push_back({ "ZOOM", [this] { return idle() && !forms::is_loaded<views::frmZoom>(); },
                        [this] { click(*qt, f().Command48); } });
                    steps.push_back({ "close",
                        [] { return forms::is_loaded<views::frmZoom>() && forms::instance<views::frmZoom>().visible(); },
                        [this] { click(*qt, forms::instance<views::frmZoom>().Command25); } });
                }
                steps.push_back({ "closed", [this] { return idle() && !forms::is_loaded<views::frmZoom>(); }, [] {} });
                run(steps);
            },
            true },
        { "category transfer", [this](int times) { open_drawn_and_closed<admintools::frmXFer>(times); }, false },
        { "item hierarchy", [this](int times) { open_drawn_and_closed<listing::frmHierarchy>(times); }, false },
    };
    for (const Opening& opening : openings) {
        opening.open(kWarmUp);
        const Footprint before = Footprint::now();
        const long heap_per_opening = heap_kept_per_opening(opening.open, kBlocks, kOpeningsPerBlock);
        const Footprint after = Footprint::now();
        EXPECT_EQ(after.widgets, before.widgets) << opening.window;
        EXPECT_EQ(after.windows, before.windows) << opening.window;
        EXPECT_EQ(after.forms, before.forms) << opening.window;
        if (opening.heap_bounded) {
            EXPECT_LT(heap_per_opening, kHeapPerOpening) << opening.window << ": bytes per opening";
        }
    }
}

// The transfer window as it is used: opened with MOVE from the category
// chart, which stays open (modal) meanwhile, and closed with Esc, a few
// hundred times. Each transfer window goes when it closes, not when the
// chart closes at last.
TEST_F(RepeatedOpeningsTest, TransfersOpenedFromTheChartGoWhileTheChartStaysOpen)
{
    constexpr int kWarmUp = 20;
    constexpr int kOpenings = 200;
    constexpr long kHeapPerOpening = 512; // bytes; a transfer window holds about 20 kB
    start_shown();
    auto chart_up = [] {
        return forms::is_loaded<reports::frmResource>() && forms::instance<reports::frmResource>().visible()
            && !forms::is_loaded<admintools::frmXFer>();
    };
    bool measuring = false;
    std::vector<Footprint> footprints;
    std::vector<ModalStep> steps;
    steps.push_back({ "the chart", [this] { return idle() && !forms::is_loaded<reports::frmResource>(); },
        [this] { click(*qt, f().Label12); } });
    auto transfers = [&](int times) {
        for (int i = 0; i < times; ++i) {
            steps.push_back({ "MOVE", [&] { return chart_up() && !measuring; },
                [this] { click(*qt, forms::instance<reports::frmResource>().Command2); } });
            steps.push_back({ "Esc",
                [] { return forms::is_loaded<admintools::frmXFer>() && forms::instance<admintools::frmXFer>().visible(); },
                [this] { press(*qt, forms::instance<admintools::frmXFer>(), Qt::Key_Escape); } });
        }
        steps.push_back({ "measured", [&] { return chart_up(); },
            [&] {
                measuring = true;
                footprints.push_back(Footprint::now());
                measuring = false;
            } });
    };
    transfers(kWarmUp);
    transfers(kOpenings);
    steps.push_back({ "the chart closed", [&] { return chart_up() && !measuring; },
        [this] { click(*qt, forms::instance<reports::frmResource>().Command5); } });
    steps.push_back({ "closed", [this] { return idle() && !forms::is_loaded<reports::frmResource>(); }, [] {} });
    ASSERT_TRUE(run(steps, 300000));
    ASSERT_EQ(footprints.size(), 2u);
    const Footprint& before = footprints[0];
    const Footprint& after = footprints[1];
    EXPECT_EQ(after.forms, before.forms);
    EXPECT_EQ(after.widgets, before.widgets);
    EXPECT_LT((after.heap_bytes - before.heap_bytes) / kOpenings, kHeapPerOpening) << "bytes per opening";
}

constexpr int kColouredButtons = 24;

// A window of buttons with colours of their own, standard and graphical
// (drawn flat through a style sheet), as most windows of the program have.
class frmColouredButtons : public forms::Form {
public:
    frmColouredButtons()
        : Form({ .name = "frmColouredButtons", .caption = "Buttons", .width = 9000, .height = 4000 })
    {
        for (int i = 0; i < kColouredButtons; ++i) {
            add<forms::CommandButton>({ .name = "Command1", .index = i, .left = 120.0f + 1400 * (i % 6),
                .top = 120.0f + 700 * (i / 6), .width = 1200, .height = 500, .caption = "GO",
                .back_color = i % 2 ? forms::rgb(214, 215, 0) : forms::kButtonFace, .style = i % 2 });
        }
    }
};

// What a window's buttons leave in the style's memory when the window goes:
// the names of the pictures drawn of each (keyed by each button's palette),
// and what a style sheet worked out for each graphical button; each of them
// kept about 270 bytes per button and opening. The bound leaves room for
// the bookkeeping Qt itself keeps of every widget it ever showed (about
// 170 bytes, its accessibility cache among it).
TEST_F(RepeatedOpeningsTest, ButtonsWithColoursOfTheirOwnLeaveNothingBehind)
{
    constexpr int kOpenings = 200;
    constexpr long kHeapPerButton = 256; // bytes per opening
    start_shown();
    open_drawn_and_closed<frmColouredButtons>(20);
    const Footprint before = Footprint::now();
    open_drawn_and_closed<frmColouredButtons>(kOpenings);
    const Footprint after = Footprint::now();
    EXPECT_EQ(after.widgets, before.widgets);
    EXPECT_LT((after.heap_bytes - before.heap_bytes) / kOpenings / kColouredButtons, kHeapPerButton)
        << "bytes per button and opening";
}

}
}
