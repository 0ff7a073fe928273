/*
 * Checks the built-in reports stored in the Reports table: their texts and levels on a new site,
 * what upgrades do to them, and what they return when run. The upgrade tests first bring a legacy
 * file to the V20 marker, then change rows as a user might, and let CheckVersions run the later
 * steps over them. Expected texts come partly from literals here and partly from the tables in
 * schema::reports. The last test replaces the date macro in each text and opens it as a query.
 */
#include <gtest/gtest.h>

#include <set>

#include "SchemaFixture.h"
#include "platform/vb/Strings.h"
#include "schema/BuiltInReports.h"
#include "schema/CheckVersions.h"
#include "schema/DatabaseBuilders.h"
#include "schema/Upgrades.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

class ReportsTest : public SchemaFixture {
protected:
    // Each row holds title, text and level, at indexes 0, 1 and 2. The query sets no order, so
    // callers that compare whole lists sort them first.
    Rows reports(const std::string& file) const
    {
        return rows(file, "Select RepTitle, RepSQL, MinAccess from Reports");
    }

    // A legacy site brought through its first start: only the V20 marker.
    void upgradeToV20Only()
    {
        schema::BuildLegacyEquipmentDatabase(files.equipmentDb());
        schema::BuildSettingsDatabase(files.settingsDb());
        schema::BuildLegacyConfigDatabase(files.configDb());
        schema::CheckVersions(files);
        // A failed ASSERT returns from this helper only, and the calling test goes on. It also
        // requires the helper to return void.
        ASSERT_EQ(column(files.equipmentDb(), "Select Key from Keys"), std::vector<std::string> { "V20" });
    }

    // Gives the text only when exactly one row has the title. Otherwise the result is a text such
    // as "<0 rows>" or "<2 rows>", so a missing or doubled report shows up as a readable mismatch.
    // The title is joined into the statement, so it must not contain an apostrophe.
    std::string textOf(const std::string& title) const
    {
        auto found = rows(files.equipmentDb(), "Select RepSQL from Reports where RepTitle = '" + title + "'");
        return found.size() == 1 ? found[0][0] : "<" + std::to_string(found.size()) + " rows>";
    }
};

}

TEST_F(ReportsTest, TheThirtyTwoAreSeededExactlyWithTitlesTextsAndLevels)
{
    schema::BuildEquipmentDatabase(files.equipmentDb());
    const Rows stored = reports(files.equipmentDb());
    // Stops the test here if the number is wrong. Together with the 32 distinct titles checked
    // after the loop, it shows that no title is stored twice.
    ASSERT_EQ(stored.size(), 32u);

    std::set<std::string> titles;
    std::set<std::string> administratorsOnly;
    for (const auto& row : stored) {
        titles.insert(row[0]);
        // A title equal to its own upper-case form holds no lower-case letter.
        EXPECT_EQ(row[0], vb::UCase(row[0]));
        // Searching backwards from position 0 can only match at the start, so this tests that the
        // text begins with SELECT.
        EXPECT_EQ(row[1].rfind("SELECT ", 0), 0u) << row[0];
        // Apostrophes are stored as "~" by the report editor; the built-in
        // texts use double quotes and hold neither, except the empty text
        // constant of the template report.
        EXPECT_EQ(row[1].find('~'), std::string::npos) << row[0];
        if (row[0] != "TEMPLATE INFORMATION (BY EQUIPMENT)") {
            EXPECT_EQ(row[1].find('\''), std::string::npos) << row[0];
        }
        EXPECT_TRUE(row[2] == "0" || row[2] == "2") << row[0];
        if (row[2] == "2")
            administratorsOnly.insert(row[0]);
    }
    EXPECT_EQ(titles.size(), 32u);
    EXPECT_EQ(administratorsOnly, (std::set<std::string> { "EQUIPMENT LISTING (WITH FINANCIALS)",
                                      "COST CENTER LISTING", "EQUIPMENT PURCHASE PRICE (BY EQUIPMENT)" }));
    // The title spelled with one R must not be seeded; the report is stored under the spelling
    // looked up further down.
    EXPECT_FALSE(titles.count("EQUIPMENT STILL UNDER WARANTY"));

    // Compared as a literal rather than with builtIn, so that an accidental change to the table of
    // texts is noticed too.
    EXPECT_EQ(textOf("TEMPLATE INFORMATION (BY EQUIPMENT)"),
        "SELECT TV.UTEMPLATE AS [TEMPLATE], TV.EID AS [EQUIPMENT ID], UT.FIELDTITLE AS [FIELD TITLE], "
        "TV.FIELDVALUE AS [VALUE] FROM TEMPLATEVALUE TV, UTEMPLATE UT WHERE UT.FIELDNUM = TV.FIELDNUM "
        "AND UT.UTEMPLATE = TV.UTEMPLATE AND UT.FIELDTITLE <> '' ORDER BY EID, TV.UTEMPLATE, "
        "UT.FIELDTITLE ASC");
    // The date reports read the stored month-first texts as dates.
    EXPECT_EQ(textOf("EQUIPMENT STILL UNDER WARRANTY"),
        "SELECT E_ID AS [EQUIPMENT ID], FORMATSTOREDDATE(E_WARRANTY, \"_!DF_\") As [WARRANTY EXPIRES] From EQUIP "
        "Where STOREDDATE(E_WARRANTY) > DATE()");
    // Runs of two blanks are part of the stored texts.
    EXPECT_EQ(textOf("EQUIPMENT & MODEL LISTING (BY EQUIPMENT)"),
        "SELECT E_ID AS [EQUIPMENT ID], E_MODEL  AS [MODEL] FROM EQUIP ORDER BY E_ID ASC;");
    // The full text is long, so only the part with the double blank is checked.
    EXPECT_NE(textOf("EQUIPMENT LISTING (WITH FINANCIALS)").find("[DEPRECIATION %],  E_ELECTRICAL"),
        std::string::npos);
}

