/*
 * Tests the filter combo boxes of the listing window: which entries they load, which choice they
 * end on and when a choice rebuilds the listing. A test fills lookups or a contacts database, then
 * calls a loader or fires a control's event, and reads back the combo boxes, the listing, the
 * message boxes and the log. Rebuilds are detected through an item added after the listing was
 * built. Settings, retry limit and edit mode are reached through functions outside the form, so a
 * test sets them before the call that reads them.
 */
#include "listing/FilterLists.h"

#include "listing/ItemTree.h"
#include "listing/ListingServices.h"
#include "listing/RefreshListing.h"

#include "ListingFixture.h"

#include "stand-ins/addins/SiblingFiles.h"

#include <string>
#include <vector>

namespace listing {
namespace {

using testing::ListingFixture;

// Display settings and tree view state are not members of the fixture, so they are put back to
// defaults here to keep one test's values from reaching the next.
class FilterTest : public ListingFixture {
protected:
    FilterTest() { display_settings() = {}; }
    ~FilterTest() override
    {
        display_settings() = {};
        tree_view_state() = {};
    }

    // The listing is built, then an item appears that only a rebuild lists.
    void listing_built_before_new_item()
    {
        // The order matters: were the item added before RefreshListing, it would be listed at once
        // and rebuilt() would be true whatever the filter did.
        leading_filters();
        RefreshListing();
        add_item({ .id = "NEW-1", .category = "GENERAL" });
    }
    bool rebuilt() const { return IsInListing("NEW-1:"); }

    void categories(const std::vector<vb::Variant>& values) { set_lookup("Class", "Class", values); }

    // An empty category leaves Combo2 without entries, which stands for no item being shown. The
    // text is set without events so that only the loader under test reacts to it.
    void shown_category(const std::string& category)
    {
        f.Combo2.clear();
        if (category.empty())
            return;
        f.Combo2.add_item(category);
        f.Combo2.set_text(category, forms::FireEvents::No);
    }

