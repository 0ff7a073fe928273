/*
 * Checks the summary window through the call that the administration window makes, with the
 * scripted driver acting as the user. Eleven of the twelve values need the database and read N/A
 * when it cannot be opened. The fifth comes from the company filter of the main window, which a
 * test fills before it opens the summary.
 */
#include "reports/ReportsFixture.h"

#include "reports/frmSummary.h"
#include "mainwindow/layout/frmMain.h"
#include "settings/AdminToolWindows.h"

#include <gtest/gtest.h>

namespace reports {
namespace {

class SummaryTest : public testing::ReportsFixture {
protected:
    void list_companies(const std::vector<std::string>& companies)
    {
        auto& filter = mainwindow::main_window().Combo20;
        filter.clear();
        // The summary does not count this heading entry: three companies added after it read as 3,
        // and none as 0.
        filter.add_item(" ALL COMPANIES");
        for (const auto& c : companies)
            filter.add_item(c);
    }
    // Opens the summary as the administration window does and reads its
    // twelve values, top to bottom.
    std::vector<std::string> open_summary()
    {
        std::vector<std::string> values;
        // The handler runs while ShowSummaryReport is still under way, so it can fill the local
        // vector by reference. It reads the captions before the click that closes the window.
        driver.on_modal("frmSummary", [&values](forms::Form& form) {
            auto& f = dynamic_cast<frmSummary&>(form);
            for (forms::Label* l : { &f.Label8, &f.Label9, &f.Label10, &f.Label11, &f.Label12, &f.Label13,
                     &f.Label14, &f.Label15, &f.Label20, &f.Label21, &f.Label22, &f.Label23 })
                values.push_back(l->caption());
            f.Command15.fire_click();
        });
        settings::admin_tool_windows().ShowSummaryReport();
        EXPECT_FALSE(forms::is_loaded<frmSummary>());
        return values;
    }
};

TEST_F(SummaryTest, CountsEveryTableAndTheListedCompanies)
{
    // Emptied first, so that the two items added next are the whole count.
    execute("DELETE FROM Equip");
    add_item({ .id = "PUMP-1", .desc = "PUMP" });
    add_item({ .id = "OLD-2", .desc = "RETIRED FAN", .retired = "01/02/2020" });
    execute("DELETE FROM Building");
    set_lookup("Floor", "Floor", { "1", "2", "3" });
    list_companies({ "ACME", "ACME", "ZED CORP" }); // a name held twice counts twice
    const auto values = open_summary();
    ASSERT_EQ(values.size(), 12u);
    EXPECT_EQ(values[0], "2");  // retired items count too
    EXPECT_EQ(values[3], "0");  // an empty table reads 0, not N/A
    EXPECT_EQ(values[4], "3");
    EXPECT_EQ(values[6], "3");
    for (const auto& v : values)
        EXPECT_NE(v, "N/A");
    EXPECT_TRUE(driver.boxes().empty());

    list_companies({}); // no contacts add-in
    EXPECT_EQ(open_summary()[4], "0");
}

TEST_F(SummaryTest, UnopenableDatabaseLeavesTheTableCounts)
{
    list_companies({ "ACME" });
    break_data_folder();
    const auto values = open_summary();
    ASSERT_EQ(values.size(), 12u);
    // Index 4 is the company count, which still reads 1 because it needs no database.
    for (std::size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(values[i], i == 4 ? "1" : "N/A") << i;
    EXPECT_TRUE(driver.boxes().empty());
    EXPECT_TRUE(log_lines().empty());
}

TEST_F(SummaryTest, RefusedBelowAdministrator)
{
    // Overrides the level 2 given by the fixture.
    services::state().account.gAccessLevel = "1";
    settings::admin_tool_windows().ShowSummaryReport();
    EXPECT_TRUE(driver.modal_windows_shown().empty());
    EXPECT_FALSE(forms::is_loaded<frmSummary>());
}

}
}
