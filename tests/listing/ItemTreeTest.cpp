/*
 * Builds the grouped item tree from rows in a temporary database and compares the resulting nodes,
 * counts and window state with expected values. The first group of tests calls LoadItemTree
 * directly after choosing filters and a group type with events off. The second drives the same
 * tree through the main window's buttons and combo boxes, so that the handlers decide when it is
 * built, expanded or refused. Both share the window f and the state from tree_view_state(), whose
 * mTreeExpanded flag carries the user's last expand or collapse choice from one build to the next.
 * Listing and filters must be set up before a build.
 */
#include "listing/ItemTree.h"
#include "listing/TreeViews.h"

#include "TreeFixture.h"

#include "platform/vb/GuardedBlock.h"

#include <string>
#include <vector>

namespace listing {
namespace {

using keldor::testing::Item;
using testing::TreeFixture;

class ItemTreeTest : public TreeFixture {
};

// Every group type groups by its own column: a Null, blank or
// "(NOT ASSIGNED)" value joins the unassigned group, a padded value the
// group of its trimmed text; groups stand in the order first met.
TEST_F(ItemTreeTest, EachGroupTypeGroupsByItsColumnInTheOrderFirstMet)
{
    // The order of these rows matters: I-1 falls in the unassigned group and I-2 in ZETA, which
    // fixes the group order expected below.
    add_item({ .id = "I-1", .desc = "ONE" });
    add_item({ .id = "I-2", .desc = "TWO" });
    add_item({ .id = "I-3" });
    add_item({ .id = "I-4", .desc = "FOUR" });
    add_item({ .id = "I-5", .desc = "FIVE" });
    // Values written for one group type stay in their column during the later rounds, so the
    // filters must stand on their leading entries to keep all five items listed.
    leading_filters();
    for (const TreeGroupType& type : TreeGroupTypes()) {
        SCOPED_TRACE(type.text);
        set_column("I-1", type.column, vb::Variant::null());
        set_column("I-2", type.column, "  ZETA  ");
        set_column("I-3", type.column, "(NOT ASSIGNED)");
        set_column("I-4", type.column, "ZETA");
        set_column("I-5", type.column, "   ");
        // With events off, the explicit LoadItemTree call below is what builds the tree for this
        // type.
        f.cboSortType.set_text(type.text, forms::FireEvents::No);
        LoadItemTree();
        const std::string image = type.imageKey;
        // I-1 (Null), I-3 (the literal text) and I-5 (blanks) make up the unassigned 3; I-2
        // trimmed and I-4 make up ZETA's 2. Indentation marks an item under its group, and the
        // part after the bar is the image key.
        EXPECT_EQ(nodes(), (std::vector<std::string> { "(NOT ASSIGNED) (3)|" + image, "  I-1: ONE|CHILD",
                               "  I-3: |CHILD", "  I-5: FIVE|CHILD", "ZETA (2)|" + image, "  I-2: TWO|CHILD",
                               "  I-4: FOUR|CHILD" }));
        // A group's key is its text with an x in front, while an item's key ends in its ID in
        // brackets. I-3 has no description, hence the two spaces in its key.
        EXPECT_NE(f.TV1.find("xZETA"), nullptr);
        EXPECT_NE(f.TV1.find("I-3:  (I-3)"), nullptr);
        // The count covers items but not groups: the tree holds seven nodes here, two of them
        // groups.
        EXPECT_EQ(tree_view_state().gTreeNodeCount, 5);
        EXPECT_TRUE(f.TV1.visible());
        for (const forms::Node* root : f.TV1.roots())
            EXPECT_FALSE(root->expanded());
    }
}

TEST_F(ItemTreeTest, ParentsGroupTheirChildrenOneLevelDeepAndRetiredItemsFollowTheListing)
{
    add_item({ .id = "A", .desc = "TOP", .category = "PUMPS" });
    add_item({ .id = "B", .category = "PUMPS" });
    add_item({ .id = "C", .category = "PUMPS", .retired = "01/02/2020" });
    // A chain of A over B over C. Each item is filed under a group named after its direct parent,
    // so the chain becomes three separate groups rather than three nested levels.
    set_column("B", "ParentItem", "A");
    set_column("C", "ParentItem", "B");
    set_filter(f.Combo1, kAllCategories, { "PUMPS", "RETIRED" }, kAllCategories);
    set_filter(f.Combo20, kAllCompanies, {}, kAllCompanies);
    set_filter(f.Combo21, kAllBuildings, {}, kAllBuildings);
    set_filter(f.Combo22, kAllOperatingStates, {}, kAllOperatingStates);
    f.cboSortType.set_text("BY PARENT ITEM", forms::FireEvents::No);
    LoadItemTree();
    EXPECT_EQ(nodes(), (std::vector<std::string> { "(NOT ASSIGNED) (1)|PARENT", "  A: TOP|CHILD", "A (1)|PARENT",
                           "  B: |CHILD", "B (1)|PARENT", "  C: |CHILD" }))
        << "the item A is an item node; its group stands apart";

    f.Combo1.set_text("PUMPS", forms::FireEvents::No);
    LoadItemTree();
    // A and B remain. C is also in PUMPS, but its retirement date keeps it out once that category
    // is chosen.
    EXPECT_EQ(tree_view_state().gTreeNodeCount, 2) << "a retired item leaves the tree of another category";
}

TEST_F(ItemTreeTest, CompanyWithAnApostropheGetsItsTree)
{
    add_item({ .id = "P-1", .company = "O'NEIL & CO", .building = "B1" });
    add_item({ .id = "P-2", .company = "ACME", .building = "B1" });
    leading_filters();
    // The apostrophe would end a quoted SQL literal early, so this choice shows that the value
    // reaches the query intact. P-2 shares building B1 and would raise the group's count to 2 if
    // the company filter did not apply.
    set_filter(f.Combo20, kAllCompanies, { "ACME", "O'NEIL & CO" }, "O'NEIL & CO");
    LoadItemTree();
    EXPECT_EQ(nodes(), (std::vector<std::string> { "B1 (1)|BUILDING", "  P-1: |CHILD" }));
    EXPECT_TRUE(driver.boxes().empty());
}

TEST_F(ItemTreeTest, FailedBuildReportsOnceLeavesTheTreeHiddenAndSpendsNoAttemptOfItsCaller)
{
    add_item({ .id = "P-1" });
    list_everything();
    // Shown beforehand, so that the hidden tree checked below is the result of the failed build
    // and not a leftover state.
    f.TV1.set_visible(true);
    vb::retry_state().gRetryLimit = 3;
    break_data_folder();

    int outerAttempts = 0;
    // The build runs inside a caller's retry loop with attempts to spare. A failure that escaped
    // LoadItemTree, or was counted against this loop, would run the body again and raise
    // outerAttempts above 1.
    vb::RetryLoop({ "KD999", "Outer", "Outer failed." }, [&](vb::Attempt&) {
        ++outerAttempts;
        LoadItemTree();
    });
    EXPECT_EQ(outerAttempts, 1);
    EXPECT_FALSE(f.TV1.visible());
    // One log line and one box, although the limit allows several attempts: the failure is
    // reported for the build as a whole.
    EXPECT_EQ(log_lines(), std::vector<std::string> { "ERROR: KD173 : Retrieval Error" });
    ASSERT_EQ(driver.boxes().size(), 1u);
    EXPECT_EQ(driver.boxes()[0].title, "KD173 : Retrieval Error");
    EXPECT_EQ(driver.boxes()[0].text, "Could not retrieve data from database.\r\n(" + vb::retry_state().gLastError + ")");
}

class TreeViewTest : public TreeFixture {
protected:
    // Seven items in three buildings, listed and loaded.
    void seven_items()
    {
        for (const char* id : { "A-1", "A-2", "A-3" })
            add_item({ .id = id, .building = "NORTH" });
        for (const char* id : { "B-1", "B-2" })
            add_item({ .id = id, .building = "SOUTH" });
        for (const char* id : { "C-1", "C-2" })
            add_item({ .id = id, .building = "WEST" });
        list_everything();
        f.show();
    }
    // Looks only at nodes that have children, since an item without any has nothing to expand.
    // Node numbers start at 1. A tree without such nodes satisfies both true and false, so callers
    // need a filled tree for the answer to mean anything.
    bool every_node_expanded(bool expanded) const
    {
        for (int i = 1; i <= f.TV1.count(); ++i)
            if (f.TV1.node(i).children() > 0 && f.TV1.node(i).expanded() != expanded)
                return false;
        return true;
    }
    // True only when all three are enabled; a false result shows that at least one is disabled,
    // not which.
    bool item_buttons_enabled() const
    {
        return f.Command12.enabled() && f.Command14.enabled() && f.Command48.enabled();
    }
};

TEST_F(TreeViewTest, SwitchesExpandAndCollapseFollowOneAnotherAsTheUserSeesThem)
{
    seven_items();
    f.Command53.fire_click();
    EXPECT_TRUE(f.Picture39.visible());
    EXPECT_TRUE(f.TV1.visible());
    EXPECT_FALSE(f.Command53.enabled());
    EXPECT_TRUE(f.Command54.enabled());
    EXPECT_FALSE(f.imgSearch.enabled());
    EXPECT_FALSE(f.Picture9.visible());
    EXPECT_FALSE(item_buttons_enabled());
    // Seven items plus the three building groups.
    EXPECT_EQ(f.TV1.count(), 10);
    EXPECT_TRUE(every_node_expanded(false));
    EXPECT_EQ(f.TV1.selected_item(), nullptr);
    EXPECT_EQ(f.mouse_pointer(), forms::vbDefault);

    // Expand all does two things checked here: it opens the present nodes and sets the flag that
    // later rebuilds follow. It also selects the first node, where none was selected before.
    f.Command55.fire_click();
    EXPECT_TRUE(tree_view_state().mTreeExpanded);
    EXPECT_TRUE(every_node_expanded(true));
    EXPECT_EQ(f.TV1.selected_item(), &f.TV1.node(1));
    EXPECT_TRUE(f.TV1.visible());

    // Back to the list: the loaded item shows again; the tree stays built.
    f.Command54.fire_click();
    EXPECT_FALSE(f.Picture39.visible());
    EXPECT_TRUE(f.Picture9.visible());
    EXPECT_TRUE(f.VScroll1.visible());
    EXPECT_TRUE(item_buttons_enabled());
    EXPECT_TRUE(f.imgSearch.enabled());
    EXPECT_TRUE(f.TV1.visible());

    // A filter change in the list view rebuilds the hidden tree, expands
    // it, and leaves the loaded item shown with its commands.
    f.Combo22.set_list_index(0, forms::FireEvents::Yes);
    EXPECT_TRUE(every_node_expanded(true));
    EXPECT_TRUE(f.Picture9.visible());
    EXPECT_TRUE(item_buttons_enabled());
    EXPECT_EQ(f.Text1.text(), "A-1");

    // A new tree view is collapsed whatever the flag; a group type expands it.
    f.Command53.fire_click();
    EXPECT_TRUE(every_node_expanded(false));
    // The flag is still true from the earlier expand all, even though the view has just opened
    // collapsed, so this rebuild expands again. All seven items share one category and form a
    // single group.
    f.cboSortType.set_text("BY CATEGORY (CLASS)", forms::FireEvents::Yes);
    EXPECT_EQ(f.TV1.node(1).text(), "GENERAL (7)");
    EXPECT_TRUE(every_node_expanded(true));

    // Collapse all clears the flag as well as closing the nodes, and the window stays in the tree
    // view.
    f.Command56.fire_click();
    EXPECT_FALSE(tree_view_state().mTreeExpanded);
    EXPECT_TRUE(every_node_expanded(false));
    EXPECT_FALSE(f.Picture9.visible());
}

// A tree rebuilt for another group type is scrolled to its first row, not
// left at the offset the tree before it was scrolled to: collapsed, and
// expanded by the user's last choice.
TEST_F(TreeViewTest, ATreeRebuiltForAnotherGroupTypeShowsItsFirstRow)
{
    seven_items();
    f.Command53.fire_click();
    for (const bool expanded : { false, true }) {
        SCOPED_TRACE(expanded ? "expanded" : "collapsed");
        (expanded ? f.Command55 : f.Command56).fire_click();
        // The category type comes first because the tree starts grouped by building; each choice
        // is then a real change, in the second round too.
        for (const char* type : { "BY CATEGORY (CLASS)", "BY BUILDING" }) {
            SCOPED_TRACE(type);
            // Fetched anew on each pass and used only before the type changes, because the rebuild
            // replaces the nodes.
            forms::Node& last = f.TV1.node(f.TV1.count());
            last.ensure_visible(); // the old tree scrolled to its end
            f.cboSortType.set_text(type, forms::FireEvents::Yes);
            // Guards the two checks after it: front() needs a root, and every_node_expanded would
            // answer true for an empty tree.
            ASSERT_GT(f.TV1.count(), 0);
            EXPECT_EQ(f.TV1.node_to_show(), f.TV1.roots().front());
            EXPECT_EQ(every_node_expanded(true), expanded);
        }
    }
}

// The count is read from the caption of Label12, so the cases can set it without changing the
// seven listed items.
TEST_F(TreeViewTest, TheLimitRefusesTheTreeViewFromTheCountUp)
{
    seven_items();
    struct Case {
        std::int32_t limit;
        std::string count;
        bool opens;
    };
    // A count of 7 opens under a limit of 8 but is refused at a limit of 7, so equality already
    // refuses. A limit of 0 refuses even a count of 0 and does not mean unlimited. A caption that
    // is not a number does not block the view.
    for (const Case& c : { Case { 8, "7", true }, Case { 7, "7", false }, Case { 0, "0", false },
             Case { 5000, "abc", true } }) {
        SCOPED_TRACE(std::to_string(c.limit) + " / " + c.count);
        // Returns to the list first, since a tree left open by the previous case would make the
        // visibility check below meaningless.
        f.Command54.fire_click();
        driver.clear_boxes();
        services::state().keys.gMaxTreeCount = c.limit;
        f.Label12.set_caption(c.count);
        f.Command53.fire_click();
        EXPECT_EQ(f.Picture39.visible(), c.opens);
        EXPECT_EQ(f.Command53.enabled(), !c.opens);
        if (c.opens)
            continue;
        ASSERT_EQ(driver.boxes().size(), 1u);
        EXPECT_EQ(driver.boxes()[0].title, "Limit Exceeded");
        EXPECT_EQ(driver.boxes()[0].icon, forms::vbInformation);
        EXPECT_EQ(driver.boxes()[0].text,
            "Due to the number of entries you have in your listing, compiling a hierarchy view would take an "
            "excessive amount of time.\r\n\r\nPlease limit your listing quantity by using any of the key filters "
            "to reduce your listing count.");
        // A refusal puts the focus on the list, where the user can go on narrowing the listing.
        EXPECT_EQ(f.active_control(), &f.List1);
    }
}

TEST_F(TreeViewTest, WhileAnItemIsEditedTheSwitchesDoNothing)
{
    seven_items();
    // A disabled Combo20 is what the switches take as the sign of editing. The test covers both
    // directions: the tree view does not open from the list, and once open it is not left.
    f.Combo20.set_enabled(false);
    f.Command53.fire_click();
    EXPECT_FALSE(f.Picture39.visible());
    f.Combo20.set_enabled(true);
    f.Command53.fire_click();
    f.Combo20.set_enabled(false);
    f.Command54.fire_click();
    EXPECT_TRUE(f.Picture39.visible());
}

TEST_F(TreeViewTest, EmptyListingOpensAnEmptyTreeAndExpandAllOnlyRecordsTheChoice)
{
    leading_filters();
    RefreshListing();
    f.show();
    f.Command53.fire_click();
    EXPECT_TRUE(f.Picture39.visible());
    EXPECT_EQ(f.TV1.count(), 0);
    // There is no first node to select, so the selection stays empty, yet the flag is set and
    // applies to later rebuilds.
    f.Command55.fire_click();
    EXPECT_TRUE(tree_view_state().mTreeExpanded);
    EXPECT_EQ(f.TV1.selected_item(), nullptr);
}

}
}