TEST_F(ReportsTest, EveryUpgradePathEndsWithTheSameThirtyTwoRows)
{
    // Built under a name of its own, so that the new file and the upgraded one exist side by side.
    schema::BuildEquipmentDatabase(path("new.mdb"));
    upgradeToV20Only();
    // The helper already made the first call, which stops after V20. This second call runs the
    // remaining steps.
    schema::CheckVersions(files);
    auto upgraded = reports(files.equipmentDb());
    auto built = reports(path("new.mdb"));
    // Rows that were removed and inserted anew may come back in another order. Sorting both sides
    // compares the content alone.
    std::sort(upgraded.begin(), upgraded.end());
    std::sort(built.begin(), built.end());
    EXPECT_EQ(upgraded, built);
}

TEST_F(ReportsTest, LaterStepsTouchOnlyTheirOwnTitles)
{
    upgradeToV20Only();
    const auto& db = files.equipmentDb();
    // The changes are made between the two calls to CheckVersions, so the steps after V20 meet a
    // table that a user has edited. Each statement prepares one kind of change: an added report,
    // an edited text, an edited text with a new level, a new level alone, and two deletions.
    execute(db, "Insert into Reports (RepTitle, RepSQL, MinAccess) values ('MY PUMPS', 'SELECT E_ID FROM EQUIP', '1')");
    execute(db, "Update Reports set RepSQL = 'SELECT BUILDING FROM BUILDING' where RepTitle = 'BUILDING LISTING'");
    execute(db, "Update Reports set RepSQL = 'SELECT 1', MinAccess = '2' where RepTitle = 'CATEGORY LISTING'");
    execute(db, "Update Reports set MinAccess = '1' where RepTitle = 'EQUIPMENT OUT OF WARRANTY'");
    execute(db, "Delete * from Reports where RepTitle = 'RETIRED EQUIPMENT (BY EQUIPMENT)'");
    execute(db, "Delete * from Reports where RepTitle = 'EQUIPMENT PURCHASE PRICE (BY EQUIPMENT)'");

    schema::CheckVersions(files);

    EXPECT_EQ(rows(db, "Select RepSQL, MinAccess from Reports where RepTitle = 'MY PUMPS'"),
        (Rows { { "SELECT E_ID FROM EQUIP", "1" } }));
    // The edit survives, because none of the later steps writes this title.
    EXPECT_EQ(textOf("BUILDING LISTING"), "SELECT BUILDING FROM BUILDING");
    // Removed and inserted anew by the step that rewrote it: edit and level go.
    EXPECT_EQ(rows(db, "Select RepSQL, MinAccess from Reports where RepTitle = 'CATEGORY LISTING'"),
        (Rows { { std::string(schema::reports::builtIn(13).sql), "0" } }));
    // Rewritten in place: the level a user gave stays.
    EXPECT_EQ(rows(db, "Select RepSQL, MinAccess from Reports where RepTitle = 'EQUIPMENT OUT OF WARRANTY'"),
        (Rows { { std::string(schema::reports::builtIn(21).sql), "1" } }));
    // Deleted before a step that inserts it by title: it comes back.
    EXPECT_EQ(textOf("RETIRED EQUIPMENT (BY EQUIPMENT)"), schema::reports::builtIn(30).sql);
    // Deleted and only ever rewritten in place: it stays deleted.
    EXPECT_EQ(textOf("EQUIPMENT PURCHASE PRICE (BY EQUIPMENT)"), "<0 rows>");
}

