/*
 * Tests a depreciation request from its inputs to the open schedule. The first test calls the
 * check directly with counted look-ups; the button tests click through the main window, and where
 * a schedule opens, a handler registered before the click copies figures out of the modal window
 * and closes it. The last tests read life and salvage value straight from the database. A refusal
 * comes from the check and a generation error from building the schedule; neither leaves a window
 * loaded.
 */
#include "depreciation/DepreciationFixture.h"

#include <gtest/gtest.h>

#include "depreciation/DepreciationRequest.h"
#include "depreciation/TemplateLookups.h"
#include "lookups/Fillers.h"

namespace depreciation {
namespace {

const std::string kPurchase = "Cannot calculate depreciation because the PURCHASE DATE is blank.";
const std::string kInstall = "Cannot calculate depreciation because the INSTALL DATE is blank.";
const std::string kBoth = "Cannot calculate depreciation because both PURCHASE DATE and INSTALL DATE are blank.";
const std::string kPrice = "Cannot calculate depreciation because the PURCHASE PRICE is blank.";
const std::string kLife = "Cannot calculate depreciation because there is no USEFUL LIFE value set.";
const std::string kSalvage = "Cannot calculate depreciation because there is no SALVAGE VALUE value set.";
const std::string kPercent = "Cannot calculate depreciation because there is no DEPRECIATION % value set.";

TEST(DepreciationRequest, ChecksInOrderAndChoosesTheStartDate)
{
    struct Case {
        const char* name;
        // The inputs stand in this order: date rule, method, purchase date, install date, price,
        // percentage.
        RequestInputs in;
        const char* life;
        const char* salvage;
        std::string refusal; // "" when accepted
        std::string start;
        // The count shows that look-ups are made just when needed: 0 when a date or the price
        // already refuses, 1 when the life is blank, 2 once the salvage value is asked for too.
        int lookups;         // look-ups made
    };
    // Rule 0 uses the purchase date and rule 1 the install date; 2 and 3 take either, preferring
    // purchase and install respectively. Methods 0 and 1 need life and salvage value, method 2 a
    // percentage. Blank means empty or nothing but spaces, so a price of 0 and a percentage of 0%
    // pass, whereas a lone percent sign has no number and is refused.
    const std::vector<Case> cases {
        { "rule 0 refuses a blank purchase date", { "0", "2", " ", "02/01/2024", "", "" }, "", "", kPurchase, "", 0 },
        { "rule 1 refuses a blank install date", { "1", "2", "01/01/2024", "", "", "" }, "", "", kInstall, "", 0 },
        { "rule 2 with both blank", { "2", "2", "", " ", "", "" }, "", "", kBoth, "", 0 },
        { "rule 3 with both blank", { "3", "2", "", "", "", "" }, "", "", kBoth, "", 0 },
        { "dates before the price", { "0", "2", "", "x", "", "" }, "", "", kPurchase, "", 0 },
        { "price blank", { "0", "2", "01/01/2024", "", " ", "10%" }, "", "", kPrice, "", 0 },
        { "life before salvage", { "0", "0", "01/01/2024", "", "100", "" }, "", "", kLife, "", 1 },
        { "salvage blank", { "0", "1", "01/01/2024", "", "100", "" }, "4", " ", kSalvage, "", 2 },
        { "percentage blank", { "0", "2", "01/01/2024", "", "100", " % " }, "", "", kPercent, "", 0 },
        { "0% passes", { "0", "2", "01/01/2024", "", "0", "0%" }, "", "", "", "01/01/2024", 0 },
        { "method 2 ignores life", { "1", "2", "", " 02/01/2024 ", "0", "5%" }, "", "", "", "02/01/2024", 0 },
        { "method 0 ignores percentage", { "0", "0", "01/01/2024", "", "1", "" }, "4", "0", "", "01/01/2024", 2 },
        { "other method checks neither", { "0", "7", "01/01/2024", "", "1", "" }, "", "", "", "01/01/2024", 0 },
        { "rule 2 falls back on install", { "2", "2", "", "02/01/2024", "1", "1%" }, "", "", "", "02/01/2024", 0 },
        { "rule 2 prefers purchase", { "2", "2", "01/01/2024", "02/01/2024", "1", "1%" }, "", "", "", "01/01/2024", 0 },
        { "rule 3 prefers install", { "3", "2", "01/01/2024", "02/01/2024", "1", "1%" }, "", "", "", "02/01/2024", 0 },
        { "rule 3 falls back on purchase", { "3", "2", "01/01/2024", "", "1", "1%" }, "", "", "", "01/01/2024", 0 },
        { "unknown rule gives no start", { "9", "2", "", "", "1", "1%" }, "", "", "", "", 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int lookups = 0;
        const RequestCheck check = CheckDepreciationRequest(
            c.in, [&] { ++lookups; return std::string(c.life); }, [&] { ++lookups; return std::string(c.salvage); });
        EXPECT_EQ(check.refusal.value_or(""), c.refusal);
        if (!check.refusal) {
            EXPECT_EQ(check.start_date, c.start);
        }
        EXPECT_EQ(lookups, c.lookups);
    }
}

class DepreciationButtonTest : public testing::DepreciationFixture {
protected:
    void click() { main().Command64.fire_click(); }
};

TEST_F(DepreciationButtonTest, DoesNothingWithoutAnItemShown)
{
    // Hiding Picture9 is what makes the main window count as showing no item; its fields are still
    // filled from the fixture.
    main().Picture9.set_visible(false);
    click();
    EXPECT_TRUE(driver.boxes().empty());
    EXPECT_FALSE(forms::is_loaded<frmDepreciation>());
}

TEST_F(DepreciationButtonTest, RefusalShowsCalculationFailedAndOpensNothing)
{
    options().gDepDateOption = "1"; // the item has no install date
    click();
    ASSERT_EQ(driver.boxes().size(), 1u);
    EXPECT_EQ(driver.last_box().title, "Calculation Failed");
    EXPECT_EQ(driver.last_box().text, kInstall);
    EXPECT_FALSE(forms::is_loaded<frmDepreciation>());
}

TEST_F(DepreciationButtonTest, OpensTheScheduleSizedFromTheMainWindow)
{
    // Rule 3 prefers the install date, but the fixture leaves that blank, so the start falls back
    // on the purchase date, 01/15/2024.
    options().gDepDateOption = "3";
    options().gDepMethod = "0";
    main().set_width(14000);
    main().set_height(9000);
    // The figures are copied out in the handler, since the window is already unloaded when click()
    // returns.
    int rows = 0;
    forms::Twips width = 0;
    driver.on_modal("frmDepreciation", [&](forms::Form& f) {
        auto& w = static_cast<frmDepreciation&>(f);
        rows = w.GRD1.rows();
        width = w.width();
        w.Command15.fire_click();
    });
    click();
    EXPECT_TRUE(driver.boxes().empty()) << driver.last_box().text;
    EXPECT_EQ(options().gDepStartDate, "01/15/2024");
    EXPECT_EQ(rows, 6);
    EXPECT_EQ(width, 14000 - 600);
    EXPECT_FALSE(forms::is_loaded<frmDepreciation>());
}

TEST_F(DepreciationButtonTest, WithoutAutomaticSizingTheWindowKeepsItsDesign)
{
    services::state().keys.gAutoSizeForms = false;
    forms::Twips width = 0;
    driver.on_modal("frmDepreciation", [&](forms::Form& f) {
        width = f.width();
        f.unload();
    });
    click();
    EXPECT_EQ(width, 13185);
}

// A schedule that failed (KD345, a stored price that is no number) opens
// no window and leaves nothing behind: the next request shows its own
// item's schedule and graph, and so does the one after it.
TEST_F(DepreciationButtonTest, EachRequestAfterAGenerationErrorShowsItsOwnItemsSchedule)
{
    for (const char* id : { "BAD", "P-2" })
        execute("INSERT INTO Equip (e_ID) VALUES (?)", { std::string(id) });
    // P-2 has no template values, so the test depends on method 2, which needs neither a life nor
    // a salvage value.
    options().gDepMethod = "2"; // 10% a month
    struct Shown {
        std::string title;
        int rows = 0;
        int points = 0;
        std::string first;
        int series1_labels = 0;
    };
    Shown shown;
    // Each request resets the record and registers its handler anew, so figures from an earlier
    // window can't pass for the current one's.
    const auto request = [&](const std::string& id, const std::string& price) {
        main().Text1.set_text(id, forms::FireEvents::No);
        main().Text11.set_text(price, forms::FireEvents::No);
        driver.clear_boxes();
        shown = {};
        driver.on_modal("frmDepreciation", [&](forms::Form& f) {
            auto& w = static_cast<frmDepreciation&>(f);
            shown = { w.m1.title(), w.GRD1.rows(), w.m1.row_count(), w.GRD1.text_matrix(1, 2),
                w.m1.data_point_label(1, -1).location_type };
            w.Command15.fire_click();
        });
        click();
    };

    // The price is not blank, so it gets past the request check and fails later, when the schedule
    // is built.
    request("BAD", "0X10");
    ASSERT_EQ(driver.boxes().size(), 1u);
    EXPECT_EQ(driver.last_box().title, "KD345 : Generation Error");
    EXPECT_EQ(shown.rows, 0); // no empty window behind the box
    EXPECT_FALSE(forms::is_loaded<frmDepreciation>());

    for (const char* id : { "P-1", "P-2" }) {
        SCOPED_TRACE(id);
        request(id, "1000");
        EXPECT_TRUE(driver.boxes().empty()) << driver.last_box().title;
        // The requests change just Text1 and Text11, so the description stays Feed pump for P-2
        // although its own row has none.
        EXPECT_EQ(shown.title, std::string(id) + " - Feed pump");
        EXPECT_GT(shown.rows, 2);
        // The grid has two rows more than the graph has points. The first amount, 100, is 10 % of
        // 1000.
        EXPECT_EQ(shown.points, shown.rows - 2);
        EXPECT_EQ(shown.first, "100");
        EXPECT_EQ(shown.series1_labels, 6);
        EXPECT_FALSE(forms::is_loaded<frmDepreciation>());
    }
}

TEST_F(DepreciationButtonTest, ItemWithoutLifeIsRefusedForTheMethodsThatNeedIt)
{
    // This removes the salvage value as well; the life is checked first, so its message is the one
    // shown.
    execute("DELETE FROM TemplateValue");
    options().gDepMethod = "1";
    click();
    ASSERT_EQ(driver.boxes().size(), 1u);
    EXPECT_EQ(driver.last_box().text, kLife);
}

// A new site lists the frequencies the schedule steps by, and the schedule
// builds with each of them.
TEST_F(DepreciationButtonTest, ANewSiteOffersOnlyFrequenciesTheScheduleSteps)
{
    // The fixture has already put MONTH in the list, and the exact comparison below proves that
    // filling leaves no second copy.
    lookups::FillDepPeriodCombo();
    auto& list = main().Combo8;
    std::vector<std::string> offered;
    for (int i = 0; i < list.list_count(); ++i)
        offered.push_back(list.list(i));
    ASSERT_EQ(offered, (std::vector<std::string> { " ", "DAY", "MONTH", "WEEK", "YEAR" }));

    // One step from 01/15/2024 in each frequency: a day gives 01/16, a week 01/22, a month 02/15
    // and a year 01/15/2025.
    const std::map<std::string, std::string> first_period { { "DAY", "01/16/2024" }, { "MONTH", "02/15/2024" },
        { "WEEK", "01/22/2024" }, { "YEAR", "01/15/2025" } };
    for (int i = 1; i < list.list_count(); ++i) {
        SCOPED_TRACE(list.list(i));
        list.set_list_index(i, forms::FireEvents::No);
        driver.clear_boxes();
        int rows = 0;
        std::string first;
        driver.on_modal("frmDepreciation", [&](forms::Form& f) {
            auto& w = static_cast<frmDepreciation&>(f);
            rows = w.GRD1.rows();
            first = w.GRD1.text_matrix(1, 1);
            w.Command15.fire_click();
        });
        click();
        EXPECT_TRUE(driver.boxes().empty()) << driver.last_box().title;
        EXPECT_GT(rows, 2);
        EXPECT_EQ(first, first_period.at(list.list(i)));
    }
}

using LookupTest = testing::DepreciationFixture;

TEST_F(LookupTest, ValuesComeFromTheFieldsTitledInTheTemplate)
{
    // The template's titles lead to a field number, and that number with the item's ID to the
    // value. P-2 has no values and OTHER no titles, so both come back blank, without a box.
    EXPECT_EQ(GetUsefulLife("P-1", "PUMP'S"), "4");
    EXPECT_EQ(GetSalvageValue("P-1", "pump's"), "100"); // the title and the name ignore case
    EXPECT_EQ(GetUsefulLife("P-2", "PUMP'S"), "");
    EXPECT_EQ(GetUsefulLife("P-1", "OTHER"), "");
    // The value rows are found by item and field number, whatever template wrote them.
    execute("DELETE FROM TemplateValue WHERE FieldNum = '3'");
    // The value is stored with spaces around it and must come back trimmed, as 7.
    execute("INSERT INTO TemplateValue (uTemplate, eID, FieldNum, FieldValue) VALUES ('OLD', 'P-1', '3', ' 7 ')");
    EXPECT_EQ(GetUsefulLife("P-1", "PUMP'S"), "7");
    EXPECT_TRUE(driver.boxes().empty());
}

// A failed look-up doesn't throw: it shows a box, writes the same title to the log and returns
// blank, which the request check refuses like a value that isn't set. Each look-up has its own
// error number, so the log tells which one failed.
TEST_F(LookupTest, ABrokenDatabaseIsReportedAndGivesBlank)
{
    break_data_folder();
    EXPECT_EQ(GetUsefulLife("P-1", "PUMP'S"), "");
    EXPECT_EQ(GetSalvageValue("P-1", "PUMP'S"), "");
    ASSERT_EQ(driver.boxes().size(), 2u);
    EXPECT_EQ(driver.boxes()[0].title, "KD343 : Retrieval Error");
    EXPECT_EQ(driver.boxes()[1].title, "KD344 : Retrieval Error");
    EXPECT_EQ(log_lines(), (std::vector<std::string> { "ERROR: KD343 : Retrieval Error",
                               "ERROR: KD344 : Retrieval Error" }));
}

}
}
