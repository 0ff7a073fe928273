/*
 * Checks what RefreshListing leaves on the main window: the entries and their count, the
 * selection, the detail pane with its buttons, and the error box when the data cannot be read. The
 * tests set the four filter boxes and then call RefreshListing themselves, over items they have
 * stored first. Old values are often planted in a field, colour or scroll position beforehand, so
 * that a check can tell a reset from a field that was never touched. The operating states, section
 * colours and retry limit live in global state outside the window, so they must be set before the
 * call that reads them.
 */
#include "listing/RefreshListing.h"

#include "items/OpStates.h"

#include "ListingFixture.h"

#include <string>
#include <vector>

namespace listing {
namespace {

using keldor::testing::Item;
using testing::ListingFixture;

// Marks a filter left on its leading entry, whatever that box's own text is; pick() swaps it in.
// It must differ from the empty string, which is a case of its own in the table.
constexpr const char* A = "<leading>";

// One row of the filter table. The rows are filled by position, so the order of the fields
// matters: four filter texts, then the entries expected in the order the list shows them.
struct FilterCase {
    std::string category;
    std::string company;
    std::string building;
    std::string status;
    std::vector<std::string> listed;
};

class ListingTest : public ListingFixture {
protected:
    // The items differ in few points so that each filter has something to leave out: P-1 and P-3
    // differ in their description and retired date, and G-1, R-1 and R-2 have no company.
    void seed()
    {
        add_item({ .id = "P-1", .desc = "PUMP ONE", .category = "PUMPS", .company = "ACME", .building = "B1",
            .status = "UP" });
        // The apostrophe would end a quoted SQL text early if the filter value were pasted into
        // the statement.
        add_item({ .id = "P-2", .desc = "PUMP TWO", .category = "PUMPS", .company = "O'NEIL & CO",
            .building = "B2", .status = "DOWN" });
        add_item({ .id = "P-3", .desc = "PUMP OLD", .category = "PUMPS", .company = "ACME", .building = "B1",
            .status = "UP", .retired = "01/02/2020" });
        add_item({ .id = "V-1", .desc = "VALVE", .category = "VALVES", .company = "ACME", .building = "B2",
            .status = "UP" });
        // The trailing blanks of the description are missing from the expected entry "V-2: VALVE
        // SPARE", and the retired field holds blanks only.
        add_item({ .id = "V-2", .desc = "VALVE SPARE  ", .category = "VALVES", .company = "ACME", .building = "B1",
            .status = "DOWN", .retired = "   " });
        add_item({ .id = "R-1", .desc = "SCRAPPED", .category = "RETIRED", .building = "B1", .status = "DOWN",
            .retired = "03/04/2019" });
        // With no description the entry is "R-2:", ending at the colon without a blank.
        add_item({ .id = "R-2", .category = "RETIRED" });
        add_item({ .id = "G-1", .desc = "GASKET", .category = "GENERAL" });
    }

    // Two items, and a detail pane scrolled away with black section buttons.
    void pane_away_from_first_section()
    {
        add_item({ .id = "A-1" });
        add_item({ .id = "B-1" });
        leading_filters();
        // The pane's top is the negative of the scroll bar's value, so the two are displaced
        // together: -3000 and 3000.
        f.Picture9.set_top(-3000);
        f.VScroll1.set_value(3000, forms::FireEvents::No);
        for (auto* button : f.sectionButtons())
            button->set_back_color(forms::kBlack);
    }

    // These two must equal the decimal texts that the tests put into gSectionColor and
    // gSectionActiveColor. Black is neither of them, so a button that was not repainted stands
    // out.
    static constexpr forms::Color kInactive = 14737632;
    static constexpr forms::Color kActive = 55246;

    // Compares the characters, not the pointers. An empty text passes through unchanged and so
    // asks for the empty value, not for everything.
    static std::string pick(const std::string& text, const char* leading) { return text == A ? leading : text; }