// A site upgraded by every step before the date reports read the stored
// dates: its date reports hold the texts the earlier steps left, the
// warranty reports comparing the dates' texts.
TEST_F(ReportsTest, AnEarlierSiteGivesItsDateReportsTheFinalTextsUnlessAUserChangedThem)
{
    upgradeToV20Only();
    // Runs the steps directly instead of through CheckVersions, in the order of the table. V20 has
    // already run, and V51 is held back so that it is still outstanding when CheckVersions is
    // called below.
    for (const auto& step : schema::kUpgradeSteps)
        if (step.name != "V20" && step.name != "V51")
            step.run(files);
    ASSERT_TRUE(sink.boxes.empty());
    // The last of a report's earlier texts is the one the steps before V51 should have left.
    // Checking it first makes sure that the changes below start from the expected state.
    for (int number : schema::reports::kDateReports)
        EXPECT_EQ(textOf(std::string(schema::reports::builtIn(number).title)),
            schema::reports::earlierTexts(number).back())
            << number;
    EXPECT_EQ(textOf("EQUIPMENT OUT OF WARRANTY"),
        "SELECT E_ID AS [EQUIPMENT ID], E_WARRANTY As [WARRANTY EXPIRED] From EQUIP Where IsDate (E_WARRANTY) AND "
        "FORMAT(FORMAT(E_WARRANTY, \"MM/DD/YYYY\"), \"_!DF_\") <= FORMAT(NOW, \"_!DF_\")");

    const auto& db = files.equipmentDb();
    const auto earlier = [](int number) { return std::string(schema::reports::earlierTexts(number).back()); };
    // With the added ORDER BY, the text no longer equals one that an earlier step wrote, so it
    // counts as the user's own and must be kept.
    const std::string edited = earlier(21) + " ORDER BY E_ID";
    // Differs from the earlier text only in the case of ASC. It is expected to survive as well, so
    // the step has to compare texts with regard to case.
    const std::string caseOnly = vb::Replace(earlier(27), " ASC", " asc");
    execute(db, "Update Reports set RepSQL = ? where RepTitle = 'EQUIPMENT OUT OF WARRANTY'", { edited });
    execute(db, "Update Reports set RepSQL = ? where RepTitle = 'EQUIPMENT INSTALLATION DATES (BY INSTALLATION DATE)'",
        { caseOnly });
    // Only the level is changed here. The text is still an earlier one, so it is replaced while
    // the level 2 stays.
    execute(db, "Update Reports set MinAccess = '2' where RepTitle = 'EQUIPMENT INSTALLATION DATES (BY EQUIPMENT)'");
    // A text an earlier step wrote and a later one failed to replace.
    execute(db, "Update Reports set RepSQL = ? where RepTitle = 'EQUIPMENT PURCHASE DATES (BY PURCHASE DATE)'",
        { std::string(schema::reports::writtenByV23(29).sql) });
    // Holds the same text as built-in report 27 under a title of the user's. It must stay as it
    // is, so a matching text alone is not enough for a replacement.
    execute(db, "Insert into Reports (RepTitle, RepSQL, MinAccess) values ('MY INSTALLATIONS', ?, '1')", { earlier(27) });
    // Deleted after the steps that insert this title have run. The step still to come only
    // rewrites rows that exist, so the report stays away, unlike in the test before.
    execute(db, "Delete * from Reports where RepTitle = 'RETIRED EQUIPMENT (BY EQUIPMENT)'");

    schema::CheckVersions(files);

    EXPECT_TRUE(sink.boxes.empty());
    // A count of 1 shows that the step was recorded, and recorded once.
    EXPECT_EQ(column(db, "Select count(*) from Keys where Key = 'V51'"), std::vector<std::string> { "1" });
    const auto finalText = [](int number) { return std::string(schema::reports::builtIn(number).sql); };
    // An empty list of rows means that the title must not be in the table at all.
    struct Expected {
        std::string title;
        Rows rows; // text and level of each row of the title
    };
    // A row reading finalText was still an earlier text and is replaced. The two rows reading
    // edited and caseOnly keep what the user wrote. A level of 2 comes from the built-in report
    // for number 10, but from the change made above for number 26.
    const Expected expected[] = {
        { "EQUIPMENT LISTING (WITH FINANCIALS)", { { finalText(10), "2" } } },
        { "EQUIPMENT STILL UNDER WARRANTY", { { finalText(20), "0" } } },
        { "EQUIPMENT OUT OF WARRANTY", { { edited, "0" } } },
        { "EQUIPMENT INSTALLATION DATES (BY EQUIPMENT)", { { finalText(26), "2" } } },
        { "EQUIPMENT INSTALLATION DATES (BY INSTALLATION DATE)", { { caseOnly, "0" } } },
        { "EQUIPMENT PURCHASE DATES (BY EQUIPMENT)", { { finalText(28), "0" } } },
        { "EQUIPMENT PURCHASE DATES (BY PURCHASE DATE)", { { finalText(29), "0" } } },
        { "RETIRED EQUIPMENT (BY EQUIPMENT)", {} },
        { "RETIRED EQUIPMENT (BY RETIRE DATE)", { { finalText(31), "0" } } },
        { "MY INSTALLATIONS", { { earlier(27), "1" } } },
    };
    for (const auto& e : expected)
        EXPECT_EQ(rows(db, "Select RepSQL, MinAccess from Reports where RepTitle = '" + e.title + "'"), e.rows)
            << e.title;
}