    // Returns the folder to use as gContactsDataPath. Names go in as bound parameters, so a null
    // or an apostrophe reaches the table unchanged. The database is closed before the loader opens
    // it.
    std::string contacts_with(const std::vector<vb::Variant>& companies)
    {
        const std::string folder = (root / "brisvane").string();
        std::filesystem::create_directories(folder);
        standins::create_sibling_files(standins::Sibling::Contacts, folder);
        auto db = dao::OpenDatabase(folder + "/gMatrix.mdb");
        for (const auto& company : companies)
            db.Execute("INSERT INTO Listing (Company_Name) VALUES (?)", dao::dbFailOnError, { company });
        db.Close();
        return folder;
    }
};

TEST_F(FilterTest, CategoryFilterAtStartUpEndsOnAllCategoriesWithTrimmedCategories)
{
    // The padded "  PUMPS " must come out as "PUMPS", while the blank that starts " ALL
    // CATEGORIES" belongs to that entry and stays.
    categories({ "GENERAL", "  PUMPS ", "RETIRED" });
    LoadCategoryFilter();
    EXPECT_EQ(entries_of(f.Combo1),
        (std::vector<std::string> { " ALL CATEGORIES", "GENERAL", "PUMPS", "RETIRED" }));
    EXPECT_EQ(f.Combo1.text(), " ALL CATEGORIES");
    EXPECT_EQ(f.Label12.caption(), "0"); // the hidden window builds no listing
    EXPECT_TRUE(driver.boxes().empty());
}

TEST_F(FilterTest, CategoryFilterKeepsItsChoiceOrFollowsTheShownItem)
{
    categories({ "GENERAL", "PUMPS", "VALVES" });
    add_item({ .id = "V-1", .category = "VALVES" });
    struct Case {
        std::string before;
        std::string shownCategory;
        std::string after;
        bool rebuilds;
    };
    const std::vector<Case> cases {
        { "PUMPS", "PUMPS", "PUMPS", false },
        { " ALL CATEGORIES", "VALVES", " ALL CATEGORIES", false },
        { " ALL CATEGORIES", "", " ALL CATEGORIES", false },
        // A saved item of another category stays in the listing.
        { "PUMPS", "VALVES", " ALL CATEGORIES", true },
    };
    // The first load makes sure the entry to choose exists; the second is the one under test.
    // List1 is emptied between them, so V-1 can be listed only if the second load rebuilt. In the
    // last case PUMPS is chosen while a VALVES item is shown, so the filter goes to all categories
    // and V-1 appears.
    for (const auto& c : cases) {
        LoadCategoryFilter();
        f.Combo1.set_text(c.before, forms::FireEvents::No);
        f.List1.clear();
        shown_category(c.shownCategory);
        LoadCategoryFilter();
        EXPECT_EQ(f.Combo1.text(), c.after) << c.before << " / " << c.shownCategory;
        EXPECT_EQ(IsInListing("V-1:"), c.rebuilds) << c.before << " / " << c.shownCategory;
    }
}

TEST_F(FilterTest, RemovedCategoryCostsOneTryAndEndsOnAllCategories)
{
    categories({ "GENERAL", "PUMPS" });
    LoadCategoryFilter();
    f.Combo1.set_text("PUMPS", forms::FireEvents::No);
    categories({ "GENERAL" });

    // With three tries allowed, failing to find PUMPS again uses up one, and a later one settles
    // on all categories with no message box or log line.
    vb::retry_state().gRetryLimit = 3;
    LoadCategoryFilter();
    EXPECT_EQ(f.Combo1.text(), " ALL CATEGORIES");
    EXPECT_TRUE(driver.boxes().empty());
    EXPECT_TRUE(log_lines().empty());
}

TEST_F(FilterTest, RemovedCategoryWithASingleTryIsReportedAndLeavesNoChoice)
{
    categories({ "GENERAL", "PUMPS" });
    LoadCategoryFilter();
    f.Combo1.set_text("PUMPS", forms::FireEvents::No);
    categories({ "GENERAL" });

    // A limit of one leaves no try for the fallback, so the same missing PUMPS ends with index -1,
    // meaning nothing is chosen, and with one log line and one box.
    vb::retry_state().gRetryLimit = 1;
    LoadCategoryFilter();
    EXPECT_EQ(f.Combo1.list_index(), -1);
    EXPECT_EQ(log_lines(), std::vector<std::string> { "ERROR: KD118 : Retrieval Error" });
    ASSERT_EQ(driver.boxes().size(), 1u);
    EXPECT_EQ(driver.boxes()[0].title, "KD118 : Retrieval Error");
}

TEST_F(FilterTest, CompaniesWithoutTheContactsAddInAreOnlyTheLeadingEntries)
{
    // A path of blanks only counts as no add-in, so no database is tried and no error is shown.
    services::state().folders.gContactsDataPath = "   ";
    LoadCompanies();
    EXPECT_EQ(entries_of(f.Combo20), std::vector<std::string> { " ALL COMPANIES" });
    EXPECT_EQ(f.Combo20.text(), " ALL COMPANIES");
    EXPECT_EQ(entries_of(f.Combo9), std::vector<std::string> { " " });
    EXPECT_TRUE(driver.boxes().empty());
}

TEST_F(FilterTest, CompaniesComeFromTheContactsAddInIntoBothLists)
{
    services::state().folders.gContactsDataPath = contacts_with({ " ZETA LTD ", "ACME", vb::Variant::null(), "O'NEIL" });
    LoadCompanies();
    // A missing name gives an empty entry, which the list sorts first.
    EXPECT_EQ(entries_of(f.Combo20), (std::vector<std::string> { "", " ALL COMPANIES", "ACME", "O'NEIL", "ZETA LTD" }));
    EXPECT_EQ(f.Combo20.text(), " ALL COMPANIES");
    EXPECT_EQ(entries_of(f.Combo9), (std::vector<std::string> { "", " ", "ACME", "O'NEIL", "ZETA LTD" }));
}

TEST_F(FilterTest, UnreadableContactsAreReportedOnceAndLeaveAllCompaniesChosen)
{
    services::state().folders.gContactsDataPath = (root / "nowhere").string();
    // Even with three tries allowed, the failure must give a single log line and a single box.
    vb::retry_state().gRetryLimit = 3;
    LoadCompanies();
    EXPECT_EQ(log_lines(), std::vector<std::string> { "ERROR: KD132 : Retrieval Error" });
    ASSERT_EQ(driver.boxes().size(), 1u);
    EXPECT_EQ(driver.boxes()[0].title, "KD132 : Retrieval Error");
    EXPECT_EQ(entries_of(f.Combo20), std::vector<std::string> { " ALL COMPANIES" });
    // Not left without a choice: the listing would take the empty text as a
    // company and show nothing.
    EXPECT_EQ(f.Combo20.text(), " ALL COMPANIES");
    EXPECT_EQ(entries_of(f.Combo9), std::vector<std::string> { " " });
}

TEST_F(FilterTest, FilterChoiceRebuildsOnlyOutsideEditsWhileTheWindowIsShown)
{
    struct Case {
        const char* filter;
        std::string editMode;
        bool shown;
        bool saveEnabled;
        bool rebuilds;
    };
    const std::vector<Case> cases {
        { "Combo1", "", true, false, true },
        { "Combo20", "", true, false, true },
        { "Combo21", "", true, false, true },
        { "Combo22", "", true, false, true },
        { "Combo1", "", false, false, false }, // start-up: the window is still hidden
        { "Combo21", "EDIT", true, false, false },
        { "Combo22", "ADD", true, false, false },
        { "Combo1", "", true, true, false },
        { "Combo20", "", true, true, false },
        { "Combo21", "", true, true, false },
        { "Combo22", "", true, true, true }, // the status filter does not look at SAVE
    };
    for (const auto& c : cases) {
        // Removes NEW-1 left by the previous case; otherwise the setup's own refresh would list it
        // and every case would look rebuilt.
        execute("DELETE FROM Equip");
        listing_built_before_new_item();
        if (c.shown)
            f.show();
        else
            f.hide();
        // Edit mode and SAVE are set only after the setup has built its listing, so they affect
        // just the filter choice below. The mode is cleared again before the next case.
        mainwindow::edit_mode_state().gEditMode = c.editMode;
        f.Command26.set_enabled(c.saveEnabled);
        // The cast is to a reference, so a name that belongs to another kind of control throws
        // instead of passing unnoticed.
        auto& filter = dynamic_cast<forms::ComboBox&>(*f.find(c.filter));
        filter.set_list_index(0, forms::FireEvents::Yes);
        mainwindow::edit_mode_state().gEditMode = "";
        EXPECT_EQ(rebuilt(), c.rebuilds) << c.filter << " edit=" << c.editMode << " shown=" << c.shown
                                         << " save=" << c.saveEnabled;
    }
}

TEST_F(FilterTest, FilterChoiceKeepsTheBuiltTreeExpandedAndHidesTheItemOnlyInTheTreeView)
{
    int expands = 0;
    // Replaces the button's own handler, so a click is counted and expands nothing.
    f.Command55.on_click = [&] { ++expands; };
    listing_built_before_new_item();
    f.show();
    f.TV1.set_visible(true);

    // In the list view the listing's item keeps its commands.
    tree_view_state().mTreeExpanded = false;
    f.Combo22.set_list_index(0, forms::FireEvents::Yes);
    EXPECT_EQ(expands, 0);
    EXPECT_TRUE(f.Command12.enabled());
    EXPECT_TRUE(f.Picture9.visible());

    // TV1 was already visible above while the commands stayed enabled; it is Picture39 being
    // visible that makes the choice disable them and hide Picture9.
    f.Picture39.set_visible(true);
    f.Combo22.set_list_index(0, forms::FireEvents::Yes);
    EXPECT_FALSE(f.Command12.enabled());
    EXPECT_FALSE(f.Command14.enabled());
    EXPECT_FALSE(f.Command48.enabled());
    EXPECT_FALSE(f.Picture9.visible());

    tree_view_state().mTreeExpanded = true;
    f.Combo22.set_list_index(0, forms::FireEvents::Yes);
    // The count runs over the whole test, so 1 also shows that the second choice, made with
    // mTreeExpanded false, clicked nothing.
    EXPECT_EQ(expands, 1);
}

TEST_F(FilterTest, ShowAllPutsItsFilterBackOnTheLeadingEntry)
{
    listing_built_before_new_item();
    set_filter(f.Combo21, kAllBuildings, { "B1" }, "B1");
    f.show();

    // While the filter is disabled, the button must change neither its text nor the listing.
    f.Combo21.set_enabled(false); // an item is being edited
    f.Command62.fire_click();
    EXPECT_EQ(f.Combo21.text(), "B1");
    EXPECT_FALSE(rebuilt());

    f.Combo21.set_enabled(true);
    f.Command62.fire_click();
    EXPECT_EQ(f.Combo21.text(), " ALL BUILDINGS");
    EXPECT_TRUE(rebuilt());

    // Already on the leading entry: only the focus moves there.
    execute("DELETE FROM Equip WHERE e_ID = 'NEW-1'");
    f.List1.set_focus();
    f.Command62.fire_click();
    EXPECT_EQ(f.active_control(), &f.Combo21);
    // NEW-1 is gone from the table by now, so finding it still listed proves the opposite of the
    // earlier checks: the listing was not rebuilt.
    EXPECT_TRUE(rebuilt());
}

TEST_F(FilterTest, ResetAllFiltersAppliesTheStartUpCategoryAndBuilding)
{
    listing_built_before_new_item();
    set_lookup("Building", "Building", { std::string("B1") }); // the filter offers what is stored
    set_filter(f.Combo1, kAllCategories, { "GENERAL", "PUMPS" }, "PUMPS");
    set_filter(f.Combo20, kAllCompanies, { "ACME" }, "ACME");
    set_filter(f.Combo21, kAllBuildings, { "B1" }, "B1");
    set_filter(f.Combo22, kAllOperatingStates, { "UP" }, "UP");
    f.show();

    // The settings hold the names without the leading blank, yet the reset must still find " ALL
    // CATEGORIES" and " ALL BUILDINGS". The company and status filters have no setting here and
    // return to their leading entries.
    display_settings() = { "ALL CATEGORIES", "ALL BUILDINGS" };
    f.menReset.fire_click();
    EXPECT_EQ(f.Combo1.text(), " ALL CATEGORIES");
    EXPECT_EQ(f.Combo20.text(), " ALL COMPANIES");
    EXPECT_EQ(f.Combo21.text(), " ALL BUILDINGS");
    EXPECT_EQ(f.Combo22.text(), " ALL OPERATING STATES");
    EXPECT_TRUE(rebuilt());

    // A start-up category that is no longer a category leaves its filter.
    display_settings() = { "VALVES", "B1" };
    // The two settings are applied independently: VALVES is not found, so Combo1 keeps what the
    // first reset left, while B1 is still chosen in Combo21.
    f.menReset.fire_click();
    EXPECT_EQ(f.Combo1.text(), " ALL CATEGORIES");
    EXPECT_EQ(f.Combo21.text(), "B1");
}

}
}