    void apply(const FilterCase& c)
    {
        set_filter(f.Combo1, kAllCategories, { "GENERAL", "PUMPS", "RETIRED", "VALVES" },
            pick(c.category, kAllCategories));
        set_filter(f.Combo20, kAllCompanies, { "ACME", "O'NEIL & CO" }, pick(c.company, kAllCompanies));
        set_filter(f.Combo21, kAllBuildings, { "B1", "B2" }, pick(c.building, kAllBuildings));
        set_filter(f.Combo22, kAllOperatingStates, { "DOWN", "UP" }, pick(c.status, kAllOperatingStates));
    }
};

TEST_F(ListingTest, FourFiltersListExactlyTheirItemsWithTheRuleOnRetiredItems)
{
    seed();
    // A retired date counts only once a category other than RETIRED is chosen. ACME in B1 over all
    // categories still lists the dated P-3; adding PUMPS and UP leaves P-1 alone, though P-3
    // matches all four values.
    const std::vector<FilterCase> cases {
        // Everything, retired items too; entries in the list's own order.
        { A, A, A, A,
            { "G-1: GASKET", "P-1: PUMP ONE", "P-2: PUMP TWO", "P-3: PUMP OLD", "R-1: SCRAPPED", "R-2:",
                "V-1: VALVE", "V-2: VALVE SPARE" } },
        { "PUMPS", A, A, A, { "P-1: PUMP ONE", "P-2: PUMP TWO" } },  // the dated P-3 is left out
        { "RETIRED", A, A, A, { "R-1: SCRAPPED", "R-2:" } },       // dated or not
        { "VALVES", A, A, A, { "V-1: VALVE", "V-2: VALVE SPARE" } }, // a blank date is no date
        { A, "ACME", A, A, { "P-1: PUMP ONE", "P-3: PUMP OLD", "V-1: VALVE", "V-2: VALVE SPARE" } },
        { A, A, "B1", A, { "P-1: PUMP ONE", "P-3: PUMP OLD", "R-1: SCRAPPED", "V-2: VALVE SPARE" } },
        { A, A, A, "DOWN", { "P-2: PUMP TWO", "R-1: SCRAPPED", "V-2: VALVE SPARE" } },
        { A, A, "B2", "UP", { "V-1: VALVE" } },
        { A, "ACME", "B1", A, { "P-1: PUMP ONE", "P-3: PUMP OLD", "V-2: VALVE SPARE" } },
        { "PUMPS", "ACME", "B1", "UP", { "P-1: PUMP ONE" } },
        { "VALVES", "ACME", "B1", "DOWN", { "V-2: VALVE SPARE" } },
        { "RETIRED", A, "B1", "DOWN", { "R-1: SCRAPPED" } },
        { "PUMPS", "ACME", A, "DOWN", {} },
        // A company with an apostrophe is a value like any other.
        { A, "O'NEIL & CO", A, A, { "P-2: PUMP TWO" } },
        // A filter with nothing chosen asks for the empty value.
        { A, "", A, A, { "G-1: GASKET", "R-1: SCRAPPED", "R-2:" } },
    };
    for (const auto& c : cases) {
        apply(c);
        RefreshListing();
        // Names the row in a failure message, since all rows run through the same checks.
        const std::string where = c.category + " | " + c.company + " | " + c.building + " | " + c.status;
        EXPECT_EQ(entries(), c.listed) << where;
        EXPECT_EQ(f.Label12.caption(), std::to_string(c.listed.size())) << where;
        // A rebuild selects the first entry, or nothing when there is none: PUMPS, ACME and DOWN
        // together give the count "0" and the index -1.
        EXPECT_EQ(f.List1.list_index(), c.listed.empty() ? -1 : 0) << where;
        EXPECT_TRUE(f.Picture3.visible()) << where;
    }
    // The rebuilds themselves never failed (loading an item may show boxes of its own).
    for (const auto& box : driver.boxes())
        EXPECT_NE(box.title, "KD119 : Retrieval Error");
}

TEST_F(ListingTest, DetailSideFollowsWhetherTheListingIsEmpty)
{
    add_item({ .id = "P-1", .category = "PUMPS" });
    leading_filters();
    // Planted so that the blank captions checked below can only come from the rebuild.
    f.Label29.set_caption("01/02/2024");
    f.Label42.set_caption("SOMEONE");
    set_filter(f.Combo1, kAllCategories, { "GENERAL", "PUMPS" }, "GENERAL");
    RefreshListing();
    EXPECT_EQ(f.Label12.caption(), "0");
    EXPECT_EQ(f.List1.list_index(), -1);
    EXPECT_FALSE(f.Picture9.visible());
    EXPECT_FALSE(f.VScroll1.visible());
    for (auto* button : { &f.Command12, &f.Command14, &f.Command48 })
        EXPECT_FALSE(button->enabled()) << button->name();
    EXPECT_EQ(f.Label29.caption(), "");
    EXPECT_EQ(f.Label42.caption(), "");

    // The same item and window, with only the filter changed: the rebuild must also bring back
    // what the empty listing hid and disabled.
    f.Combo1.set_text("PUMPS", forms::FireEvents::No);
    RefreshListing();
    EXPECT_EQ(f.List1.text(), "P-1:");
    EXPECT_TRUE(f.Picture9.visible());
    EXPECT_TRUE(f.VScroll1.visible());
    for (auto* button : { &f.Command12, &f.Command14, &f.Command48 })
        EXPECT_TRUE(button->enabled()) << button->name();

    // Once a tree has been built, the list view still shows the loaded
    // item; the tree view hides it, and its buttons with it, until an item
    // node is chosen.
    f.Picture9.set_visible(false);
    f.Command12.set_enabled(false);
    // A visible TV1 alone does not mean the tree view is on; that depends on the panel Picture39,
    // which is shown only in the next step.
    f.TV1.set_visible(true);
    RefreshListing();
    EXPECT_TRUE(f.Picture9.visible());
    EXPECT_TRUE(f.Command12.enabled());

    f.Picture39.set_visible(true);
    RefreshListing();
    EXPECT_FALSE(f.Picture9.visible());
    EXPECT_FALSE(f.Command12.enabled());
}

TEST_F(ListingTest, RebuildBlanksTheDetailsAndPutsTheCategoryFieldOnGeneral)
{
    // The item has no description, so Text2 is still empty after the rebuild has selected it.
    add_item({ .id = "P-1" });
    leading_filters();
    f.Combo2.clear();
    f.Combo2.add_item("GENERAL");
    f.Combo2.add_item("PUMPS");
    f.Combo2.set_text("PUMPS", forms::FireEvents::No);
    f.Text2.set_text("OLD DESCRIPTION", forms::FireEvents::No);
    RefreshListing();
    EXPECT_EQ(f.Combo2.text(), "GENERAL");
    EXPECT_EQ(f.Text2.text(), "");
}

// Its former entries may not match the filters now set: the listing is
// emptied, and stays shown so that its focus and keys keep working.
TEST_F(ListingTest, FailedRebuildReportsOnceAndLeavesAnEmptyListingShown)
{
    add_item({ .id = "P-1", .desc = "PUMP" });
    leading_filters();
    // A good rebuild comes first, so that there is an entry for the failed one to remove. The data
    // folder may only be broken after it.
    RefreshListing();
    ASSERT_EQ(entries(), std::vector<std::string> { "P-1: PUMP" });

    // Even with a limit of 3, one log line and one box are expected: repeated tries are not
    // reported one by one.
    vb::retry_state().gRetryLimit = 3;
    break_data_folder();
    RefreshListing();

    EXPECT_EQ(log_lines(), std::vector<std::string> { "ERROR: KD119 : Retrieval Error" });
    ASSERT_EQ(driver.boxes().size(), 1u);
    const auto& box = driver.boxes()[0];
    EXPECT_EQ(box.title, "KD119 : Retrieval Error");
    EXPECT_EQ(box.icon, forms::vbCritical);
    EXPECT_EQ(box.buttons, forms::vbOKOnly);
    EXPECT_TRUE(box.text.starts_with("Could not retrieve data from database.\r\n(")) << box.text;
    EXPECT_TRUE(box.text.ends_with(")"));
    // The part in brackets is the last error kept in the retry state, word for word.
    EXPECT_EQ(box.text, "Could not retrieve data from database.\r\n(" + vb::retry_state().gLastError + ")");
    EXPECT_TRUE(f.Picture3.visible());
    EXPECT_TRUE(entries().empty());
    EXPECT_EQ(f.Label12.caption(), "0");
    EXPECT_TRUE(ListingFailed());
}

// The status emptied by a failed rebuild loses the colour of the item
// shown before: an empty green box would still say "working".
TEST_F(ListingTest, FailedRebuildLeavesTheEmptiedStatusWhite)
{
    add_item({ .id = "P-1", .desc = "PUMP" });
    leading_filters();
    RefreshListing();
    // ColorOpStatus works from this global table, so it is filled before the call and put back at
    // the end of the test.
    items::gOpStates() = { "UP··1", "" };
    f.Combo3.clear();
    f.Combo3.add_item(" "); // the status list's blank entry
    f.Combo3.add_item("UP");
    f.Combo3.set_text("UP", forms::FireEvents::No);
    items::ColorOpStatus(f.Combo3);
    // Without the green to start from, the check for white below would prove nothing.
    ASSERT_EQ(f.Combo3.back_color(), forms::rgb(0, 188, 0));

    vb::retry_state().gRetryLimit = 1;
    break_data_folder();
    RefreshListing();

    // The emptied status rests on the list's blank entry, a single space, not on an empty text.
    EXPECT_EQ(f.Combo3.text(), " ");
    EXPECT_EQ(f.Combo3.back_color(), forms::kWhite);
    EXPECT_EQ(f.Combo3.fore_color(), forms::kBlack);
    EXPECT_FALSE(f.Combo3.font().bold);
    items::gOpStates() = { "" };
}

// A failed rebuild that left nothing listed (a start without the data file)
// shows an empty listing and no item, as a rebuild that found nothing does;
// entries kept from before stay hidden (see above).
TEST_F(ListingTest, FailedRebuildWithNothingListedShowsAnEmptyListingAndNoItem)
{
    leading_filters();
    // The pane, its scroll bar and a caption are set as if an item were shown, so that the failed
    // rebuild has something to hide and blank.
    f.Picture9.set_visible(true);
    f.VScroll1.set_visible(true);
    f.Label29.set_caption("01/02/2024");
    vb::retry_state().gRetryLimit = 1;
    break_data_folder();
    RefreshListing();

    ASSERT_EQ(driver.boxes().size(), 1u);
    EXPECT_EQ(driver.boxes()[0].title, "KD119 : Retrieval Error");
    EXPECT_TRUE(f.Picture3.visible());
    EXPECT_EQ(f.List1.list_count(), 0);
    EXPECT_EQ(f.Label12.caption(), "0");
    EXPECT_FALSE(f.Picture9.visible());
    EXPECT_FALSE(f.VScroll1.visible());
    for (auto* button : { &f.Command12, &f.Command14, &f.Command48 })
        EXPECT_FALSE(button->enabled()) << button->name();
    EXPECT_EQ(f.Label29.caption(), "");
}

TEST_F(ListingTest, SelectionReturnsThePaneToItsFirstSection)
{
    pane_away_from_first_section();
    services::state().gSectionColor = "14737632";
    services::state().gSectionActiveColor = "55246";
    // The rebuild selects A-1, and that selection moves the pane back; the colours must be set by
    // then.
    RefreshListing();
    EXPECT_EQ(f.List1.text(), "A-1:");
    EXPECT_EQ(f.Command6.back_color(), kActive);
    for (auto* button : { &f.Command7, &f.Command8, &f.Command9, &f.Command10, &f.Command27 })
        EXPECT_EQ(button->back_color(), kInactive) << button->name();
    EXPECT_EQ(f.Picture9.top(), 0);
    EXPECT_EQ(f.VScroll1.value(), 0);
}

TEST_F(ListingTest, LockedPaneKeepsItsSectionAndPosition)
{
    pane_away_from_first_section();
    services::state().gSectionColor = "14737632";
    services::state().gSectionActiveColor = "55246";
    RefreshListing();
    // The first rebuild ran unlocked and reset the pane, so it is scrolled away and blackened
    // again before the lock is set.
    f.Picture9.set_top(-3000);
    f.VScroll1.set_value(3000, forms::FireEvents::No);
    f.Command6.set_back_color(forms::kBlack);
    f.Check1.set_value(1, forms::FireEvents::No);

    // Events are on here, so the change runs the same handling as a user's choice. Unlocked, it
    // would scroll to 0 and give Command6 the active colour.
    f.List1.set_text("B-1:", forms::FireEvents::Yes);
    EXPECT_EQ(f.List1.text(), "B-1:");
    EXPECT_EQ(f.Picture9.top(), -3000);
    EXPECT_EQ(f.VScroll1.value(), 3000);
    EXPECT_EQ(f.Command6.back_color(), forms::kBlack);
}

TEST_F(ListingTest, ColoursNotYetSetLeaveTheButtonsButStillScrollToTheTop)
{
    // The test sets neither section colour, so scrolling to the top must not depend on them.
    pane_away_from_first_section();
    RefreshListing();
    for (auto* button : f.sectionButtons())
        EXPECT_EQ(button->back_color(), forms::kBlack) << button->name();
    EXPECT_EQ(f.Picture9.top(), 0);
}

TEST_F(ListingTest, IsInListingIgnoresCaseAndOuterBlanksAndSelectsNothing)
{
    add_item({ .id = "P-1", .desc = "Pump" });
    add_item({ .id = "P-2", .desc = "PUMP" });
    leading_filters();
    RefreshListing();
    // The second entry is selected so that a search which moved the selection, even to the first
    // match, would show at the check for index 1.
    f.List1.set_list_index(1, forms::FireEvents::No);
    EXPECT_TRUE(IsInListing("  p-1: PUMP "));
    EXPECT_TRUE(IsInListing("P-2: pump"));
    // The whole entry has to match, not just the ID, and blanks inside it count: two after the
    // colon are not one.
    EXPECT_FALSE(IsInListing("P-1"));
    EXPECT_FALSE(IsInListing("P-1:  PUMP"));
    EXPECT_EQ(f.List1.list_index(), 1);

    // P-1 is still stored but filtered out: the answer comes from the entries now listed, not from
    // the database.
    set_filter(f.Combo1, kAllCategories, { "PUMPS" }, "PUMPS");
    RefreshListing();
    EXPECT_FALSE(IsInListing("P-1: PUMP"));
}

TEST_F(ListingTest, FocusPassesToTheTreeOnlyWhileItCanBeShown)
{
    add_item({ .id = "P-1" });
    leading_filters();
    f.show();
    RefreshListing();

    f.TV1.set_visible(true);
    f.Picture39.set_visible(true);
    // The focus is first put elsewhere, so that List1 really receives it and can pass it on to the
    // tree.
    f.Combo1.set_focus();
    f.List1.set_focus();
    EXPECT_EQ(f.active_control(), &f.TV1);

    // The list view after a tree was built: the hidden tree refuses the focus.
    f.Picture39.set_visible(false);
    // Takes the focus off the tree again; otherwise the last check could not show that List1 now
    // keeps it.
    f.Combo1.set_focus();
    f.List1.set_focus();
    EXPECT_EQ(f.active_control(), &f.List1);
}

}
}
