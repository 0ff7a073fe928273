#include "listing/DeletedItems.h"
#include "listing/ItemViewHooks.h"
#include "listing/hierarchy/ConnectHierarchy.h"
#include "listing/hierarchy/HierarchyCommands.h"
#include "listing/hierarchy/HierarchyTree.h"
#include "listing/hierarchy/frmHierarchy.h"

#include "HierarchyFixture.h"

#include "platform/dao/Database.h"
#include "platform/dao/TableDef.h"
#include "platform/forms/FreedMemory.h"
#include "platform/forms/Screen.h"
#include "platform/forms/TreeView.h"
#include "platform/forms/Windows.h"
#include "platform/win/Registry.h"
#include "services/ItemRegistry.h"
#include "support/CountedStatements.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace listing {
namespace {

using testing::HierarchyTest;

TEST_F(HierarchyTest, ChildrenComeInStoredOrderDepthFirstWithTheirCounts)
{
    // The start-up's index on the parent leaves the children in stored order.
    try {
        execute("CREATE INDEX ixEquipParent ON Equip (ParentItem)");
    } catch (const vb::Error&) {
    }
    family();
    LoadHierarchyItems();
    ASSERT_EQ(w().Combo1.list_count(), 4);
    EXPECT_EQ(w().Combo1.list(0), "A: TOP");
    EXPECT_EQ(w().Combo1.list(3), "D:");
    choose("A: TOP");
    EXPECT_EQ(nodes(), (std::vector<std::string> { "A: TOP (2) *", "  C: ", "  B: MIDDLE (1)", "    D: " }));
    EXPECT_TRUE(w().TV1.visible());
    EXPECT_FALSE(w().TV1.node(1).expanded());

    choose("D:");
    EXPECT_EQ(nodes(), std::vector<std::string> { "D:  *" });
}

TEST_F(HierarchyTest, CompleteHierarchyMakesEveryItemARootOfItsOwn)
{
    family();
    w().Command4.fire_click();
    EXPECT_EQ(nodes(), (std::vector<std::string> { "A: TOP (2) *", "  C: ", "  B: MIDDLE (1)", "    D: ",
                           "B: MIDDLE (1) *", "  D: ", "C:  *", "D:  *" }));
    EXPECT_EQ(w().TV1.roots().size(), 4u);
}

// While a large tree is built out of sight, the busy picture and the count
// of items placed show, and the window answers between batches.
TEST_F(HierarchyTest, ALongBuildShowsHowFarItGotAndLetsTheWindowAnswer)
{
    wide_root();
    LoadHierarchyItems();
    choose("C0001:");
    struct Seen {
        std::string caption;
        bool busy;
        bool treeShown;
    };
    std::vector<Seen> seen;
    auto clock = clock_moving_every(2000, 0.06);
    at_every_do_events([&] {
        seen.push_back({ w().Label3.caption(), w().Label3.visible() && w().Picture4.visible(), w().TV1.visible() });
    });
    w().Command4.fire_click();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].caption, "Processing... 2000 of 2501");
    EXPECT_EQ(seen[1].caption, "Processing... 2501 of 2501");
    for (const Seen& s : seen) {
        EXPECT_TRUE(s.busy);
        EXPECT_FALSE(s.treeShown);
    }
    EXPECT_EQ(w().TV1.count(), 2 * kChildren + 1);
    EXPECT_TRUE(w().TV1.visible());
    EXPECT_FALSE(w().Label3.visible());
    EXPECT_FALSE(w().Picture4.visible());
    EXPECT_EQ(w().Label3.caption(), "Processing... please wait.");

    // One item's tree counts the items placed under it.
    seen.clear();
    choose("ROOT:");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].caption, "Processing... 2000 items.");
    EXPECT_EQ(w().TV1.count(), kChildren + 1);
    EXPECT_EQ(w().TV1.node(1).text(), "ROOT:  (2500)");
}

