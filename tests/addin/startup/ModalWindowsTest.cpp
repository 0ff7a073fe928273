// The modal windows of the started program, shown by Qt (offscreen) and
// driven with the keys and the mouse many times over: the lookup editor
// opened with F2 from the item's currency list while adding an item, the
// item zoom and the image zoom. Whenever a modal window's loop runs, its
// window is shown; a window that goes from the screen behind the model's
// back comes back, and the program never waits for a window nobody sees.

#include "ShownProgramFixture.h"

#include "attachments/frmBigLogo.h"
#include "depreciation/frmDepreciation.h"
#include "lookups/frmLookup.h"
#include "mainwindow/layout/EditModeState.h"
#include "platform/forms/ListBox.h"
#include "qtview/ModelCall.h"
#include "views/frmZoom.h"

#include <QAbstractItemView>

#include <memory>
#include <string>
#include <vector>

namespace startup::testing {
namespace {

constexpr int kRounds = 12;

bool adding() { return mainwindow::edit_mode_state().gEditMode == "ADD"; }

class ModalWindowsTest : public ShownProgramFixture {
protected:
    void start_shown()
    {
        ShownProgramFixture::start_shown();
        if (qt)
            watchdog = std::make_unique<ModalWatchdog>(*qt);
    }

    // F2 on the currency list of an item being added opens its editor.
    void open_the_editor(std::vector<ModalStep>& steps)
    {
        steps.push_back({ "F2 on the currency list", [this] { return idle() && adding(); },
            [this] {
                f().Combo19.set_focus();
                press(*qt, f(), Qt::Key_F2);
            } });
    }
    // F2 on the currency list of an item being added, ADD, the value, Enter,
    // Enter on the confirmation, Enter to pick it.
    void add_currency_through_the_editor(std::vector<ModalStep>& steps, const std::string& value)
    {
        open_the_editor(steps);
        steps.push_back({ "Tab to ADD", [] { return shown<lookups::frmLookup>(); },
            [this] { press(*qt, forms::instance<lookups::frmLookup>(), Qt::Key_Tab); } });
        steps.push_back({ "Space on ADD",
            [] {
                auto& w = forms::instance<lookups::frmLookup>();
                return w.active_control() == &w.Command14;
            },
            [this] { press(*qt, forms::instance<lookups::frmLookup>(), Qt::Key_Space); } });
        steps.push_back({ "type the value and Enter",
            [] { return shown<lookups::frmLookup>() && forms::instance<lookups::frmLookup>().Picture2.visible(); },
            [this, value] {
                auto& w = forms::instance<lookups::frmLookup>();
                QTest::keyClicks(key_target(*qt, w), QString::fromStdString(value));
                press(*qt, w, Qt::Key_Return);
            } });
        steps.push_back({ "Enter on the confirmation", [] { return shown_box() != nullptr; },
            [] { press_in_box(Qt::Key_Return); } });
        steps.push_back({ "Enter to pick the value",
            [] {
                return !shown_box() && shown<lookups::frmLookup>()
                    && !forms::instance<lookups::frmLookup>().Picture2.visible();
            },
            [this] {
                auto& w = forms::instance<lookups::frmLookup>();
                m_pick = w.MSFlexGrid1.text();
                press(*qt, w, Qt::Key_Return);
            } });
        steps.push_back({ "the editor gone", [this] { return idle() && gone<lookups::frmLookup>(); },
            [this, value] {
                const std::string shown = f().Combo19.text();
                picked.push_back(!m_pick.empty() && shown == m_pick ? "" : "picked " + m_pick + ", shown " + shown);
                added.push_back(contains(f().Combo19, value) ? "" : value + " not listed");
            } });
    }
    // F2, then Esc closes the editor, and the ADD is given up.
    void close_the_editor_with_esc(std::vector<ModalStep>& steps)
    {
        open_the_editor(steps);
        steps.push_back({ "Esc", [] { return shown<lookups::frmLookup>(); },
            [this] { press(*qt, forms::instance<lookups::frmLookup>(), Qt::Key_Escape); } });
        steps.push_back({ "UNDO", [this] { return idle() && gone<lookups::frmLookup>(); },
            [this] { click(*qt, f().Command25); } });
    }

