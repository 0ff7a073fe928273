#include "reports/ReportsFixture.h"

#include "reports/ReportRunner.h"
#include "reports/frmOutput.h"

#include "RealRegion.h"
#include "platform/vb/Dates.h"
#include "platform/vb/Strings.h"
#include "schema/BuiltInReports.h"
#include "schema/CheckVersions.h"
#include "schema/DataFiles.h"

#include <gtest/gtest.h>

#include <algorithm>

// The built-in reports that filter, order or show the items' dates, run in
// real regions. Dates are stored month first whatever the region; a report
// compares and orders them as dates and shows them in the host's format.

namespace reports {
namespace {

using keldor::testing::RealRegion;
using Texts = std::vector<std::string>;

// One item's stored dates.
struct StoredItem {
    std::string id;
    std::string warranty;
    std::string installed;
    std::string purchased;
    std::string retired;
};

// Today is 12/16/2026. The dates span years, so that an order or a
// comparison of their texts tells apart from one of the dates in every
// region; W-4's warranty ends today, and W-6 has no dates at all.
const StoredItem kItems[] = {
    { "W-1", "01/02/2027", "03/04/2025", "02/20/2025", "" },
    { "W-2", "12/31/2026", "12/25/2024", "11/30/2024", "" },
    { "W-3", "06/15/2026", "01/10/2026", "01/05/2026", "" },
    { "W-4", "12/16/2026", "07/04/2023", "06/01/2023", "02/01/2026" },
    { "W-5", "11/30/2025", "10/15/2025", "01/20/2025", "12/01/2025" },
    { "W-6", "", "", "", "" },
};

enum class Order { MonthDayYear, DayMonthYear, YearMonthDay };

// A region, with the host's date format that agrees with it and how a date
// shown in that format reads there.
struct Region {
    const char* name;
    const char* hostFormat;
    Order order;
    const char* separator;
};

const Region kRegions[] = {
    { "en_US.UTF-8", "MM/dd/yyyy", Order::MonthDayYear, "/" },
    { "de_DE.UTF-8", "DD/MM/YYYY", Order::DayMonthYear, "." },
    { "nl_NL.UTF-8", "DD/MM/YYYY", Order::DayMonthYear, "-" },
    { "sv_SE.UTF-8", "YYYY-MM-DD", Order::YearMonthDay, "-" },
};

// A stored "MM/DD/YYYY" as the host's format shows it in the region; a
// blank stays blank.
std::string shownIn(const Region& region, const std::string& stored)
{
    if (stored.empty())
        return "";
    const std::string month = stored.substr(0, 2);
    const std::string day = stored.substr(3, 2);
    const std::string year = stored.substr(6, 4);
    const std::string sep = region.separator;
    switch (region.order) {
    case Order::MonthDayYear:
        return month + sep + day + sep + year;
    case Order::DayMonthYear:
        return day + sep + month + sep + year;
    case Order::YearMonthDay:
        break;
    }
    return year + sep + month + sep + day;
}

const StoredItem& item(const std::string& id)
{
    return *std::find_if(std::begin(kItems), std::end(kItems), [&](const StoredItem& i) { return i.id == id; });
}

struct DateColumn {
    const char* heading;
    std::string StoredItem::*stored;
};

struct ReportCase {
    int number;
    std::vector<DateColumn> dates;
    Texts ids;    // the items listed, in the order listed
    bool ordered; // false: the report gives no order
};

const Texts kEveryItem { "W-1", "W-2", "W-3", "W-4", "W-5", "W-6" };

const ReportCase kCases[] = {
    { 10,
        { { "DATE PURCHASED", &StoredItem::purchased }, { "WARRANTY EXPIRES", &StoredItem::warranty },
            { "DATE INSTALLED", &StoredItem::installed }, { "DATE RETIRED", &StoredItem::retired } },
        kEveryItem, true },
    { 20, { { "WARRANTY EXPIRES", &StoredItem::warranty } }, { "W-1", "W-2" }, false },
    { 21, { { "WARRANTY EXPIRED", &StoredItem::warranty } }, { "W-3", "W-4", "W-5" }, false },
    { 26, { { "DATE INSTALLED", &StoredItem::installed } }, kEveryItem, true },
    { 27, { { "DATE INSTALLED", &StoredItem::installed } }, { "W-6", "W-4", "W-2", "W-1", "W-5", "W-3" }, true },
    { 28, { { "PURCHASE DATE", &StoredItem::purchased } }, kEveryItem, true },
    { 29, { { "PURCHASE DATE", &StoredItem::purchased } }, { "W-6", "W-4", "W-2", "W-5", "W-1", "W-3" }, true },
    { 30, { { "DATE RETIRED", &StoredItem::retired } }, { "W-4", "W-5" }, true },
    { 31, { { "DATE RETIRED", &StoredItem::retired } }, { "W-5", "W-4" }, true },
};

class DateReportsTest : public testing::ReportsFixture {
protected:
    DateReportsTest()
    {
        vb::set_clock([] { return vb::DateSerial(2026, 12, 16) + 0.6; });
        for (const StoredItem& i : kItems)
            execute("INSERT INTO Equip (e_ID, e_Desc, e_Cat, e_Warranty, e_DateInstalled, e_Purchased, "
                    "e_DateRetired) VALUES (?, ?, 'GENERAL', ?, ?, ?, ?)",
                { i.id, "PUMP " + i.id, i.warranty, i.installed, i.purchased, i.retired });
    }
    ~DateReportsTest() override { vb::set_clock({}); }