// The build lets the window answer by the clock, not by a count of nodes:
// at the first node placed once a twentieth of a second has passed since it
// last did (or since it began), however few nodes that took, and not before.
TEST_F(HierarchyTest, ABuildAnswersAtTheFirstNodeATwentiethOfASecondAfterItLastDid)
{
    item("R", "");
    for (int i = 1; i <= 40; ++i)
        item("C" + std::to_string(i), "R");
    constexpr int kNodes = 41 + 40; // R's tree, then every child a root of its own
    LoadHierarchyItems();
    choose("R:");
    struct Case {
        const char* name;
        std::map<int, double> moves; // at this many nodes the clock moves on by so many seconds
        std::vector<int> answered;   // the nodes placed at each time the window answered
    };
    const std::vector<Case> cases {
        { "the clock standing", {}, {} },
        { "at the first node", { { 1, 0.051 } }, { 1 } },
        { "short of the time", { { 3, 0.049 } }, {} },
        { "two moves add up", { { 5, 0.03 }, { 12, 0.03 } }, { 12 } },
        { "counted from the last answer", { { 3, 0.051 }, { 8, 0.03 }, { 15, 0.03 }, { 20, 0.01 } }, { 3, 15 } },
        { "late in the build", { { 77, 0.2 } }, { 77 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> answered;
        bool building = true;
        std::function<void()> watch = [&] {
            if (!building)
                return;
            answered.push_back(w().TV1.count());
            driver.at_do_events(watch);
        };
        driver.at_do_events(watch);
        {
            ClockMovedByNodes clock(driver, w(), [&](int nodes) { return c.moves.contains(nodes) ? c.moves.at(nodes) : 0; });
            w().Command4.fire_click();
        }
        building = false;
        forms::DoEvents(); // the watch still queued runs out
        EXPECT_EQ(answered, c.answered);
        EXPECT_EQ(w().TV1.count(), kNodes);
        choose("R:");
    }
}

// CLOSE during ALL is taken at the first node placed once the time has
// passed, however few nodes were placed: nothing is placed after it.
TEST_F(HierarchyTest, CloseDuringALLIsTakenAtTheFirstNodeAfterTheTimeHasPassed)
{
    wide_root();
    for (const int closed_at : { 7, 2999 }) {
        SCOPED_TRACE(closed_at);
        LoadHierarchyItems();
        choose("ROOT:");
        frmHierarchy& closed = w();
        int placed = -1;
        driver.at_do_events([&] {
            placed = closed.TV1.count();
            closed.Command25.fire_click();
        });
        {
            ClockMovedByNodes clock(driver, closed, [&](int nodes) { return nodes == closed_at ? 0.051 : 0; });
            closed.Command4.fire_click();
        }
        EXPECT_EQ(placed, closed_at);
        EXPECT_FALSE(forms::is_loaded<frmHierarchy>());
        EXPECT_EQ(closed.TV1.count(), 0) << "no node placed after the close";
    }
}

TEST_F(HierarchyTest, ClosingTheWindowEndsARunningBuild)
{
    wide_root();
    LoadHierarchyItems();
    choose("ROOT:");
    frmHierarchy& closed = w();
    auto clock = clock_moving_every(2000, 0.06);
    driver.at_do_events([&] { closed.Command25.fire_click(); });
    closed.Command4.fire_click();
    EXPECT_FALSE(forms::is_loaded<frmHierarchy>()) << "the build loads no new window";
    EXPECT_EQ(closed.TV1.count(), 0) << "the closed window's tree is let go of, and no node placed after";
    EXPECT_TRUE(driver.boxes().empty()) << (driver.boxes().empty() ? "" : driver.boxes()[0].title + driver.boxes()[0].text);
}

// The window answers while its build runs, also past the second after which
// the progress notice shows and the user's input reaches only the windows
// that answer while busy: its close box ends the build and closes it.
TEST_F(HierarchyTest, TheCloseBoxEndsABuildWhoseNoticeShows)
{
    wide_root();
    LoadHierarchyItems();
    choose("ROOT:");
    frmHierarchy& closed = w();
    closed.show();
    driver.set_clock_step(0.3);
    bool noticeShown = false;
    driver.at_busy_do_events([&] {
        noticeShown = forms::is_loaded<services::frmWorkProgress>();
        if (closed.answers_while_busy())
            closed.close_by_user();
    });
    closed.Command4.fire_click();
    driver.set_clock_step(0);
    EXPECT_TRUE(noticeShown);
    EXPECT_FALSE(forms::is_loaded<frmHierarchy>());
    EXPECT_LT(closed.TV1.count(), 2 * kChildren + 1) << "the build ended";
    EXPECT_FALSE(forms::is_loaded<services::frmWorkProgress>());
}

// CLOSE on the complete hierarchy: the window goes with its tree at once,
// though its object lives on until the handlers around the close have
// returned, and every node is freed.
TEST_F(HierarchyTest, ClosingTheCompleteHierarchyLetsGoOfItsNodes)
{
    wide_root();
    forms::wait_for_discarded();
    const long before = forms::Node::live();
    LoadHierarchyItems();
    choose("ROOT:");
    w().Command4.fire_click();
    frmHierarchy& closed = w();
    ASSERT_EQ(closed.TV1.count(), 2 * kChildren + 1);
    closed.Command25.fire_click();
    EXPECT_FALSE(forms::is_loaded<frmHierarchy>());
    EXPECT_EQ(closed.TV1.count(), 0);
    forms::wait_for_discarded();
    EXPECT_EQ(forms::Node::live(), before);
}

// CLOSE while ALL builds the tree again, its notice up: the window goes at
// once and the notice with it; no notice shows over the other windows
// while the build comes to its end, and no node is placed after the close.
TEST_F(HierarchyTest, ClosingDuringASecondBuildTakesItsNoticeAlong)
{
    wide_root();
    LoadHierarchyItems();
    choose("ROOT:");
    w().Command4.fire_click();
    frmHierarchy& closed = w();
    closed.show();
    driver.set_clock_step(0.3);
    int closes = 0;
    int noticesWithoutWindow = 0;
    const auto look = [&] {
        if (!closed.loaded() && forms::is_loaded<services::frmWorkProgress>()
            && forms::instance<services::frmWorkProgress>().visible())
            ++noticesWithoutWindow;
    };
    driver.watch_busy_do_events(look);
    at_every_do_events(look);
    driver.at_busy_do_events([&] {
        if (closed.answers_while_busy() && forms::is_loaded<services::frmWorkProgress>()) {
            ++closes;
            closed.Command25.fire_click();
        }
    });
    closed.Command4.fire_click();
    driver.set_clock_step(0);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(forms::is_loaded<frmHierarchy>());
    EXPECT_EQ(closed.TV1.count(), 0);
    EXPECT_EQ(noticesWithoutWindow, 0);
    EXPECT_FALSE(forms::is_loaded<services::frmWorkProgress>());
}

// With the expanded state stored, ALL expands every node once they are all
// placed, then writes each parent's count: on a large register seconds of
// work, with the notice up. CLOSE clicked meanwhile is taken at once and
// ends that work where it stands; no more nodes are expanded or counted.
TEST_F(HierarchyTest, ClosingWhileALLExpandsTheTreeEndsTheExpansionAtOnce)
{
    constexpr int kLinks = 150;
    constexpr int kNodes = kLinks * (kLinks + 1) / 2; // each link a root, with the links below it
    constexpr int kParents = kNodes - kLinks;         // every node but the last link of each root
    chain("L", kLinks);
    set_stored_expansion("1");
    struct Moment {
        const char* name;
        bool countsBegun; // the click comes once every node is expanded and counting has begun
    };
    for (const Moment& m : { Moment { "while the nodes are expanded", false }, Moment { "while the counts are written", true } }) {
        SCOPED_TRACE(m.name);
        LoadHierarchyItems();
        choose("L1:");
        frmHierarchy& closed = w();
        closed.show();
        driver.set_clock_step(0.3);
        int expandedAtClose = -1;
        int countedAtClose = -1;
        const auto close = [&] {
            expandedAtClose = countedAtClose = 0;
            for (int i = 1; i <= closed.TV1.count(); ++i) {
                const forms::Node& node = closed.TV1.node(i);
                expandedAtClose += node.children() > 0 && node.expanded();
                countedAtClose += node.text().ends_with(")");
            }
            closed.Command25.fire_click();
        };
        const auto all_placed_and_expanded = [&] {
            if (closed.TV1.count() != kNodes)
                return false;
            for (int i = 1; i <= closed.TV1.count(); ++i)
                if (closed.TV1.node(i).children() > 0 && !closed.TV1.node(i).expanded())
                    return false;
            return true;
        };
        driver.watch_busy_do_events([&] {
            if (expandedAtClose >= 0 || !closed.loaded() || closed.TV1.count() != kNodes)
                return;
            const bool expanded = all_placed_and_expanded();
            if (m.countsBegun ? expanded : !expanded && closed.TV1.node(1).expanded())
                close();
        });
        closed.Command4.fire_click();
        driver.watch_busy_do_events({});
        driver.set_clock_step(0);
        // A click the window could not take meanwhile is taken once the
        // work has ended.
        if (expandedAtClose < 0 && closed.loaded())
            close();
        EXPECT_FALSE(forms::is_loaded<frmHierarchy>());
        EXPECT_FALSE(forms::is_loaded<services::frmWorkProgress>());
        if (m.countsBegun) {
            EXPECT_EQ(expandedAtClose, kParents);
            EXPECT_LT(countedAtClose, kParents) << "the counting ended at the close";
        } else {
            EXPECT_GT(expandedAtClose, 0);
            EXPECT_LT(expandedAtClose, kParents) << "the expansion ended at the close";
            EXPECT_EQ(countedAtClose, 0);
        }
    }
}

// Filling the item combo and building the chosen item's tree are one wait:
// the notice shows a second after the opening began, though neither part
// alone takes a second.
TEST_F(HierarchyTest, OpeningOnAWideItemShowsTheNoticeASecondAfterItBegan)
{
    wide_root();
    index_parents();
    listing_on("ROOT:");
    std::vector<std::string> counts;
    driver.watch_busy_do_events([&] {
        counts.push_back(forms::instance<services::frmWorkProgress>().Label2.caption());
    });
    driver.set_clock_step(0.045);
    LoadHierarchyItems();
    driver.set_clock_step(0);
    EXPECT_EQ(w().TV1.count(), kChildren + 1);
    ASSERT_FALSE(counts.empty()) << "no notice";
    EXPECT_TRUE(std::ranges::any_of(counts, [](const std::string& count) { return count.starts_with("Items placed: "); }));
    EXPECT_EQ(counts.back().rfind("Items counted: ", 0), 0u) << counts.back();
    EXPECT_FALSE(forms::is_loaded<services::frmWorkProgress>());
}

// The steps of the opening that place nothing still let the notice come
// and renew: sorting the item list, which stands at every item read, and
// reading the wide item's children, which stands at its own node placed.
TEST_F(HierarchyTest, OpeningOnAWideItemShowsTheNoticeWhileSortingAndReadingChildren)
{
    wide_root();
    index_parents();
    listing_on("ROOT:");
    std::vector<std::string> counts;
    driver.watch_busy_do_events([&] {
        counts.push_back(forms::instance<services::frmWorkProgress>().Label2.caption());
    });
    driver.set_clock_step(0.3);
    LoadHierarchyItems();
    driver.set_clock_step(0);
    ASSERT_EQ(w().TV1.count(), kChildren + 1);
    struct Step {
        const char* name;
        std::string count;
    };
    const Step steps[] = {
        { "sorting the items read", "Items read: " + std::to_string(kChildren + 1) },
        { "reading the children", "Items placed: 1" },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        EXPECT_NE(std::find(counts.begin(), counts.end(), step.count), counts.end());
    }
}

// A second click on the complete hierarchy while it is built changes
// nothing, the tree's commands do nothing meanwhile, and an item chosen
// meanwhile ends the build and gets its own tree.
TEST_F(HierarchyTest, WhatIsAskedForDuringABuildWaitsOrTakesOver)
{
    wide_root();
    LoadHierarchyItems();
    choose("ROOT:");
    auto clock = clock_moving_every(2000, 0.06);
    driver.set_clipboard_text("kept");
    driver.at_do_events([&] {
        w().Command4.fire_click();
        for (forms::CommandButton* button : { &w().Command31, &w().Command20, &w().Command1, &w().Command2 })
            button->fire_click();
    });
    w().Command4.fire_click();
    EXPECT_EQ(w().TV1.count(), 2 * kChildren + 1) << "built once, whole";
    EXPECT_EQ(w().TV1.roots().size(), static_cast<std::size_t>(kChildren + 1));
    EXPECT_EQ(driver.clipboard_text(), "kept");
    EXPECT_TRUE(driver.boxes().empty());
    EXPECT_TRUE(printer.printouts.empty());
    EXPECT_EQ(stored_expansion(), "");

    driver.at_do_events([&] { choose("C0007:"); });
    w().Command4.fire_click();
    EXPECT_EQ(nodes(), std::vector<std::string> { "C0007:  *" });
    EXPECT_TRUE(w().TV1.visible());
    EXPECT_FALSE(w().Label3.visible());
}

TEST_F(HierarchyTest, OpeningChoosesTheListingsItem)
{
    family();
    list_everything();
    f.List1.set_text("B: MIDDLE", forms::FireEvents::Yes);
    LoadHierarchyItems();
    EXPECT_EQ(w().Combo1.text(), "B: MIDDLE");
    EXPECT_EQ(nodes(), (std::vector<std::string> { "B: MIDDLE (1) *", "  D: " }));
}

TEST_F(HierarchyTest, AnOwnParentAsksAndOkKeepsWhatCameBeforeIt)
{
    item("X-1", "X");
    item("X", "X", "SELF");
    item("X-2", "X");
    LoadHierarchyItems();
    driver.answer(forms::vbOK);
    choose("X: SELF");
    ASSERT_EQ(driver.boxes().size(), 1u);
    const auto& box = driver.boxes()[0];
    EXPECT_EQ(box.title, "Recursive Failure");
    EXPECT_EQ(box.buttons, forms::vbOKCancel);
    EXPECT_EQ(box.icon, forms::vbCritical);
    EXPECT_EQ(box.default_button, 1);
    EXPECT_EQ(box.text, "Relationship failure has been detected.\r\n[Item #X / Parent #X1]\r\n\r\n"
                        "You need to eliminate a recursive relationship on this item.");
    // X's children in stored order: X-1, X itself (refused), X-2 left out.
    EXPECT_EQ(nodes(), (std::vector<std::string> { "X: SELF (1) *", "  X-1: " }));

    driver.clear_boxes();
    driver.answer(forms::vbCancel);
    w().Command4.fire_click();
    ASSERT_EQ(driver.boxes().size(), 2u);
    EXPECT_EQ(driver.boxes()[1].title, "Abort");
    EXPECT_EQ(driver.boxes()[1].text, "Populating the hierarchy has been aborted.");
    EXPECT_EQ(driver.boxes()[1].icon, forms::vbExclamation);
    EXPECT_EQ(nodes(), (std::vector<std::string> { "X: SELF (1) *", "  X-1: " })) << "no further roots";
    EXPECT_TRUE(w().TV1.visible());
}

TEST_F(HierarchyTest, ATwoItemCycleNamesTheOtherItemOncePerRoot)
{
    item("P", "Q");
    item("Q", "P");
    LoadHierarchyItems();
    driver.answer(forms::vbOK);
    choose("P:");
    ASSERT_EQ(driver.boxes().size(), 1u);
    EXPECT_NE(driver.boxes()[0].text.find("[Item #Q / Parent #Q1]"), std::string::npos);
    EXPECT_EQ(nodes(), (std::vector<std::string> { "P:  (1) *", "  Q: " }));

    driver.clear_boxes();
    driver.answer(forms::vbOK);
    driver.answer(forms::vbOK);
    w().Command4.fire_click();
    ASSERT_EQ(driver.boxes().size(), 2u);
    EXPECT_NE(driver.boxes()[1].text.find("[Item #P / Parent #P2]"), std::string::npos);
    EXPECT_EQ(nodes(), (std::vector<std::string> { "P:  (1) *", "  Q: ", "Q:  (1) *", "  P: " }));
}

TEST_F(HierarchyTest, AFailingChildQueryIsARetrievalErrorNotACycle)
{
    family();
    LoadHierarchyItems();
    vb::retry_state().gRetryLimit = 2;
    {
        auto db = dao::OpenDatabase(equipment_db());
        db.TableDefs()("Equip").Fields("ParentItem").SetName("ParentGone");
        db.Close();
    }
    choose("A: TOP");
    ASSERT_EQ(driver.boxes().size(), 1u);
    EXPECT_EQ(driver.boxes()[0].title, "KD149: Retrieval Error");
    EXPECT_EQ(log_lines(), std::vector<std::string> { "ERROR: KD149 : Retrieval Error" });
    EXPECT_FALSE(w().TV1.visible());

    w().Command4.fire_click();
    EXPECT_EQ(driver.boxes().back().title, "KD335 : Retrieval Error");
    EXPECT_EQ(log_lines().back(), "ERROR: KD335 : Retrieval Error");

    break_data_folder();
    LoadHierarchyItems();
    EXPECT_EQ(driver.boxes().back().title, "KD162: Retrieval Error");
    EXPECT_EQ(driver.boxes().back().text,
        "Could not retrieve data from database.\r\n(" + vb::retry_state().gLastError + ")");
    EXPECT_EQ(log_lines().back(), "ERROR: KD162: Retrieval Error");
}

TEST_F(HierarchyTest, StoredExpandStateOpensLaterTrees)
{
    family();
    LoadHierarchyItems();
    w().Command1.fire_click();
    EXPECT_EQ(stored_expansion(), "") << "no item chosen: nothing happens";

    struct Case {
        const char* stored;
        bool expanded;
    };
    for (const Case& c : { Case { "", false }, Case { "2", true }, Case { "abc", false }, Case { "0", false } }) {
        SCOPED_TRACE(c.stored);
        set_stored_expansion(c.stored);
        choose("D:");
        choose("A: TOP");
        EXPECT_EQ(w().TV1.node(1).expanded(), c.expanded);
        EXPECT_EQ(w().TV1.node(3).expanded(), c.expanded);
    }
    w().Command1.fire_click();
    EXPECT_EQ(stored_expansion(), "1");
    EXPECT_TRUE(w().TV1.node(1).expanded());
    EXPECT_FALSE(w().Picture4.visible());
    w().Command2.fire_click();
    EXPECT_EQ(stored_expansion(), "0");
    EXPECT_FALSE(w().TV1.node(1).expanded());
}

// The tree is scrolled to its selected node, to its first root when none is
// selected (a new tree), and after collapse all to the root the selected
// node stood under, which takes the selection; the view follows
// node_to_show.
TEST_F(HierarchyTest, TheTreeShowsItsSelectedNodeOrItsFirstRoot)
{
    family();
    LoadHierarchyItems();
    choose("B: MIDDLE");
    w().Command4.fire_click();
    forms::TreeView& tree = w().TV1;
    EXPECT_EQ(tree.node_to_show(), tree.roots().front()) << "a new tree shows its first root";

    w().Command1.fire_click();
    EXPECT_EQ(tree.node_to_show(), tree.roots().front()) << "nothing selected";
    forms::Node& deepest = tree.node("1:D"); // A, B, D
    tree.set_selected_item(&deepest);
    w().Command1.fire_click();
    EXPECT_EQ(tree.node_to_show(), &deepest);

    w().Command2.fire_click();
    EXPECT_EQ(tree.node_to_show(), &tree.node("1:A")) << "the root it stands under";
    EXPECT_FALSE(tree.node("1:A").expanded()) << "its branch stays collapsed";
    EXPECT_EQ(tree.selected_item(), &tree.node("1:A")) << "the selection never hides";

    tree.set_selected_item(&tree.node("4:D"));
    w().Command4.fire_click();
    EXPECT_EQ(tree.selected_item(), nullptr);
    EXPECT_EQ(tree.node_to_show(), tree.roots().front()) << "a new tree shows its first root";
}

// Another copy of the program deleted the item after the tree was built:
// its details, the jump to it and a double click on its node each say so,
// and the tree no longer shows the node (nor what hung under it), its
// parent selected in its place; the rest of the tree stays.
TEST_F(HierarchyTest, DetailsGoAndADoubleClickOnAnItemAnotherCopyDeletedSayItDoesNotExist)
{
    family();
    list_everything();
    f.show();
    f.List1.set_text("A: TOP", forms::FireEvents::Yes);
    LoadHierarchyItems();
    std::vector<std::string> detailed;
    const ItemViewHooks saved = item_view_hooks();
    item_view_hooks().ShowItemDetails = [&](const std::string& id) { detailed.push_back(id); };
    choose("A: TOP");
    w().TV1.set_selected_item(&w().TV1.node("1:B"));
    w().Command3.fire_click();
    EXPECT_EQ(detailed, std::vector<std::string> { "B" }) << "a stored item shows its details";

    struct Case {
        const char* name;
        std::function<void()> act;
    };
    const Case cases[] = {
        { "details", [] { w().Command3.fire_click(); } },
        { "go to", [] { w().cmdGO.fire_click(); } },
        { "double click", [] {
             w().show();
             w().TV1.user_dbl_click_node(w().TV1.node("1:B"));
         } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!w().TV1.find("1:B")) // the case before deleted it: stored again
            item("B", "A", "MIDDLE");
        choose("C:");
        choose("A: TOP");
        ASSERT_EQ(w().TV1.count(), 4);
        w().TV1.set_selected_item(&w().TV1.node("1:B"));
        execute("DELETE FROM Equip WHERE e_ID = 'B'");
        driver.clear_boxes();
        c.act();
        ASSERT_EQ(driver.boxes().size(), 1u);
        EXPECT_EQ(driver.boxes()[0].title, "ID Not Found");
        EXPECT_EQ(driver.boxes()[0].text, "Equipment ID B does not exist.");
        EXPECT_EQ(driver.boxes()[0].icon, forms::vbCritical);
        EXPECT_TRUE(forms::is_loaded<frmHierarchy>());
        EXPECT_TRUE(f.List1.visible());
        EXPECT_EQ(f.List1.text(), "A: TOP");
        EXPECT_EQ(w().TV1.find("1:B"), nullptr);
        EXPECT_EQ(w().TV1.find("1:D"), nullptr);
        EXPECT_EQ(nodes(), (std::vector<std::string> { "A: TOP (1) *", "  C: " }));
        ASSERT_NE(w().TV1.selected_item(), nullptr);
        EXPECT_EQ(w().TV1.selected_item()->key(), "1:A");
        EXPECT_EQ(w().TV1.node_to_show(), &w().TV1.node("1:A"));
    }
    EXPECT_EQ(detailed.size(), 1u) << "no empty details window";
    item_view_hooks() = saved;
}

// D stands three times in the complete hierarchy (under A's B, under B, as
// a root of its own), once in the main window's tree and once in the
// listing, shown there. Another copy deletes it. Wherever the program then
// learns that it is gone, it says so once and lets it go everywhere: the
// listing's entry and count, every node with its parents' counts, the
// combo's entry; the card it showed is gone, its buttons with it.
TEST_F(HierarchyTest, AnItemAnotherCopyDeletedGoesFromEveryPlaceItShowsOnceFound)
{
    family();
    struct Case {
        const char* name;
        bool treeView;
        std::function<void()> act;
        std::vector<std::string> hierarchyAfter;
    };
    const std::vector<std::string> completeWithoutD { "A: TOP (2) *", "  C: ", "  B: MIDDLE", "B: MIDDLE *", "C:  *" };
    const auto main_tree_node_of_d = [this]() -> forms::Node& {
        for (int i = 1; i <= f.TV1.count(); ++i)
            if (f.TV1.node(i).text().starts_with("D:"))
                return f.TV1.node(i);
        throw std::runtime_error("no node of D");
    };
    const Case cases[] = {
        { "a click on its listing entry", false, [this] { f.List1.user_click_row(f.List1.list_index()); }, completeWithoutD },
        { "a click on its node in the main tree", true, [&] { f.TV1.user_click_node(main_tree_node_of_d()); },
            completeWithoutD },
        { "details on its node", false,
            [] {
                w().TV1.set_selected_item(&w().TV1.node("2:D"));
                w().Command3.fire_click();
            },
            completeWithoutD },
        { "go to its node", false,
            [] {
                w().TV1.set_selected_item(&w().TV1.node("1:D"));
                w().cmdGO.fire_click();
            },
            completeWithoutD },
        { "its entry chosen in the combo", false, [this] { choose("D:"); }, {} },
    };
    bool stored = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!std::exchange(stored, true)) // the case before deleted it
            item("D", "B");
        list_everything();
        f.show();
        f.Command53.fire_click();
        if (!c.treeView)
            f.Command54.fire_click();
        f.List1.set_text("D:", forms::FireEvents::Yes);
        if (c.treeView)
            f.TV1.user_click_node(main_tree_node_of_d());
        ASSERT_TRUE(f.Picture9.visible());
        ASSERT_EQ(f.Text1.text(), "D");
        LoadHierarchyItems();
        w().Command4.fire_click();
        ASSERT_EQ(w().TV1.count(), 8);
        execute("DELETE FROM Equip WHERE e_ID = 'D'");
        stored = false;
        driver.clear_boxes();
        c.act();

        ASSERT_EQ(driver.boxes().size(), 1u);
        EXPECT_EQ(driver.boxes()[0].title, "ID Not Found");
        EXPECT_EQ(driver.boxes()[0].text, "Equipment ID D does not exist.");
        EXPECT_EQ(entries(), (std::vector<std::string> { "A: TOP", "B: MIDDLE", "C:" }));
        EXPECT_EQ(f.Label12.caption(), "3");
        std::vector<std::string> mainTree;
        for (int i = 1; i <= f.TV1.count(); ++i)
            mainTree.push_back(f.TV1.node(i).text());
        EXPECT_EQ(mainTree, (std::vector<std::string> { "(NOT ASSIGNED) (3)", "A: TOP", "B: MIDDLE", "C: " }));
        EXPECT_EQ(nodes(), c.hierarchyAfter);
        EXPECT_EQ(entries_of(w().Combo1), (std::vector<std::string> { "A: TOP", "B: MIDDLE", "C:" }));
        EXPECT_FALSE(f.Picture9.visible()) << "no card of the item that is gone";
        for (const forms::CommandButton* button : { &f.Command12, &f.Command14, &f.Command48 })
            EXPECT_FALSE(button->enabled()) << button->name();
        EXPECT_TRUE(f.List1.visible());
        if (forms::is_loaded<frmHierarchy>())
            w().unload();
    }

    // The hierarchy window opened on the main window's item, gone since.
    list_everything();
    f.List1.set_text("C:", forms::FireEvents::Yes);
    execute("DELETE FROM Equip WHERE e_ID = 'C'");
    driver.clear_boxes();
    LoadHierarchyItems();
    ASSERT_EQ(driver.boxes().size(), 1u);
    EXPECT_EQ(driver.boxes()[0].text, "Equipment ID C does not exist.");
    EXPECT_EQ(entries(), (std::vector<std::string> { "A: TOP", "B: MIDDLE" }));
    EXPECT_EQ(entries_of(w().Combo1), (std::vector<std::string> { "A: TOP", "B: MIDDLE" }));
    EXPECT_EQ(w().TV1.count(), 0);
    EXPECT_FALSE(f.Picture9.visible());
}