// What a user sees of each built-in report on a site with one item that is
// under warranty and retired: its column headings and how many rows it has.
// A column without a name of its own is headed as its table spells it.
TEST_F(ReportsTest, EachBuiltInReportShowsItsHeadingsOnceItsMacroIsReplaced)
{
    using Names = std::vector<std::string>;
    // Headings are compared in column order and with their case.
    const Names fullListing { "EQUIPMENT ID", "DESCRIPTION", "MODEL", "SERIAL NUMBER", "CATEGORY",
        "OPERATING STATUS", "PARENT ITEM", "ELECTRICAL REQUIREMENTS", "VACUUM REQUIREMENTS", "AIR REQUIREMENTS",
        "WATER REQUIREMENTS", "WIDTH", "HEIGHT", "DEPTH", "WEIGHT", "MOVING INSTRUCTIONS--SPECIAL PRECAUTIONS",
        "BUILDING", "FLOOR", "LINE", "LOCATION", "ADDRESS", "CITY", "STATE", "ZIP CODE", "COUNTRY", "Notes",
        "MANUFACTURER", "TEMPLATE" };
    const Names financials { "EQUIPMENT ID", "DESCRIPTION", "MODEL", "SERIAL NUMBER", "CATEGORY",
        "OPERATING STATUS", "PARENT ITEM", "ASSET #", "COST CENTER", "DATE PURCHASED", "WARRANTY EXPIRES",
        "DATE INSTALLED", "DATE RETIRED", "PURCHASE PRICE", "DEPRECIATION %", "ELECTRICAL REQUIREMENTS",
        "VACUUM REQUIREMENTS", "AIR REQUIREMENTS", "WATER REQUIREMENTS", "WIDTH", "HEIGHT", "DEPTH", "WEIGHT",
        "MOVING INSTRUCTIONS--SPECIAL PRECAUTIONS", "BUILDING", "FLOOR", "LINE", "LOCATION", "ADDRESS", "CITY",
        "STATE", "ZIP CODE", "COUNTRY", "Notes", "MANUFACTURER", "TEMPLATE" };
    struct Case {
        int number;
        Names headings;
        // Counts depend on the single item inserted below and on what a new site already holds.
        long rows;
    };
    // Reports over tables that are still empty, such as 12 and 17, give 0 rows but must show their
    // headings all the same. Report 20 finds the item because its warranty runs to 2099, and 21
    // leaves it out for the same reason. Reports 26 to 29 list the item although the insert names
    // no installation or purchase date.
    const Case cases[] = {
        { 1, { "EQUIPMENT ID", "MANUFACTURER" }, 1 },
        { 2, { "MANUFACTURER", "EQUIPMENT ID" }, 1 },
        { 3, { "EQUIPMENT ID", "DESCRIPTION" }, 1 },
        { 4, { "EQUIPMENT ID", "MODEL" }, 1 },
        { 5, { "EQUIPMENT ID", "SERIAL NUMBER" }, 1 },
        { 6, { "EQUIPMENT ID", "CATEGORY" }, 1 },
        { 7, { "EQUIPMENT ID", "CATEGORY" }, 1 },
        { 8, { "EQUIPMENT ID", "PARENT ITEM" }, 1 },
        { 9, fullListing, 1 },
        { 10, financials, 1 },
        { 11, { "EQUIPMENT ID", "TEMPLATE" }, 1 },
        { 12, { "Building" }, 0 },
        { 13, { "CATEGORY" }, 2 }, // the two categories every new site has
        { 14, { "Account" }, 0 },
        { 15, { "TEMPLATE" }, 0 },
        { 16, { "EQUIPMENT ID", "PURCHASE PRICE" }, 1 },
        { 17, { "Floor" }, 0 },
        { 18, { "Line" }, 0 },
        { 19, { "EQUIPMENT ID", "ATTACHMENT" }, 0 },
        { 20, { "EQUIPMENT ID", "WARRANTY EXPIRES" }, 1 },
        { 21, { "EQUIPMENT ID", "WARRANTY EXPIRED" }, 0 },
        { 22, { "EQUIPMENT ID", "WIDTH", "HEIGHT", "DEPTH", "WEIGHT" }, 1 },
        { 23, { "EQUIPMENT ID", "BUILDING", "FLOOR", "LINE", "LOCATION" }, 1 },
        { 24, { "EQUIPMENT ID", "OPERATING STATUS" }, 1 },
        { 25, { "EQUIPMENT ID", "OPERATING STATUS" }, 1 },
        { 26, { "EQUIPMENT ID", "DATE INSTALLED" }, 1 },
        { 27, { "EQUIPMENT ID", "DATE INSTALLED" }, 1 },
        { 28, { "EQUIPMENT ID", "PURCHASE DATE" }, 1 },
        { 29, { "EQUIPMENT ID", "PURCHASE DATE" }, 1 },
        { 30, { "EQUIPMENT ID", "DATE RETIRED" }, 1 },
        { 31, { "EQUIPMENT ID", "DATE RETIRED" }, 1 },
        { 32, { "TEMPLATE", "EQUIPMENT ID", "FIELD TITLE", "VALUE" }, 0 },
    };
    // Adding a built-in report without a case here stops the build.
    static_assert(std::size(cases) == schema::reports::kBuiltInReports.size());

    schema::BuildEquipmentDatabase(files.equipmentDb());
    // The dates are written month first, the way the date reports expect them to be stored. The
    // warranty lies far ahead, so that comparing it with today's date keeps giving the same
    // answer.
    execute(files.equipmentDb(),
        "Insert into Equip (e_ID, e_Desc, e_Warranty, e_DateRetired, e_Width, e_WidthUnit) values "
        "('PUMP-1', 'PUMP', '12/31/2099', '01/15/2020', '10', 'CM')");
    dao::Database db = open(files.equipmentDb());
    for (const auto& c : cases) {
        const auto& report = schema::reports::builtIn(c.number);
        SCOPED_TRACE(std::to_string(c.number) + " " + std::string(report.title));
        // The stored texts carry _!DF_ where a date format belongs, so
        // FORMATSTOREDDATE(E_WARRANTY, "_!DF_") is run with "yyyy-MM-dd" in its place.
        const std::string sql = vb::Replace(report.sql, "_!DF_", "yyyy-MM-dd");
        dao::Recordset rs = db.OpenRecordset(sql);
        Names headings;
        const dao::Fields fields = rs.Fields();
        // Names are taken from the field list and not from a row, so this works for a report
        // without rows too.
        for (long i = 0; i < fields.Count(); ++i)
            headings.push_back(fields(i).Name());
        EXPECT_EQ(headings, c.headings);
        long rows = 0;
        // Counts by walking to the end, so every row is actually fetched and an error in a later
        // row would surface as well.
        for (; !rs.Eof(); rs.MoveNext())
            ++rows;
        EXPECT_EQ(rows, c.rows);
        rs.Close();
    }
    db.Close();
}