    void start_adding(std::vector<ModalStep>& steps)
    {
        steps.push_back({ "ADD", [this] { return idle() && !adding(); }, [this] { click(*qt, f().Command5); } });
    }

    std::unique_ptr<ModalWatchdog> watchdog;
    static bool contains(const forms::ComboBox& list, const std::string& value)
    {
        for (int i = 0; i < list.list_count(); ++i)
            if (list.list(i) == value)
                return true;
        return false;
    }

    std::vector<std::string> picked;
    std::vector<std::string> added;
    std::string m_pick;
};

TEST_F(ModalWindowsTest, TheLookupEditorOpenedWithF2IsShownWheneverItsLoopRuns)
{
    start_shown();
    std::vector<ModalStep> steps;
    for (int round = 0; round < kRounds; ++round) {
        start_adding(steps);
        close_the_editor_with_esc(steps);
        start_adding(steps);
        add_currency_through_the_editor(steps, "EUR" + std::to_string(round));
        steps.push_back({ "UNDO", [this] { return idle(); }, [this] { click(*qt, f().Command25); } });
    }
    ModalScript script(steps, [this] { give_up(); });
    ASSERT_TRUE(script.run()) << "stuck before: " << script.waiting_for();
    EXPECT_EQ(watchdog->faults(), std::set<std::string> {});
    EXPECT_EQ(watchdog->modal_shows(), 2 * kRounds) << "each opening shows the window once";
    EXPECT_EQ(picked, std::vector<std::string>(kRounds, ""));
    EXPECT_EQ(added, std::vector<std::string>(kRounds, ""));
    EXPECT_TRUE(idle());
}

TEST_F(ModalWindowsTest, TheItemZoomAndTheImageZoomInItAreShownWheneverTheirLoopsRun)
{
    start_shown();
    std::vector<ModalStep> steps;
    for (int round = 0; round < kRounds; ++round) {
        steps.push_back({ "ZOOM", [this] { return idle() && f().Command48.enabled(); },
            [this] { click(*qt, f().Command48); } });
        steps.push_back({ "the picture of the zoom", [] { return shown<views::frmZoom>(); },
            [this] { click(*qt, forms::instance<views::frmZoom>().Image3); } });
        steps.push_back({ "close the image zoom from its title bar", [] { return shown<attachments::frmBigLogo>(); },
            [this] { qt->window_of(forms::instance<attachments::frmBigLogo>())->close(); } });
        steps.push_back({ "close the item zoom",
            [] { return gone<attachments::frmBigLogo>() && shown<views::frmZoom>(); },
            [this] { click(*qt, forms::instance<views::frmZoom>().Command25); } });
        steps.push_back({ "the image zoom of the main window", [this] { return idle() && gone<views::frmZoom>(); },
            [this] { click(*qt, f().Image3); } });
        steps.push_back({ "close it from its title bar", [] { return shown<attachments::frmBigLogo>(); },
            [this] { qt->window_of(forms::instance<attachments::frmBigLogo>())->close(); } });
    }
    steps.push_back({ "all closed", [this] { return idle() && gone<attachments::frmBigLogo>(); }, [] {} });
    ModalScript script(steps, [this] { give_up(); });
    ASSERT_TRUE(script.run()) << "stuck before: " << script.waiting_for();
    EXPECT_EQ(watchdog->faults(), std::set<std::string> {});
    EXPECT_EQ(watchdog->modal_shows(), 3 * kRounds) << "each opening shows the window once";
}

// The window system may take a window away that the program still shows
// (a window manager that withdraws it, or never maps it): the modal window
// comes back, so the person can close it and go on.
TEST_F(ModalWindowsTest, AModalWindowTakenFromTheScreenBehindTheProgramsBackComesBack)
{
    start_shown();
    bool came_back = false;
    std::vector<ModalStep> steps;
    start_adding(steps);
    steps.push_back({ "F2 on the currency list", [this] { return idle() && adding(); },
        [this] {
            f().Combo19.set_focus();
            press(*qt, f(), Qt::Key_F2);
        } });
    steps.push_back({ "the window system hides the editor", [] { return shown<lookups::frmLookup>(); },
        [this] { qt->window_of(forms::instance<lookups::frmLookup>())->hide(); } });
    steps.push_back({ "Esc once it is back",
        [this] {
            qtview::FormWindow* window = qt->window_of(forms::instance<lookups::frmLookup>());
            return window && window->isVisible();
        },
        [this, &came_back] {
            came_back = true;
            press(*qt, forms::instance<lookups::frmLookup>(), Qt::Key_Escape);
        } });
    steps.push_back({ "the editor gone", [this] { return idle() && gone<lookups::frmLookup>(); }, [] {} });
    ModalScript script(steps, [this] { give_up(); });
    EXPECT_TRUE(script.run()) << "stuck before: " << script.waiting_for();
    EXPECT_TRUE(came_back);
}

// DEPR on an item whose stored price is no number reports KD345 and opens
// no window behind the box; it leaves nothing behind: DEPR on a good item
// then shows that item's schedule, drawn, and so does the next.
TEST_F(ModalWindowsTest, EachDepreciationAfterAGenerationErrorShowsItsOwnItemsSchedule)
{
    add_item("BAD", "Price no number");
    add_item("GOOD", "Feed pump");
    execute(equipment_db(), "UPDATE Equip SET e_Purchased = '01/15/2024', e_DepPercent = '50%', e_DepPer = 'MONTH'");
    execute(equipment_db(), "UPDATE Equip SET e_Purchase = ? WHERE e_ID = ?", { "0X10", "BAD" });
    execute(equipment_db(), "UPDATE Equip SET e_Purchase = ? WHERE e_ID = ?", { "1000", "GOOD" });
    start_shown();
    const auto listed = [this](const std::string& id) {
        for (int i = 0; i < f().List1.list_count(); ++i)
            if (f().List1.list(i).starts_with(id + ":"))
                return i;
        return -1;
    };
    struct Shown {
        std::string title;
        int grid_rows = 0; // as the grid's view holds them
        int points = 0;
        bool operator==(const Shown&) const = default;
    };
    std::vector<Shown> shown_windows;
    int boxes = 0;
    std::vector<ModalStep> steps;
    for (const char* id : { "BAD", "GOOD", "GOOD" }) {
        steps.push_back({ std::string("choose ") + id, [this] { return idle(); },
            [&, id] { qtview::model_call([&] { f().List1.set_list_index(listed(id), forms::FireEvents::Yes); }); } });
        steps.push_back({ "DEPR", [this, id] { return idle() && f().Text1.text() == id; },
            [this] { click(*qt, f().Command64); } });
        if (std::string(id) == "BAD") {
            steps.push_back({ "OK on the report", [] { return shown_box() != nullptr; },
                [&boxes] {
                    ++boxes;
                    press_in_box(Qt::Key_Return);
                } });
            steps.push_back({ "no window behind the report",
                [this] { return idle() && !shown_box() && gone<depreciation::frmDepreciation>(); }, [] {} });
            continue;
        }
        steps.push_back({ "the schedule, then Esc", [] { return !shown_box() && shown<depreciation::frmDepreciation>(); },
            [&, this] {
                auto& w = forms::instance<depreciation::frmDepreciation>();
                keldor::testing::settle();
                auto* table = qobject_cast<QAbstractItemView*>(qt->window_of(w)->view_of(w.GRD1)->widget());
                shown_windows.push_back({ w.m1.title(), table ? table->model()->rowCount() : -1, w.m1.row_count() });
                press(*qt, w, Qt::Key_Escape);
            } });
    }
    steps.push_back({ "closed", [this] { return idle() && gone<depreciation::frmDepreciation>(); }, [] {} });
    ModalScript script(steps, [this] { give_up(); });
    ASSERT_TRUE(script.run()) << "stuck before: " << script.waiting_for();
    EXPECT_EQ(boxes, 1);
    // 50% a month from 1000: seven periods, the grid's heading and empty row
    // around them.
    const Shown good { "GOOD - Feed pump", 9, 7 };
    EXPECT_EQ(shown_windows, (std::vector<Shown> { good, good }));
}

}
}