// The identifier of the nth item of a chain.
std::string chain_id(int n)
{
    char id[16]; // room for any int, which the compiler cannot rule out
    std::snprintf(id, sizeof id, "L%03d", n);
    return std::string(id);
}

// A chain of items, each the parent of the next, listed in the main window
// with its tree shown, and as the complete hierarchy in the hierarchy window.
class HierarchyChainTest : public HierarchyTest {
protected:
    void show_complete_chain(int length)
    {
        {
            auto db = dao::OpenDatabase(equipment_db());
            dao::Transaction tx(db);
            for (int n = 1; n <= length; ++n)
                db.Execute("INSERT INTO Equip (e_ID, e_Cat, ParentItem) VALUES (?, 'GENERAL', ?)",
                    dao::dbFailOnError, { chain_id(n), n == 1 ? std::string() : chain_id(n - 1) });
            tx.commit();
            db.Close();
        }
        list_everything();
        f.show();
        f.Command53.fire_click(); // the main window's tree
        LoadHierarchyItems();
        w().Command4.fire_click();
    }
};

// A complete hierarchy holds an item of a chain under every item above it:
// a chain of 60 makes 1,830 nodes. An item another copy deleted is let go of
// in it, and in the main window's tree and listing, by the nodes and
// entries of that item alone: neither tree is walked node by node. The last
// item of the chain stands under every root; one in the middle takes its
// part of the chain with it under each root above it.
TEST_F(HierarchyChainTest, ALetGoFindsTheItemsNodesWithoutAWalkOfEitherTree)
{
    constexpr int kChain = 60;
    show_complete_chain(kChain);
    ASSERT_EQ(w().TV1.count(), kChain * (kChain + 1) / 2);

    struct Case {
        int item;
        int nodesLeft;
    };
    // The last: one node under each of the 60 roots. Then L030: its node
    // and the 29 below it under each of the 30 roots above it and its own.
    const Case cases[] = { { kChain, kChain * (kChain - 1) / 2 }, { 30, kChain * (kChain - 1) / 2 - 30 * 30 } };
    for (const Case& c : cases) {
        const std::string id = chain_id(c.item);
        SCOPED_TRACE(id);
        execute("DELETE FROM Equip WHERE e_ID = ?", { id });
        const std::uint64_t hierarchyWalked = w().TV1.numbered_lookups();
        const std::uint64_t mainTreeWalked = f.TV1.numbered_lookups();
        driver.clear_boxes();

        services::LookUpOrLetGo(id);

        EXPECT_EQ(w().TV1.numbered_lookups(), hierarchyWalked) << "the hierarchy walked";
        EXPECT_EQ(f.TV1.numbered_lookups(), mainTreeWalked) << "the main tree walked";
        ASSERT_EQ(driver.boxes().size(), 1u);
        EXPECT_EQ(driver.boxes()[0].text, "Equipment ID " + id + " does not exist.");
        EXPECT_EQ(w().TV1.count(), c.nodesLeft);
        EXPECT_TRUE(w().TV1.tagged(id).empty());
        for (int i = 1; i <= w().TV1.count(); ++i)
            ASSERT_FALSE(w().TV1.node(i).text().starts_with(id + ":")) << "a node of it is left";
        EXPECT_TRUE(RowsOfItem(w().Combo1, id).empty());
        EXPECT_TRUE(RowsOfItem(f.List1, id).empty());
        EXPECT_TRUE(f.TV1.tagged(id).empty());
    }
}