    // A site last upgraded before the date reports read the stored dates:
    // they hold the texts the earlier steps left, and the step that
    // rewrites them has not run.
    void makeEarlierSite()
    {
        for (int number : schema::reports::kDateReports) {
            const auto& report = schema::reports::builtIn(number);
            execute("UPDATE Reports SET RepSQL = ? WHERE RepTitle = ?",
                { std::string(schema::reports::earlierTexts(number).back()), std::string(report.title) });
        }
        execute("DELETE FROM Keys WHERE Key = 'V51'");
    }

    void upgrade()
    {
        schema::CheckVersions({ services::state().data.gDataPath, (root / "program").string(), "pw" });
        ASSERT_TRUE(driver.boxes().empty()) << driver.boxes().front().text;
    }

    // Runs a report through the picker's runner and checks each row against
    // the items' stored dates as the region shows them.
    void check(const ReportCase& c, const Region& region)
    {
        const auto title = std::string(schema::reports::builtIn(c.number).title);
        SCOPED_TRACE(std::to_string(c.number) + " " + title);
        ASSERT_TRUE(RunReport(title, "KD167")) << vb::retry_state().gLastError;
        const auto& grid = forms::instance<frmOutput>().MFG1;
        std::vector<int> dateCols;
        for (const DateColumn& date : c.dates) {
            int col = 1;
            while (col < grid.cols() && grid.text_matrix(0, col) != date.heading)
                ++col;
            ASSERT_LT(col, grid.cols()) << date.heading;
            dateCols.push_back(col);
        }
        Texts ids;
        for (int row = 1; row < grid.rows(); ++row) {
            const std::string id = grid.text_matrix(row, 1);
            ids.push_back(id);
            for (std::size_t d = 0; d < c.dates.size(); ++d)
                EXPECT_EQ(grid.text_matrix(row, dateCols[d]), shownIn(region, item(id).*c.dates[d].stored))
                    << id << " " << c.dates[d].heading;
        }
        Texts expected = c.ids;
        if (!c.ordered) {
            std::sort(ids.begin(), ids.end());
            std::sort(expected.begin(), expected.end());
        }
        EXPECT_EQ(ids, expected);
    }

