/*
 * Runs the functions that refill a form's combo boxes and compares the resulting lists entry by
 * entry, so order, trimming, duplicates and the leading entry are checked together. Rows go into a
 * table through the fixture, the filler runs, and the list, its chosen index and any message boxes
 * are read back. The form, the recorded boxes and the log are shared by the whole test body, so
 * loops over several fillers overwrite or clear what the previous round left. The failure test
 * breaks the data folder once and then runs the fillers against it.
 */
#include "lookups/Fillers.h"

#include "listing/RefreshListing.h"

#include "listing/ListingFixture.h"

#include <functional>
#include <string>
#include <vector>

namespace lookups {
namespace {

using listing::testing::ListingFixture;
using Entries = std::vector<std::string>;

class LookupFillTest : public ListingFixture {
protected:
    // The name must belong to a control on the form, because the result of find is dereferenced
    // straight away. A control of another type makes the reference cast throw std::bad_cast, which
    // fails the test.
    forms::ComboBox& combo(const std::string& name) { return dynamic_cast<forms::ComboBox&>(*f.find(name)); }
};

// One filler with the table column it reads and the lists it must fill. The name serves only to
// label failures.
struct TableFiller {
    const char* name;
    std::function<void()> fill;
    const char* table;
    const char* column;
    std::vector<const char*> lists;
    bool upperCase;
};

const std::vector<TableFiller>& table_fillers()
{
    static const std::vector<TableFiller> fillers {
        { "FillTemplateCombo", FillTemplateCombo, "eTemplate", "etName", { "Combo18" }, false },
        { "FillCostCenterCombo", FillCostCenterCombo, "CostCenters", "Account", { "Combo10" }, false },
        { "FillDepPeriodCombo", FillDepPeriodCombo, "Dep", "Period", { "Combo8" }, false },
        { "FillCurrencyCombo", FillCurrencyCombo, "Curr", "CurrType", { "Combo19" }, false },
        { "FillFloorCombo", FillFloorCombo, "Floor", "Floor", { "Combo13" }, false },
        { "FillLineCombo", FillLineCombo, "Line", "Line", { "Combo14" }, false },
        { "FillStateCombo", FillStateCombo, "State", "State", { "Combo15" }, true },
        { "FillCountryCombo", FillCountryCombo, "Country", "Country", { "Combo16" }, true },
        { "FillUnitCombos", FillUnitCombos, "Units", "Unit", { "Combo4", "Combo5", "Combo6", "Combo7" }, false },
        { "FillBuildingCombo", FillBuildingCombo, "Building", "Building", { "Combo12" }, false },
        { "FillOpStatusCombo", FillOpStatusCombo, "OpStatus", "Op_Status", { "Combo3" }, false },
    };
    return fillers;
}

TEST_F(LookupFillTest, DetailListsTakeTrimmedValuesAfterTheBlankEntry)
{
    for (const auto& filler : table_fillers()) {
        // Five rows become six entries. The null and the three spaces both end as empty strings,
        // which sort before the one-space blank entry; the two Alpha rows both stay, and beta
        // loses its spaces.
        set_lookup(filler.table, filler.column, { "  beta ", "Alpha", vb::Variant::null(), "   ", "Alpha" });
        for (const char* name : filler.lists) {
            // An old entry that is also the current choice shows that the filler drops both the
            // previous contents and the selection.
            combo(name).add_item("STALE");
            combo(name).set_text("STALE", forms::FireEvents::No);
        }
        filler.fill();
        // Missing and blank values give empty entries; repeated values stay
        // repeated; only state and country are upper-cased.
        const Entries expected = filler.upperCase ? Entries { "", "", " ", "ALPHA", "ALPHA", "BETA" }
                                                  : Entries { "", "", " ", "Alpha", "Alpha", "beta" };
        for (const char* name : filler.lists) {
            EXPECT_EQ(entries_of(combo(name)), expected) << filler.name << " " << name;
            EXPECT_EQ(combo(name).list_index(), -1) << filler.name << " " << name;
        }
    }
    // Boxes are not cleared between rounds, so this one check covers the whole table of fillers.
    EXPECT_TRUE(driver.boxes().empty());
}

TEST_F(LookupFillTest, CategoryListHasNoBlankEntryAndLosesItsChoice)
{
    // The untrimmed value would sort ahead of GENERAL because of its leading space; the expected
    // order is that of the trimmed values.
    set_lookup("Class", "Class", { " PUMPS", "GENERAL" });
    f.Combo2.add_item("GENERAL");
    f.Combo2.set_text("GENERAL", forms::FireEvents::No);
    FillCategoryCombo();
    EXPECT_EQ(entries_of(f.Combo2), (Entries { "GENERAL", "PUMPS" }));
    EXPECT_EQ(f.Combo2.list_index(), -1);

    // With no blank entry to add, an empty table leaves a list of zero entries.
    set_lookup("Class", "Class", {});
    FillCategoryCombo();
    EXPECT_TRUE(entries_of(f.Combo2).empty());
}

TEST_F(LookupFillTest, ParentEntriesAreIdColonDescriptionInUpperCase)
{
    // The ids go in out of order and must come out sorted. An item without a description keeps the
    // colon but no trailing space, as in "X-1 :", and a retired item is still offered as a parent.
    add_item({ .id = "P-2", .desc = "pump two " });
    add_item({ .id = "P-1", .desc = "Pump" });
    add_item({ .id = "X-1" });
    add_item({ .id = "R-1", .desc = "OLD", .category = "RETIRED", .retired = "01/02/2020" });
    FillParentItemCombo();
    EXPECT_EQ(entries_of(f.Combo17), (Entries { " ", "P-1 : PUMP", "P-2 : PUMP TWO", "R-1 : OLD", "X-1 :" }));
}

TEST_F(LookupFillTest, FiltersAreRebuiltOnTheirLeadingEntry)
{
    // These fillers feed two lists from one table: a filter with a named leading entry and a
    // detail field with a blank one.
    struct Case {
        std::function<void()> fill;
        const char* table;
        const char* column;
        forms::ComboBox* filter;
        forms::ComboBox* field;
        const char* leading;
    };
    const std::vector<Case> cases {
        { FillBuildingCombo, "Building", "Building", &f.Combo21, &f.Combo12, " ALL BUILDINGS" },
        { FillOpStatusCombo, "OpStatus", "Op_Status", &f.Combo22, &f.Combo3, " ALL OPERATING STATES" },
    };
    leading_filters();
    f.show();
    for (const auto& c : cases) {
        set_lookup(c.table, c.column, { "B", " A " });
        c.fill();
        // The filter is moved off its leading entry without events, so the second fill has a
        // choice to reset.
        c.filter->set_text("A", forms::FireEvents::No);
        // Added after the first fill, so the listing can gain this item only through the rebuild
        // that the second fill sets off.
        add_item({ .id = std::string("NEW-") + c.column });

        c.fill();
        EXPECT_EQ(entries_of(*c.filter), (Entries { c.leading, "A", "B" })) << c.table;
        EXPECT_EQ(c.filter->text(), c.leading) << c.table;
        EXPECT_EQ(entries_of(*c.field), (Entries { " ", "A", "B" })) << c.table;
        // The choice ran the filter's Click, which rebuilt the listing.
        EXPECT_TRUE(listing::IsInListing(std::string("NEW-") + c.column + ":")) << c.table;

        // An empty table still leaves the leading entry, and the filter still has it chosen.
        set_lookup(c.table, c.column, {});
        c.fill();
        EXPECT_EQ(entries_of(*c.filter), Entries { c.leading }) << c.table;
        EXPECT_EQ(c.filter->text(), c.leading) << c.table;
        EXPECT_EQ(entries_of(*c.field), Entries { " " }) << c.table;
    }
}

TEST_F(LookupFillTest, PercentageListIsBlankThenZeroToHundredInOrder)
{
    f.Combo11.add_item("STALE");
    FillDepPercentCombo();
    Entries expected { " " };
    // The order is numeric, where sorting as text would put 10% before 2%. The blank takes index
    // 0, so n% sits at index n + 1: 99% at 100 and 100% at 101.
    for (int n = 0; n <= 100; ++n)
        expected.push_back(std::to_string(n) + "%");
    EXPECT_EQ(entries_of(f.Combo11), expected);
    EXPECT_EQ(f.Combo11.list(100), "99%");
    EXPECT_EQ(f.Combo11.list(101), "100%");
}

TEST_F(LookupFillTest, FailingFillerLogsAndReportsOnceAndKeepsItsLists)
{
    struct Case {
        std::function<void()> fill;
        const char* code;
        const char* list;
    };
    const std::vector<Case> cases {
        { FillTemplateCombo, "KD134", "Combo18" }, { FillCategoryCombo, "KD106", "Combo2" },
        { FillOpStatusCombo, "KD107", "Combo3" }, { FillCostCenterCombo, "KD108", "Combo10" },
        { FillDepPeriodCombo, "KD109", "Combo8" }, { FillCurrencyCombo, "KD110", "Combo19" },
        { FillBuildingCombo, "KD111", "Combo12" }, { FillFloorCombo, "KD112", "Combo13" },
        { FillLineCombo, "KD113", "Combo14" }, { FillStateCombo, "KD114", "Combo15" },
        { FillCountryCombo, "KD115", "Combo16" }, { FillUnitCombos, "KD116", "Combo7" },
        { FillParentItemCombo, "KD135", "Combo17" },
    };
    // Whatever the number of tries, one failing call must give one log line and one box.
    vb::retry_state().gRetryLimit = 3;
    break_data_folder();
    for (const auto& c : cases) {
        // Both the boxes and the log are emptied for each filler, since exactly one of each is
        // expected below.
        driver.clear_boxes();
        host->clear();
        combo(c.list).clear();
        combo(c.list).add_item("KEPT");
        c.fill();
        EXPECT_EQ(log_lines(), Entries { std::string("ERROR: ") + c.code + " : Retrieval Error" }) << c.code;
        // Stops the test here when the count is wrong, because the next line indexes the first
        // box.
        ASSERT_EQ(driver.boxes().size(), 1u) << c.code;
        const auto& box = driver.boxes()[0];
        EXPECT_EQ(box.title, std::string(c.code) + " : Retrieval Error");
        EXPECT_EQ(box.icon, forms::vbCritical);
        EXPECT_EQ(box.buttons, forms::vbOKOnly);
        EXPECT_EQ(box.text, "Could not retrieve data from database.\r\n(" + vb::retry_state().gLastError + ")");
        // The old entry survives, so a filler must not empty its list before the read has
        // succeeded.
        EXPECT_EQ(entries_of(combo(c.list)), Entries { "KEPT" }) << c.code;
    }
}

}
}