// A category's items deleted by this copy at once leave every tree and list
// in one change: each item's nodes with what stands under them, its combo
// entry and its listing entry, found by their tags, and nothing is said.
TEST_F(HierarchyChainTest, ItemsRemovedTogetherLeaveEveryTreeAndListAtOnce)
{
    constexpr int kChain = 60;
    show_complete_chain(kChain);
    const int listed = f.List1.list_count();
    const int combo = w().Combo1.list_count();

    const std::vector<int> going { 30, 45, 60 };
    // Each item roots a branch of the chain down to the last: it keeps the
    // nodes above the first item that goes.
    int nodesLeft = 0;
    for (int root = 1; root <= kChain; ++root)
        for (int n = root; n <= kChain && std::find(going.begin(), going.end(), n) == going.end(); ++n)
            ++nodesLeft;
    std::vector<std::string> ids;
    for (const int n : going)
        ids.push_back(chain_id(n));
    const std::uint64_t hierarchyWalked = w().TV1.numbered_lookups();
    driver.clear_boxes();

    services::AnnounceItemsRemoved(ids);

    EXPECT_EQ(w().TV1.numbered_lookups(), hierarchyWalked) << "the hierarchy walked";
    EXPECT_EQ(w().TV1.count(), nodesLeft);
    for (int i = 1; i <= w().TV1.count(); ++i)
        for (const std::string& id : ids)
            ASSERT_FALSE(w().TV1.node(i).text().starts_with(id + ":")) << "a node of " << id << " is left";
    for (const std::string& id : ids) {
        EXPECT_TRUE(f.TV1.tagged(id).empty()) << id;
        EXPECT_TRUE(RowsOfItem(f.List1, id).empty()) << id;
    }
    EXPECT_EQ(f.List1.list_count(), listed - 3);
    EXPECT_EQ(f.Label12.caption(), std::to_string(listed - 3));
    EXPECT_EQ(w().Combo1.list_count(), combo - 3);
    EXPECT_FALSE(RowsOfItem(f.List1, chain_id(29)).empty()) << "an item that stays is still listed";
    EXPECT_TRUE(driver.boxes().empty());
}

