/*
 * Checks the way of a stored report from its SQL text to the output grid: marker expansion,
 * listing by access level, running with retries, and the progress notice of long runs. The
 * expansion is tested as a plain function on a table of cases. The other tests put rows into
 * Reports and Equip, call RunReport or a loader, and look at the windows, message boxes and log it
 * leaves behind. LongReportTest adds a stepped clock and a watcher that notes the notice and the
 * mouse pointer each time the running report lets events through.
 */
#include "reports/ReportsFixture.h"

#include "reports/ReportRunner.h"
#include "reports/ReportVariables.h"
#include "reports/frmOutput.h"
#include "reports/frmRepEdit.h"
#include "reports/frmRepQuery.h"

#include "services/windows/frmWorkProgress.h"
#include "platform/forms/Screen.h"

#include <gtest/gtest.h>

namespace reports {
namespace {

using testing::ReportsFixture;

// The values are picked to cause trouble. The 13th cannot be taken for a month, so a swapped date
// shows up; the name holds both kinds of quote; and one value contains a marker and a "~" itself,
// to show that inserted text is not expanded a second time.
ReportVariableValues sample()
{
    return { "DD/MM/YYYY", "13.12.2026", "05:06:07 pm", "JSMITH", "O'Neil \"Bud\"", "_!UC_ ~", "TECH", "12/13/2026" };
}

TEST(ExpandReportVariables, CaseTable)
{
    struct Case {
        const char* sql;
        const char* expanded;
    };
    // The expansion has to follow whether it is inside '...', "...", [...] or #...#, since the
    // same marker gives different text in each. For _!CD_ that means 12/13/2026 within a date
    // literal, #12/13/2026# standing alone, and 13.12.2026 inside a text or a name. A "~" becomes
    // an apostrophe and so opens and closes a text like one.
    const Case cases[] = {
        { "~A~", "'A'" },
        { "_!DF_|_!CT_|_!CU_", "DD/MM/YYYY|05:06:07 pm|JSMITH" },
        // Today as the query reads it: a date in a date literal or alone,
        // the host's form in a text or a name.
        { "d <= #_!CD_#", "d <= #12/13/2026#" },
        { "d <= _!CD_", "d <= #12/13/2026#" },
        { "#_!CD_ _!CT_#", "#12/13/2026 05:06:07 pm#" },
        { "'_!CD_' AS [_!CD_]", "'13.12.2026' AS [13.12.2026]" },
        { "\"#_!CD_#\"", "\"#13.12.2026#\"" },                 // a "#" in a text opens no date
        { "[ASSET #] & _!CD_ & '#'", "[ASSET #] & #12/13/2026# & '#'" }, // nor one in a name
        { "_!df_ _!Df_", "_!df_ _!Df_" },                          // case-sensitive
        { "x = _!UT_", "x = _!UC_ ~" },                            // a marker or "~" in a value stays
        { "n = ~_!UN_~", "n = 'O''Neil \"Bud\"'" },                // apostrophes doubled in '...'
        { "n = \"_!UN_\"", "n = \"O'Neil \"\"Bud\"\"\"" },         // double quotes doubled in "..."
        { "n = _!UN_", "n = O'Neil \"Bud\"" },                     // outside a literal unchanged
        { "Format(d, \"_!DF_\") & '_!UC_'", "Format(d, \"DD/MM/YYYY\") & 'TECH'" },
        { "'it''s' _!UC_", "'it''s' TECH" },                       // a doubled quote keeps the state
        { "[it's] _!UC_", "[it's] TECH" },                         // an apostrophe in a name opens no text
        { "`x` ~", "`x` '" },                                      // backticks stay
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExpandReportVariables(c.sql, sample()), c.expanded) << c.sql;
}

class ReportRunnerTest : public ReportsFixture { };

TEST_F(ReportRunnerTest, BuiltInReportsRunUnchanged)
{
    // Gives Equip a row, so the built-in reports do not all run over an empty table.
    add_item({ .id = "PUMP-1", .desc = "PUMP" });
    auto db = dao::OpenDatabase(equipment_db());
    auto rs = db.OpenRecordset("SELECT RepTitle, RepSQL FROM Reports");
    std::vector<std::pair<std::string, std::string>> reports;
    // All titles and statements are copied out and the database is closed before the first report
    // runs, so no recordset stays open on Reports meanwhile.
    while (!rs.Eof()) {
        reports.emplace_back(vb::text_of(rs["RepTitle"]), vb::text_of(rs["RepSQL"]));
        rs.MoveNext();
    }
    db.Close();
    ASSERT_EQ(reports.size(), 32u);
    for (const auto& [title, sql] : reports) {
        // A report without markers must come through untouched, which also means it may not
        // contain a "~", because that would turn into an apostrophe.
        if (sql.find("_!") == std::string::npos) {
            EXPECT_EQ(ExpandReportVariables(sql), sql) << title;
        }
        EXPECT_TRUE(RunReport(title, "KD167")) << title << ": " << vb::retry_state().gLastError;
    }
    EXPECT_TRUE(driver.boxes().empty());
}

TEST_F(ReportRunnerTest, ListingPerLevel)
{
    clear_reports();
    // Titles are listed trimmed and in capitals, so " r2 " appears as "R2". The two odd rows fix
    // how a missing level is read: NULL is listed for level "2" only, while empty text is listed
    // from level "1" up.
    add_report("r0", "SELECT 1", "0");
    add_report("R1", "SELECT 1", "1");
    add_report(" r2 ", "SELECT 1", "2");
    add_report("RNULL", "SELECT 1", vb::Variant::null());
    add_report("REMPTY", "SELECT 1", "");
    struct Case {
        const char* level;
        bool loaded;
        std::vector<std::string> titles;
    };
    // The expected lists are also in sorted order: REMPTY comes before RNULL although it was added
    // after it.
    const Case cases[] = {
        { "2", true, { "R0", "R1", "R2", "REMPTY", "RNULL" } },
        { "1", true, { "R0", "R1", "REMPTY" } },
        { "0", true, { "R0" } },
        { "9", true, { "R0" } },   // an unknown level lists what every account may run
        { "", true, { "R0" } },
        { "2", false, { "R0", "R1", "R2", "REMPTY", "RNULL" } }, // unread settings: the level stays
    };
    for (const Case& c : cases) {
        services::state().account.gAccessLevel = c.level;
        services::state().settings.gSettingsLoaded = c.loaded;
        LoadAvailableReports();
        EXPECT_EQ(entries(forms::instance<frmRepQuery>().List1), c.titles) << c.level << c.loaded;
    }
    EXPECT_TRUE(driver.boxes().empty());
}

TEST_F(ReportRunnerTest, EditorTitlesCountAndEmptyTable)
{
    LoadReportTitles();
    auto& f = forms::instance<frmRepEdit>();
    EXPECT_EQ(f.Label4.caption(), "32");
    EXPECT_EQ(f.List1.list_index(), 0);
    EXPECT_FALSE(f.Text1.text().empty());
    // Drops the editor window, so the second half starts from a new one and cannot pass on the
    // captions and list left by the first load.
    forms::reset_windows();
    ConnectReports();
    clear_reports();
    LoadReportTitles();
    auto& g = forms::instance<frmRepEdit>();
    EXPECT_EQ(g.Label4.caption(), "0");
    // With no reports there is no first entry to select, so the index is -1 rather than 0.
    EXPECT_EQ(g.List1.list_index(), -1);
    break_data_folder();
    LoadReportTitles();
    // Exactly one box also shows that the two loads before it, the one from the empty table
    // included, raised none.
    ASSERT_EQ(driver.boxes().size(), 1u);
    EXPECT_EQ(driver.last_box().title, "KD165 : Retrieval Error");
}

TEST_F(ReportRunnerTest, RunFailuresReportAfterTheRetries)
{
    // Three attempts are allowed, yet each failing report must leave one message box and one new
    // log line, not one for each attempt.
    vb::retry_state().gRetryLimit = 3;
    clear_reports();
    add_report("BLANK", " ", "0");
    add_report("SYNTAX", "SELEC nothing", "0");
    add_report("CHANGE", "UPDATE Equip SET e_Desc = 'X'", "0");
    add_item({ .id = "A1", .desc = "KEEP" });
    struct Case {
        const char* title;
        const char* code;
    };
    // GONE has no row in Reports, BLANK has no statement, SYNTAX cannot be parsed and CHANGE is
    // not a query that returns rows. The code handed to RunReport must come back in the box title,
    // which is why it varies between the cases.
    for (const Case c : { Case { "GONE", "KD167" }, Case { "BLANK", "KD140" }, Case { "SYNTAX", "KD167" },
             Case { "CHANGE", "KD140" } }) {
        driver.clear_boxes();
        const std::size_t logs = log_lines().size();
        EXPECT_FALSE(RunReport(c.title, c.code)) << c.title;
        ASSERT_EQ(driver.boxes().size(), 1u) << c.title;
        EXPECT_EQ(driver.last_box().title, std::string(c.code) + " : Retrieval Error");
        // A search from the end limited to position 0 matches only at the start, so this is a
        // prefix test; the error details after the bracket may vary.
        EXPECT_EQ(driver.last_box().text.rfind("Could not retrieve data from database.\r\n(", 0), 0u);
        EXPECT_EQ(log_lines().size(), logs + 1);
    }
    // CHANGE ran last, so the last box is still its own. The item read back below shows that the
    // UPDATE was refused before it altered anything, not just reported.
    EXPECT_NE(driver.last_box().text.find("3219"), std::string::npos) << driver.last_box().text;
    auto db = dao::OpenDatabase(equipment_db());
    EXPECT_EQ(vb::text_of(db.OpenRecordset("SELECT e_Desc FROM Equip")["e_Desc"]), "KEEP");
    db.Close();
}

// A stored report nested without end is refused like any report with bad
// syntax, for whoever runs it, instead of ending the program.
TEST_F(ReportRunnerTest, AReportNestedWithoutEndIsASyntaxError)
{
    clear_reports();
    // Each sign or NOT applies to everything after it, so a parser that calls itself for each one
    // would go 300,000 or 100,000 levels deep and exhaust the stack. BAD is an ordinary syntax
    // error, and all three must end with the same error number.
    add_report("PLUSES", "SELECT " + std::string(300000, '+'), "0");
    add_report("NOTS", "SELECT e_ID FROM Equip WHERE " + [] {
        std::string nots;
        for (int i = 0; i < 100000; ++i)
            nots += "NOT ";
        return nots;
    }() + "e_ID = 'A'", "0");
    add_report("BAD", "SELECT e_ID FROM Equip WHERE", "0");
    for (const char* title : { "PLUSES", "NOTS", "BAD" }) {
        driver.clear_boxes();
        EXPECT_FALSE(RunReport(title, "KD167")) << title;
        ASSERT_EQ(driver.boxes().size(), 1u) << title;
        EXPECT_EQ(driver.last_box().title, "KD167 : Retrieval Error");
        EXPECT_NE(driver.last_box().text.find("3075"), std::string::npos) << driver.last_box().text;
    }
}

TEST_F(ReportRunnerTest, GridShapeAndWidths)
{
    clear_reports();
    std::string cols;
    // Builds "'v1' AS c1, 'v2' AS c2" and so on up to c25. The values are constants, so a cell's
    // text tells which column it came from.
    for (int i = 1; i <= 25; ++i)
        cols += (i > 1 ? ", " : "") + std::string("'v") + std::to_string(i) + "' AS c" + std::to_string(i);
    add_report("WIDE", "SELECT " + cols + " FROM Equip", "0");
    add_item({ .id = "A1" });
    add_item({ .id = "A2" });
    settings::display_settings().gOutCellWidth = "1800";
    ASSERT_TRUE(RunReport("WIDE", "KD167"));
    auto& grid = forms::instance<frmOutput>().MFG1;
    // Two items and the heading row make 3 rows; 25 fields and the narrow, empty column 0 make 26
    // columns. Field n therefore sits in grid column n.
    EXPECT_EQ(grid.rows(), 3);
    EXPECT_EQ(grid.cols(), 26);
    EXPECT_EQ(grid.text_matrix(0, 1), "c1");
    EXPECT_EQ(grid.text_matrix(2, 25), "v25");
    EXPECT_EQ(grid.text_matrix(1, 0), "");
    EXPECT_EQ(grid.col_width(0), 200);
    EXPECT_EQ(grid.col_width(1), 1800);
    // The width setting reaches columns 1 to 20 only; column 21 and those after it keep the grid's
    // default, however many fields the report has.
    EXPECT_EQ(grid.col_width(20), 1800);
    EXPECT_EQ(grid.col_width(21), forms::FlexGrid::kDefaultColWidth);
    settings::display_settings().gOutCellWidth = "wide";
    // The grid reference taken after the first run is used again, so a second run has to fill the
    // same window rather than replace it.
    ASSERT_TRUE(RunReport("WIDE", "KD167"));
    EXPECT_EQ(grid.col_width(0), 200);
    EXPECT_EQ(grid.col_width(1), 1800); // kept: a width that is no number sets nothing
}

// 40 items read in every pair: 1,600 rows, the pairs of the last item last.
class LongReportTest : public ReportRunnerTest {
protected:
    // Runs after the base fixture is set up and replaces its built-in reports with two long ones.
    // EQ39 is added last, so its pairs are read last and LATE FAULT fails on the CDate of "no
    // date" only once many good rows are behind it.
    LongReportTest()
    {
        clear_reports();
        for (int i = 0; i < 40; ++i)
            add_item({ .id = "EQ" + std::to_string(i) });
        add_report("EVERY PAIR", "SELECT a.e_ID, b.e_ID AS other FROM Equip a, Equip b", "0");
        // Fails on the pairs of the last item, after 1,560 rows.
        add_report("LATE FAULT",
            "SELECT a.e_ID, CDate(IIf(a.e_ID = ~EQ39~, ~no date~, ~01/02/2020~)) AS d FROM Equip a, Equip b", "0");
        // Called whenever the running report lets events through. A notice that is hidden or not
        // topmost is recorded as "hidden or under", which then fails the text comparison in the
        // test instead of being passed over.
        driver.watch_busy_do_events([this] {
            auto& notice = forms::instance<services::frmWorkProgress>();
            // Above all: the picker that starts a report is modal.
            const bool over_all = notice.visible() && notice.top_most();
            seen.push_back(over_all ? notice.Label1.caption() + " | " + notice.Label2.caption() : "hidden or under");
            pointers.push_back(forms::screen().mouse_pointer());
        });
    }

