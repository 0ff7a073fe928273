/*
 * Opens the category chart through the main window's ShowCategoryBreakdown command and checks its
 * bars, the sentence about a selected bar, the jump to a category and the transfer button. A test
 * first sets the Class lookup and the Equip rows, because the chart counts items by class when it
 * opens. The chart is modal, so open_chart registers a handler before it gives the command. That
 * handler reads the bars, runs the test's script and closes the form, and only then does control
 * come back to the test.
 */
#include "reports/ReportsFixture.h"

#include "reports/CategoryChart.h"
#include "reports/frmResource.h"
#include "mainwindow/commands/CommandWindows.h"
#include "mainwindow/layout/frmMain.h"

#include <gtest/gtest.h>

namespace reports {
namespace {

class CategoryChartTest : public testing::ReportsFixture {
protected:
    // Empties the table so that the counts come from the items a test adds itself.
    CategoryChartTest() { execute("DELETE FROM Equip"); }

    // Categories with the given numbers of items each.
    void categories(const std::vector<std::pair<std::string, int>>& counts)
    {
        std::vector<vb::Variant> names;
        for (const auto& [name, n] : counts)
            names.emplace_back(name);
        set_lookup("Class", "Class", names);
        // Runs on across the categories to keep the ids distinct: PUMPS with 3 and FANS with 1
        // give I-1 to I-3 and then I-4.
        int id = 0;
        for (const auto& [name, n] : counts)
            for (int i = 0; i < n; ++i)
                add_item({ .id = "I-" + std::to_string(++id), .desc = "ITEM", .category = name });
    }
    // Opens the chart, runs the script in it, and returns the bars' labels.
    std::vector<std::string> open_chart(const std::function<void(frmResource&)>& script)
    {
        std::vector<std::string> bars;
        driver.on_modal("frmResource", [&](forms::Form& w) {
            auto& f = dynamic_cast<frmResource&>(w);
            EXPECT_EQ(f.Check1.value(), 0);
            EXPECT_EQ(f.Label1.caption(), "No data point selected.");
            // Element 0 of the chart's arrays stands for no category, so a size of 1 means there
            // are none. The control still reports one column then, and its count would give a bar
            // that isn't there.
            const int n = chart_data().gChartCategories.size() > 1 ? f.m1.column_count() : 0;
            for (int k = 1; k <= n; ++k)
                bars.push_back(f.m1.column_label(k));
            script(f);
            // A script may have closed the form already, as a jump does.
            if (forms::is_loaded<frmResource>())
                f.Command5.fire_click();
        });
        mainwindow::command_windows().ShowCategoryBreakdown();
        return bars;
    }
};

TEST_F(CategoryChartTest, TopCountsKeepTiesAndEmptyCategories)
{
    std::vector<std::pair<std::string, int>> counts;
    // CAT0 to CAT18 get 30 down to 12 items, so the tie at 2 items covers places 20 and 21. Both
    // tied categories keep their bars, which makes 21, and SMALL and EMPTY fall off the end.
    for (int i = 0; i < 19; ++i)
        counts.push_back({ "CAT" + std::to_string(i), 30 - i });
    counts.push_back({ "TIE-A", 2 });
    counts.push_back({ "TIE-B", 2 });
    counts.push_back({ "SMALL", 1 });
    counts.push_back({ "EMPTY", 0 });
    categories(counts);
    const auto bars = open_chart([](frmResource&) {});
    ASSERT_EQ(bars.size(), 21u);
    EXPECT_EQ(bars[0], "CAT0");
    // The counts are texts and start at index 1, while bars starts at 0.
    EXPECT_EQ(chart_data().gChartCounts[1], "30");
    EXPECT_EQ(chart_data().gChartCounts[21], "2");
}

TEST_F(CategoryChartTest, SelectionSentences)
{
    categories({ { "PUMPS", 3 }, { "FANS", 1 }, { "EMPTY", 0 } });
    add_item({ .id = "X-1", .desc = "STRAY", .category = "NO SUCH CLASS" }); // counted nowhere
    add_item({ .id = "X-2", .desc = "LOWER", .category = "pumps" });        // the join ignores case
    const auto bars = open_chart([](frmResource& f) {
        f.m1.user_select_series(1);
        // Three items from the setup and the one filed under "pumps" make 4.
        EXPECT_EQ(f.Label1.caption(), "The PUMPS category has 4 entries.");
        f.m1.user_select_series(2);
        // Exactly one entry takes the singular; zero takes the plural.
        EXPECT_EQ(f.Label1.caption(), "The FANS category has 1 entry.");
        f.m1.user_select_series(3);
        EXPECT_EQ(f.Label1.caption(), "The EMPTY category has 0 entries.");
        EXPECT_EQ(f.m1.data_point_label(1, 1).font_size, 7.0f);
    });
    EXPECT_EQ(bars, (std::vector<std::string> { "PUMPS", "FANS", "EMPTY" }));
}

TEST_F(CategoryChartTest, EmptyClassTableStillOpens)
{
    set_lookup("Class", "Class", {});
    const auto bars = open_chart([](frmResource& f) { EXPECT_EQ(f.m1.column_count(), 1); });
    EXPECT_TRUE(driver.boxes().empty());
    EXPECT_TRUE(bars.empty());
    EXPECT_EQ(driver.modal_windows_shown().size(), 1u);
}

TEST_F(CategoryChartTest, UnreadableDatabaseReportsAndShowsNothing)
{
    break_data_folder();
    mainwindow::command_windows().ShowCategoryBreakdown();
    EXPECT_EQ(driver.last_box().title, "KD159 : Retrieval Error");
    EXPECT_TRUE(driver.modal_windows_shown().empty());
    EXPECT_FALSE(forms::is_loaded<frmResource>());
}

TEST_F(CategoryChartTest, JumpSetsOnlyTheCategoryFilter)
{
    categories({ { "PUMPS", 2 }, { "FANS", 1 } });
    auto& main = mainwindow::main_window();
    main.Combo1.clear();
    for (const char* c : { " ALL CATEGORIES", "FANS", "PUMPS" })
        main.Combo1.add_item(c);
    // Sets the starting filter without running the main window's own handler for a change.
    main.Combo1.set_list_index(0, forms::FireEvents::No);
    const std::string company = main.Combo20.text();
    open_chart([](frmResource& f) {
        // With Check1 set, selecting a bar closes the chart at once and makes that bar's category
        // the filter; series 2 is FANS.
        f.Check1.set_value(1, forms::FireEvents::Yes);
        f.m1.user_select_series(2);
        EXPECT_FALSE(forms::is_loaded<frmResource>());
    });
    EXPECT_EQ(main.Combo1.text(), "FANS");
    EXPECT_EQ(main.Combo20.text(), company);
}

TEST_F(CategoryChartTest, TransferButtonFollowsTheRightsAtEveryShowing)
{
    categories({ { "PUMPS", 1 } });
    struct Case {
        const char* level;
        bool catTrans, enabled;
    };
    // Level 2 needs no further right, level 1 needs CatTrans, and level 0 is refused even with it.
    // The chart is opened anew for each case, so a button state kept from an earlier showing would
    // fail.
    for (const Case c : { Case { "2", false, true }, Case { "1", true, true }, Case { "1", false, false },
             Case { "0", true, false } }) {
        services::state().account.gAccessLevel = c.level;
        services::state().admin.CatTrans = c.catTrans;
        open_chart([&](frmResource& f) { EXPECT_EQ(f.Command2.enabled(), c.enabled) << c.level; });
    }
}

}
}