// Go to an entry that the rebuilt listing no longer holds (another copy
// changed its description) ends with the listing shown, not hidden.
TEST_F(HierarchyTest, GoToAnEntryTheListingNoLongerHoldsLeavesTheListingShown)
{
    family();
    list_everything();
    f.show();
    LoadHierarchyItems();
    choose("A: TOP");
    execute("UPDATE Equip SET e_Desc = 'RENAMED' WHERE e_ID = 'A'");
    w().TV1.set_selected_item(&w().TV1.node(1));
    w().cmdGO.fire_click();
    EXPECT_TRUE(f.List1.visible());
    EXPECT_TRUE(forms::is_loaded<frmHierarchy>());
}

TEST_F(HierarchyTest, OutlineIndentsByParentLinksEvenWithAMiddleDotInATextAndCopyConfirms)
{
    family();
    set_column("B", "e_Desc", "MID·DLE");
    LoadHierarchyItems();
    choose("A: TOP");
    w().Command31.fire_click();
    EXPECT_EQ(driver.clipboard_text(), "[+] A: TOP (2)\r\n    - C: \r\n   [+] B: MID·DLE (1)\r\n       - D: \r\n");
    EXPECT_EQ(hierarchy_buffer().gRelationshipText.text(), driver.clipboard_text());
    ASSERT_EQ(driver.boxes().size(), 1u);
    EXPECT_EQ(driver.boxes()[0].title, "Copy Complete");
    EXPECT_EQ(driver.boxes()[0].text, "Hierarchy has been copied to your clipboard.");

    // Print replaces the clipboard too, without a message; the printout
    // takes the window's outline.
    driver.set_clipboard_text("other");
    w().show();
    w().Command20.fire_click();
    EXPECT_EQ(driver.clipboard_text(), hierarchy_buffer().gRelationshipText.text());
    EXPECT_EQ(driver.boxes().size(), 1u);
    EXPECT_EQ(hierarchy_buffer().gHierarchyText, "");
    ASSERT_EQ(printer.printouts.size(), 1u);
    EXPECT_TRUE(printer.printouts[0].windowShown);
    EXPECT_EQ(printer.printouts[0].relationshipText, driver.clipboard_text());
}