    void checkInEveryRegion()
    {
        for (const Region& region : kRegions) {
            SCOPED_TRACE(region.name);
            RealRegion entered(region.name);
            ASSERT_TRUE(entered.entered()) << entered.why();
            services::state().flags.gDateFormat = region.hostFormat;
            for (const ReportCase& c : kCases)
                check(c, region);
        }
    }
};

TEST_F(DateReportsTest, ANewSitesReportsFilterAndOrderByTheDatesAndShowThemInTheHostsFormat)
{
    checkInEveryRegion();
}

TEST_F(DateReportsTest, AnUpgradedSitesBuiltInTextsAreRewrittenAndRunAsOnANewSite)
{
    makeEarlierSite();
    upgrade();
    checkInEveryRegion();
}

// A report that compares the items' dates with today through the current
// date variable: the date it puts into the query reads as today in every
// region, on a day whose number could be a month's too, and a text or a
// column heading shows today in the host's format. A stored date text
// compared with a date (a literal, the variable, a date function) is
// compared as the date it holds, and an empty one matches nothing.
TEST_F(DateReportsTest, TheCurrentDateVariableReadsAsTodayInEveryRegion)
{
    struct DateRegion {
        const char* name;
        const char* hostFormat;
        const char* shown; // 5 December 2026
    };
    const DateRegion regions[] = {
        { "en_US.UTF-8", "MM/dd/yyyy", "12/05/2026" },
        { "de_DE.UTF-8", "DD/MM/YYYY", "05.12.2026" },
        { "en_GB.UTF-8", "DD/MM/YYYY", "05/12/2026" },
        { "nl_NL.UTF-8", "DD/MM/YYYY", "05-12-2026" },
        { "sv_SE.UTF-8", "YYYY-MM-DD", "2026-12-05" },
    };
    vb::set_clock([] { return vb::DateSerial(2026, 12, 5) + 0.6; });
    clear_reports();
    add_report("ENDED IN A LITERAL", "SELECT E_ID FROM EQUIP WHERE STOREDDATE(E_WARRANTY) <= #_!CD_# ORDER BY E_ID", "0");
    add_report("ENDED ALONE", "SELECT E_ID FROM EQUIP WHERE _!CD_ >= STOREDDATE(E_WARRANTY) ORDER BY E_ID", "0");
    // The stored text compared with the date itself, without STOREDDATE.
    add_report("TEXT IN A LITERAL", "SELECT E_ID FROM EQUIP WHERE E_WARRANTY <= #_!CD_# ORDER BY E_ID", "0");
    add_report("TEXT ALONE", "SELECT E_ID FROM EQUIP WHERE E_WARRANTY <= _!CD_ ORDER BY E_ID", "0");
    add_report("TEXT AND A FUNCTION", "SELECT E_ID FROM EQUIP WHERE DATEADD(~d~, -20, DATE()) > E_WARRANTY ORDER BY E_ID",
        "0");
    add_report("TEXT BETWEEN", "SELECT E_ID FROM EQUIP WHERE E_WARRANTY BETWEEN #1/1/2026# AND _!CD_ ORDER BY E_ID", "0");
    add_report("TODAY SHOWN", "SELECT E_ID, \"_!CD_\" AS [_!CD_] FROM EQUIP WHERE E_ID = ~W-1~", "0");
    auto& grid = forms::instance<frmOutput>().MFG1;
    const auto column = [&grid](int col) {
        Texts texts;
        for (int row = 1; row < grid.rows(); ++row)
            texts.push_back(grid.text_matrix(row, col));
        return texts;
    };
    for (const DateRegion& region : regions) {
        SCOPED_TRACE(region.name);
        RealRegion entered(region.name);
        ASSERT_TRUE(entered.entered()) << entered.why();
        services::state().flags.gDateFormat = region.hostFormat;
        for (const char* title : { "ENDED IN A LITERAL", "ENDED ALONE", "TEXT IN A LITERAL", "TEXT ALONE" }) {
            SCOPED_TRACE(title);
            ASSERT_TRUE(RunReport(title, "KD167")) << vb::retry_state().gLastError;
            // 15 June 2026 and 30 November 2025; neither a later date nor
            // an item without one.
            EXPECT_EQ(column(1), (Texts { "W-3", "W-5" }));
        }
        ASSERT_TRUE(RunReport("TEXT AND A FUNCTION", "KD167")) << vb::retry_state().gLastError;
        EXPECT_EQ(column(1), (Texts { "W-3", "W-5" }));
        ASSERT_TRUE(RunReport("TEXT BETWEEN", "KD167")) << vb::retry_state().gLastError;
        EXPECT_EQ(column(1), (Texts { "W-3" }));
        ASSERT_TRUE(RunReport("TODAY SHOWN", "KD167")) << vb::retry_state().gLastError;
        EXPECT_EQ(grid.text_matrix(0, 2), region.shown);
        EXPECT_EQ(column(2), Texts { region.shown });
    }
    EXPECT_TRUE(driver.boxes().empty());
}

}
}