    std::vector<std::string> seen; // the notice at each run of the events
    // Filled together with seen, so an entry here belongs to the notice at the same index.
    std::vector<int> pointers;
};

TEST_F(LongReportTest, AfterASecondTheRowsReadSoFarShowWhileTheUsersInputWaits)
{
    // Within the second nothing shows and no events run.
    ASSERT_TRUE(RunReport("EVERY PAIR", "KD167"));
    EXPECT_EQ(driver.busy_do_events_count(), 0);
    EXPECT_FALSE(forms::is_loaded<services::frmWorkProgress>());

    // With 0.3 added at each look, four looks make 1.2 and pass the one-second limit, so the test
    // needs no real waiting.
    driver.set_clock_step(0.3); // each look at the clock finds it later
    ASSERT_TRUE(RunReport("EVERY PAIR", "KD167"));
    // At least two notices are needed, or the check below that the count grows would prove
    // nothing.
    ASSERT_GE(seen.size(), 2u);
    long last = 0;
    for (const std::string& notice : seen) {
        const std::string shown = "Running report... please wait. | Rows read: ";
        ASSERT_EQ(notice.rfind(shown, 0), 0u) << notice;
        const long rows = std::stol(notice.substr(shown.size()));
        // Starting from 0, this makes the first notice show at least one row and each later one
        // more than the one before. The upper bound is 40 times 40 pairs.
        EXPECT_GT(rows, last);
        EXPECT_LE(rows, 1600);
        last = rows;
    }
    EXPECT_EQ(pointers.front(), forms::vbHourglass);
    // Nothing the user did can have run meanwhile, and the notice and the
    // hourglass are gone before the output window opens.
    EXPECT_EQ(driver.do_events_count(), 0);
    EXPECT_FALSE(forms::is_loaded<services::frmWorkProgress>());
    EXPECT_EQ(forms::screen().mouse_pointer(), forms::vbDefault);
    // The 1,600 pairs and the heading row: showing progress must not drop or repeat a row.
    EXPECT_EQ(forms::instance<frmOutput>().MFG1.rows(), 1601);
}

TEST_F(LongReportTest, AReportThatFailsAfterShowingItsProgressTakesTheNoticeAwayBeforeItsReport)
{
    vb::retry_state().gRetryLimit = 2;
    driver.set_clock_step(0.3);
    // Starts as true, so the test also fails if the box handler is never called. The handler looks
    // at the moment the box is up, since a check after RunReport could not tell whether the notice
    // had gone before or after it.
    bool notice_under_box = true;
    driver.answer_with([&](const forms::MessageBoxRequest&) {
        notice_under_box = forms::is_loaded<services::frmWorkProgress>();
        return forms::vbOK;
    });
    EXPECT_FALSE(RunReport("LATE FAULT", "KD167"));
    // Makes sure the notice really was shown before the failure; without this, a report failing
    // early would pass the remaining checks for the wrong reason.
    ASSERT_FALSE(seen.empty());
    ASSERT_EQ(driver.boxes().size(), 1u);
    EXPECT_EQ(driver.last_box().title, "KD167 : Retrieval Error");
    EXPECT_FALSE(notice_under_box);
    EXPECT_EQ(forms::screen().mouse_pointer(), forms::vbDefault);
}

}
}