// Another copy deleted items after the tree was built. CLIP and PRINT look
// up the items of the tree that changed since: those gone are let go of
// everywhere (the tree, the combo, the listing) and named in one box, and
// the same click then hands on the tree as it now stands, the clipboard
// holding its text. So does the next click, with no box. Where the journal
// of changes cannot tell what changed (another copy that keeps none
// changed the file), every item of the tree is looked up.
TEST_F(HierarchyTest, CopyAndPrintOfATreeWithItemsAnotherCopyDeletedLetThemGoAndHandOnTheTreeAsItNowIs)
{
    struct Case {
        const char* name;
        std::vector<std::string> deleted;
        bool copy; // CLIP, else PRINT
        bool journaled;
        const char* said;
        std::vector<std::string> treeAfter;
        const char* outline;
    };
    const Case cases[] = {
        { "CLIP, a leaf gone", { "D" }, true, true, "Equipment ID D does not exist.",
            { "A: TOP (2) *", "  C: ", "  B: MIDDLE" }, "[+] A: TOP (2)\r\n    - C: \r\n    - B: MIDDLE\r\n" },
        { "PRINT, a leaf gone", { "C" }, false, true, "Equipment ID C does not exist.",
            { "A: TOP (1) *", "  B: MIDDLE (1)", "    D: " }, "[+] A: TOP (1)\r\n   [+] B: MIDDLE (1)\r\n       - D: \r\n" },
        { "CLIP, a branch and a leaf gone", { "D", "B" }, true, true, "Equipment ID B, D does not exist.",
            { "A: TOP (1) *", "  C: " }, "[+] A: TOP (1)\r\n    - C: \r\n" },
        { "PRINT, a branch gone, unjournaled", { "B" }, false, false, "Equipment ID B does not exist.",
            { "A: TOP (1) *", "  C: " }, "[+] A: TOP (1)\r\n    - C: \r\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        family_shown_on_top();
        ASSERT_EQ(w().TV1.count(), 4);
        if (!c.journaled)
            drop_items_journal();
        for (const std::string& id : c.deleted)
            execute("DELETE FROM Equip WHERE e_ID = ?", { id });
        driver.set_clipboard_text("before");
        driver.clear_boxes();
        const std::size_t printed = printer.printouts.size();
        const auto command = [&c]() -> forms::CommandButton& { return c.copy ? w().Command31 : w().Command20; };

        command().fire_click();
        ASSERT_EQ(driver.boxes().size(), c.copy ? 2u : 1u);
        EXPECT_EQ(driver.boxes()[0].title, "ID Not Found");
        EXPECT_EQ(driver.boxes()[0].text, c.said);
        EXPECT_EQ(nodes(), c.treeAfter);
        for (const std::string& id : c.deleted) {
            EXPECT_FALSE(std::ranges::any_of(entries(), [&](const std::string& e) { return e.starts_with(id + ":"); }))
                << id << " in the listing";
            EXPECT_FALSE(std::ranges::any_of(
                entries_of(w().Combo1), [&](const std::string& e) { return e.starts_with(id + ":"); }))
                << id << " in the combo";
        }
        EXPECT_EQ(hierarchy_buffer().gRelationshipText.text(), c.outline);
        EXPECT_EQ(driver.clipboard_text(), c.outline) << "the tree as it now is, on the clipboard";
        if (c.copy) {
            EXPECT_EQ(driver.boxes()[1].title, "Copy Complete");
            EXPECT_EQ(printer.printouts.size(), printed) << "nothing printed";
        } else {
            ASSERT_EQ(printer.printouts.size(), printed + 1);
            EXPECT_EQ(printer.printouts.back().relationshipText, c.outline);
        }

        // The next click hands on the same tree, with no word of the items
        // let go of.
        driver.clear_boxes();
        driver.set_clipboard_text("between");
        command().fire_click();
        EXPECT_EQ(driver.clipboard_text(), c.outline);
        if (c.copy) {
            ASSERT_EQ(driver.boxes().size(), 1u);
            EXPECT_EQ(driver.boxes()[0].title, "Copy Complete");
        } else {
            EXPECT_TRUE(driver.boxes().empty());
            ASSERT_EQ(printer.printouts.size(), printed + 2);
            EXPECT_EQ(printer.printouts.back().relationshipText, c.outline);
        }
        w().unload();
    }
}

// Looking the tree's items up costs what changed since the build, not the
// tree: nothing is read when nothing changed, and only the changed items
// are read. Items another copy changed in what the tree does not show (a
// model), deleted outside the tree, or deleted and stored again as they
// were, are no reason for a word nor for a new build: the tree is handed on
// as it is shown.
TEST_F(HierarchyTest, CopyLooksUpOnlyTheTreesItemsAnotherCopyChanged)
{
    family();
    item("E", "");
    list_everything();
    LoadHierarchyItems();
    choose("A: TOP");
    ASSERT_EQ(w().TV1.count(), 4);
    const std::string outline = "[+] A: TOP (2)\r\n    - C: \r\n   [+] B: MIDDLE (1)\r\n       - D: \r\n";
    test_support::CountedStatements reads;
    driver.clear_boxes();
    w().Command31.fire_click();
    EXPECT_EQ(reads.reading("Equip"), 0) << "nothing changed since the build";
    EXPECT_EQ(driver.clipboard_text(), outline);

    execute("UPDATE Equip SET e_Model = 'M-1' WHERE e_ID = 'C'");
    execute("DELETE FROM Equip WHERE e_ID = 'E'");
    execute("DELETE FROM Equip WHERE e_ID = 'D'");
    execute("INSERT INTO Equip (e_ID, e_Cat, ParentItem) VALUES ('D', 'GENERAL', 'B')");
    reads.clear();
    driver.clear_boxes();
    driver.set_clipboard_text("before");
    w().Command31.fire_click();
    EXPECT_EQ(reads.reading("Equip", true), 0) << "no whole read of the items";
    EXPECT_EQ(reads.reading("Equip"), 2) << "C and D, the changed items the tree shows, looked up in one statement, "
                                            "and the rows of C, D and E read in one";
    ASSERT_EQ(driver.boxes().size(), 1u);
    EXPECT_EQ(driver.boxes()[0].title, "Copy Complete");
    EXPECT_EQ(driver.clipboard_text(), outline);

    reads.clear();
    w().Command20.fire_click();
    EXPECT_EQ(reads.reading("Equip"), 0) << "taken in by the copy before";
    ASSERT_EQ(printer.printouts.size(), 1u);
    EXPECT_EQ(printer.printouts[0].relationshipText, outline);
}

// Another copy renamed an item of the tree (its children's parent field
// with it, as a rename does), added a child under an item the tree shows,
// and changed a description, after the tree was built. CLIP and PRINT hand
// on the tree as it now stands, as a build now would make it, without a
// word of any item gone; the renamed item's node stays open and chosen,
// and the combo lists it under its new identifier. So does the complete
// hierarchy, where the added item is also a root of its own.
TEST_F(HierarchyTest, CopyAndPrintTakeInWhatAnotherCopyRenamedAddedAndChanged)
{
    struct Case {
        const char* name;
        bool copy; // CLIP, else PRINT
        bool complete;
        const char* outline;
    };
    const Case cases[] = {
        { "CLIP", true, false,
            "[+] A: TOP (3)\r\n    - C: SIDE\r\n   [+] B2: MIDDLE (1)\r\n       - D: \r\n    - E: ADDED\r\n" },
        { "PRINT", false, false,
            "[+] A: TOP (3)\r\n    - C: SIDE\r\n   [+] B2: MIDDLE (1)\r\n       - D: \r\n    - E: ADDED\r\n" },
        { "CLIP of the complete hierarchy", true, true,
            "[+] A: TOP (3)\r\n    - C: SIDE\r\n   [+] B2: MIDDLE (1)\r\n       - D: \r\n    - E: ADDED\r\n"
            "[+] B2: MIDDLE (1)\r\n    - D: \r\n - C: SIDE\r\n - D: \r\n - E: ADDED\r\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        family_shown_on_top();
        if (c.complete)
            w().Command4.fire_click();
        forms::Node& middle = w().TV1.node("1:B");
        middle.set_expanded(true);
        w().TV1.set_selected_item(&middle);

        execute("UPDATE Equip SET e_ID = 'B2' WHERE e_ID = 'B'");
        execute("UPDATE Equip SET ParentItem = 'B2' WHERE ParentItem = 'B'");
        execute("INSERT INTO Equip (e_ID, e_Desc, e_Cat, ParentItem) VALUES ('E', 'ADDED', 'GENERAL', 'A')");
        execute("UPDATE Equip SET e_Desc = 'SIDE' WHERE e_ID = 'C'");
        driver.set_clipboard_text("before");
        driver.clear_boxes();
        const std::size_t printed = printer.printouts.size();
        (c.copy ? w().Command31 : w().Command20).fire_click();

        if (c.copy) {
            ASSERT_EQ(driver.boxes().size(), 1u);
            EXPECT_EQ(driver.boxes()[0].title, "Copy Complete");
        } else {
            EXPECT_TRUE(driver.boxes().empty());
            ASSERT_EQ(printer.printouts.size(), printed + 1);
            EXPECT_EQ(printer.printouts.back().relationshipText, c.outline);
        }
        EXPECT_EQ(driver.clipboard_text(), c.outline);
        ASSERT_NE(w().TV1.selected_item(), nullptr);
        EXPECT_EQ(w().TV1.selected_item()->tag(), "B2");
        EXPECT_TRUE(w().TV1.selected_item()->expanded());
        const std::vector<std::string> combo = entries_of(w().Combo1);
        EXPECT_TRUE(std::ranges::find(combo, "B2: MIDDLE") != combo.end());
        EXPECT_FALSE(std::ranges::any_of(combo, [](const std::string& e) { return e.starts_with("B:"); }));
        w().unload();
    }
}

// This copy renames an item the tree shows: its node and its combo entry
// take the stored identifier at once, so that CLIP names no item as gone
// and copies the tree under the new name, and the combo's chosen entry
// follows too.
TEST_F(HierarchyTest, ARenameByThisCopyIsFollowedByTheTreeAndTheComboAndCopiedWithoutAWord)
{
    family();
    list_everything();
    LoadHierarchyItems();
    choose("B: MIDDLE");
    ASSERT_EQ(w().TV1.count(), 2);
    execute("UPDATE Equip SET e_ID = 'B2' WHERE e_ID = 'B'");
    execute("UPDATE Equip SET ParentItem = 'B2' WHERE ParentItem = 'B'");
    services::AnnounceItemRenamed("B", "B2");

    EXPECT_EQ(nodes(), (std::vector<std::string> { "B2: MIDDLE (1) *", "  D: " }));
    const std::vector<std::string> combo = entries_of(w().Combo1);
    EXPECT_TRUE(std::ranges::find(combo, "B2: MIDDLE") != combo.end());
    EXPECT_FALSE(std::ranges::any_of(combo, [](const std::string& e) { return e.starts_with("B:"); }));
    EXPECT_EQ(w().Combo1.text(), "B2: MIDDLE");
    driver.clear_boxes();
    w().Command31.fire_click();
    ASSERT_EQ(driver.boxes().size(), 1u);
    EXPECT_EQ(driver.boxes()[0].title, "Copy Complete");
    EXPECT_EQ(driver.clipboard_text(), "[+] B2: MIDDLE (1)\r\n    - D: \r\n");
}

// A lookup that fails says so (KD122) and hands nothing on: what the tree
// shows may name items another copy deleted. With the file back, the next
// click copies and prints.
TEST_F(HierarchyTest, CopyAndPrintWhoseLookupFailsHandOnNothingAndTheNextClickWorks)
{
    family();
    LoadHierarchyItems();
    choose("A: TOP");
    const std::string folder = services::state().data.gDataPath;
    for (forms::CommandButton* command : { &w().Command31, &w().Command20 }) {
        SCOPED_TRACE(command->name());
        execute("UPDATE Equip SET e_Model = 'X' WHERE e_ID = 'D'"); // changed: to be looked up
        break_data_folder();
        driver.set_clipboard_text("before");
        driver.clear_boxes();
        command->fire_click();
        ASSERT_EQ(driver.boxes().size(), 1u);
        EXPECT_EQ(driver.boxes()[0].title, "KD122 : Retrieval Error");
        EXPECT_EQ(driver.clipboard_text(), "before");
        EXPECT_TRUE(printer.printouts.empty());
        EXPECT_EQ(w().TV1.count(), 4);
        EXPECT_FALSE(w().Label3.visible()) << "no busy word left behind";

        services::state().data.gDataPath = folder;
        driver.clear_boxes();
        command->fire_click();
        EXPECT_EQ(driver.clipboard_text(), "[+] A: TOP (2)\r\n    - C: \r\n   [+] B: MIDDLE (1)\r\n       - D: \r\n");
        if (command == &w().Command20) {
            EXPECT_EQ(printer.printouts.size(), 1u);
            EXPECT_TRUE(driver.boxes().empty());
        } else {
            ASSERT_EQ(driver.boxes().size(), 1u);
            EXPECT_EQ(driver.boxes()[0].title, "Copy Complete");
        }
    }
}

// A tree of thousands of items is looked up in one pass where the journal
// cannot tell what changed: the one item another copy deleted among them
// is found all the same, and the tree without it is copied.
TEST_F(HierarchyTest, CopyOfAWideTreeFindsTheOneItemAnotherCopyDeleted)
{
    wide_root();
    list_everything();
    LoadHierarchyItems();
    choose("ROOT:");
    ASSERT_EQ(w().TV1.count(), kChildren + 1);
    drop_items_journal();
    execute("DELETE FROM Equip WHERE e_ID = 'C1234'");
    driver.set_clipboard_text("before");
    driver.clear_boxes();
    w().Command31.fire_click();
    ASSERT_EQ(driver.boxes().size(), 2u);
    EXPECT_EQ(driver.boxes()[0].text, "Equipment ID C1234 does not exist.");
    EXPECT_EQ(driver.boxes()[1].title, "Copy Complete");
    EXPECT_EQ(w().TV1.count(), kChildren);
    EXPECT_TRUE(w().TV1.tagged("C1234").empty());
    EXPECT_EQ(driver.clipboard_text().find(" C1234: "), std::string::npos);
    EXPECT_NE(driver.clipboard_text().find(" C1235: "), std::string::npos);
}

TEST_F(HierarchyTest, CommandsWaitForAChosenItem)
{
    family();
    LoadHierarchyItems();
    w().Command4.fire_click();
    w().TV1.set_selected_item(&w().TV1.node(1));
    driver.set_clipboard_text("kept");
    for (forms::CommandButton* button : { &w().Command31, &w().Command20, &w().cmdGO, &w().Command1 })
        button->fire_click();
    EXPECT_EQ(driver.clipboard_text(), "kept");
    EXPECT_TRUE(forms::is_loaded<frmHierarchy>());
    EXPECT_TRUE(driver.boxes().empty());
    EXPECT_TRUE(printer.printouts.empty());
}

TEST_F(HierarchyTest, GoToResetsTheFiltersListsAndSelectsTheItemAndCloses)
{
    family();
    set_column("D", "e_Cat", "PUMPS");
    set_filter(f.Combo1, kAllCategories, { "GENERAL", "PUMPS" }, "GENERAL");
    set_filter(f.Combo20, kAllCompanies, {}, kAllCompanies);
    set_filter(f.Combo21, kAllBuildings, {}, kAllBuildings);
    set_filter(f.Combo22, kAllOperatingStates, {}, kAllOperatingStates);
    RefreshListing();
    f.show();
    f.Command53.fire_click();
    ASSERT_TRUE(f.Picture39.visible());
    LoadHierarchyItems();
    choose("A: TOP");
    // With no node selected the main window only leaves its tree view.
    w().cmdGO.fire_click();
    EXPECT_FALSE(f.Picture39.visible());
    EXPECT_TRUE(f.Command53.enabled());
    EXPECT_TRUE(forms::is_loaded<frmHierarchy>());

    w().TV1.set_selected_item(&w().TV1.node(4)); // D, not listed under GENERAL
    w().cmdGO.fire_click();
    EXPECT_EQ(f.Combo1.text(), kAllCategories);
    EXPECT_EQ(f.List1.text(), "D:");
    EXPECT_EQ(f.Text1.text(), "D");
    EXPECT_TRUE(f.List1.visible());
    EXPECT_FALSE(forms::is_loaded<frmHierarchy>());
}

TEST_F(HierarchyTest, DoubleClickRebuildsOnTheNodesItemAndEscCloses)
{
    family();
    LoadHierarchyItems();
    choose("A: TOP");
    w().show();
    w().TV1.node(1).set_expanded(true);
    w().TV1.user_dbl_click_node(w().TV1.node(3)); // B: MIDDLE (1)
    EXPECT_EQ(w().Combo1.text(), "B: MIDDLE");
    EXPECT_EQ(nodes(), (std::vector<std::string> { "B: MIDDLE (1) *", "  D: " }));

    w().press_key(27);
    EXPECT_FALSE(forms::is_loaded<frmHierarchy>());
}

TEST_F(HierarchyTest, LoadAndResizePlaceTheControls)
{
    for (int twips : { 15, 12 }) {
        SCOPED_TRACE(twips);
        forms::screen().override_twips_per_pixel(twips);
        frmHierarchy& window = w();
        EXPECT_EQ(window.Combo1.drop_down_height_px(), 340);
        window.move(0, 0, 10000, 9000);
        EXPECT_EQ(window.TV1.width(), 9650);
        EXPECT_EQ(window.TV1.height(), 6160);
        EXPECT_EQ(window.Command25.top(), 7950);
        EXPECT_EQ(window.Command25.left(), 9200);
        EXPECT_EQ(window.Command4.left(), 8540);
        EXPECT_EQ(window.cmdGO.top(), 7950);
        EXPECT_EQ(window.cmdGO.left(), 1440);
        EXPECT_EQ(window.Picture2.left(), twips == 12 ? 6100 : 5200);
        EXPECT_EQ(window.Picture2.top(), twips == 12 ? 370 : 310);
        window.unload();
        forms::screen().clear_override();
    }
}

}
}
