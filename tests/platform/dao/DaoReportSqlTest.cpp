/*
 * Runs the 32 stored report queries against a small seeded database and checks their column names,
 * row counts, order and values. Each report's SQL is expanded with a date format, opened through
 * the fixture's database and compared with the expected shape or with single columns. The seeded
 * items are chosen so that case, Null, empty texts and invalid dates each change some result, so a
 * new or altered item shifts many expectations. The later tests compare two ways of reading the
 * same SQL, a recordset and a row-by-row reader, and run further queries between the rows of a
 * reading. The regional date format and the clock are set outside the fixture object, so every
 * test sets them at the start and resets them at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

#include "DaoTestSupport.h"
#include "platform/dao/Database.h"
#include "platform/vb/Dates.h"
#include "platform/vb/Error.h"

// The built-in reports exactly as stored, run the way the report runner runs
// them: every "~" turned into "'" and "_!DF_" into the host's date format.

using dao_test::column_values;
using Values = std::vector<std::string>;

namespace {

// Holds one report before expansion: sql still contains the date format mark, so it must pass
// through expanded before it is run.
struct StoredReport {
    int number;
    const char* title;
    const char* sql;
};

// Entries must stay in order of number without gaps, because report() finds number n at index n -
// 1. Raw string literals let the double quotes inside the SQL stand unescaped.
const StoredReport kReports[] = {
    { 1, "EQUIPMENT & MANUFACTURER LISTING (BY EQUIPMENT)", R"sql(SELECT E_ID AS [EQUIPMENT ID], EMANUFACTURER AS [MANUFACTURER] FROM EQUIP ORDER BY E_ID ASC;)sql" },
    { 2, "EQUIPMENT & MANUFACTURER LISTING (BY MANUFACTURER)", R"sql(SELECT EMANUFACTURER AS [MANUFACTURER], E_ID AS [EQUIPMENT ID] FROM EQUIP ORDER BY EMANUFACTURER ASC;)sql" },
    { 3, "EQUIPMENT ID & DESCRIPTION LISTING", R"sql(SELECT E_ID AS [EQUIPMENT ID], E_DESC AS [DESCRIPTION] FROM EQUIP ORDER BY E_ID ASC;)sql" },
    { 4, "EQUIPMENT & MODEL LISTING (BY EQUIPMENT)", R"sql(SELECT E_ID AS [EQUIPMENT ID], E_MODEL  AS [MODEL] FROM EQUIP ORDER BY E_ID ASC;)sql" },
    { 5, "EQUIPMENT & SERIAL NUMBER LISTING (BY EQUIPMENT)", R"sql(SELECT E_ID AS [EQUIPMENT ID], E_SERIAL AS [SERIAL NUMBER] FROM EQUIP ORDER BY E_ID ASC;)sql" },
    { 6, "EQUIPMENT & CATEGORY LISTING (BY CATEGORY)", R"sql(SELECT E_ID AS [EQUIPMENT ID], E_CAT AS [CATEGORY] FROM EQUIP ORDER BY E_CAT ASC;)sql" },
    { 7, "EQUIPMENT & CATEGORY LISTING (BY EQUIPMENT)", R"sql(SELECT E_ID AS [EQUIPMENT ID], E_CAT AS [CATEGORY] FROM EQUIP ORDER BY E_ID ASC;)sql" },
    { 8, "EQUIPMENT & PARENT ITEM LISTING (BY EQUIPMENT)", R"sql(SELECT E_ID AS [EQUIPMENT ID], PARENTITEM AS [PARENT ITEM] FROM EQUIP ORDER BY E_ID, PARENTITEM ASC;)sql" },
    { 9, "EQUIPMENT LISTING", R"sql(SELECT E_ID AS [EQUIPMENT ID], E_DESC AS [DESCRIPTION], E_MODEL AS [MODEL], E_SERIAL AS [SERIAL NUMBER], E_CAT AS [CATEGORY], E_STATUS AS [OPERATING STATUS], PARENTITEM AS [PARENT ITEM], E_ELECTRICAL AS [ELECTRICAL REQUIREMENTS], E_VACUUM  AS [VACUUM REQUIREMENTS], E_AIR AS [AIR REQUIREMENTS], E_WATER AS [WATER REQUIREMENTS], E_WIDTH + " " + E_WIDTHUNIT AS [WIDTH], E_HEIGHT + " "  + E_HEIGHTUNIT AS [HEIGHT], E_DEPTH + " " + E_DEPTHUNIT AS [DEPTH], E_WEIGHT + " " + E_WEIGHTUNIT AS [WEIGHT], E_FACNOTES AS [MOVING INSTRUCTIONS--SPECIAL PRECAUTIONS], E_BLDG AS [BUILDING], E_FLOOR AS [FLOOR], E_LINE AS [LINE], E_LOCATION AS [LOCATION], E_BLDADDRESS AS [ADDRESS], E_BLDCITY AS [CITY], E_BLDSTATE AS [STATE], E_BLDZIP AS [ZIP CODE], E_BLDCOUNTRY AS [COUNTRY], NOTES, EMANUFACTURER AS [MANUFACTURER], ETEMPLATE AS [TEMPLATE] From EQUIP ORDER BY E_ID ASC;)sql" },
    { 10, "EQUIPMENT LISTING (WITH FINANCIALS)", R"sql(SELECT E_ID AS [EQUIPMENT ID], E_DESC AS [DESCRIPTION], E_MODEL AS [MODEL], E_SERIAL AS [SERIAL NUMBER], E_CAT AS [CATEGORY], E_STATUS AS [OPERATING STATUS], PARENTITEM AS [PARENT ITEM], E_ASSET AS [ASSET #], E_COSTCENTER AS [COST CENTER], FORMATSTOREDDATE(E_PURCHASED, "_!DF_") AS [DATE PURCHASED], FORMATSTOREDDATE(E_WARRANTY, "_!DF_") AS [WARRANTY EXPIRES], FORMATSTOREDDATE(E_DATEINSTALLED, "_!DF_") AS [DATE INSTALLED], FORMATSTOREDDATE(E_DATERETIRED, "_!DF_") AS [DATE RETIRED], E_PURCHASE + " " + E_CURR AS [PURCHASE PRICE], E_DEPPERCENT + " PER " + E_DEPPER AS [DEPRECIATION %],  E_ELECTRICAL AS [ELECTRICAL REQUIREMENTS], E_VACUUM  AS [VACUUM REQUIREMENTS], E_AIR AS [AIR REQUIREMENTS], E_WATER AS [WATER REQUIREMENTS], E_WIDTH + " " + E_WIDTHUNIT AS [WIDTH], E_HEIGHT + " "  + E_HEIGHTUNIT AS [HEIGHT], E_DEPTH + " " + E_DEPTHUNIT AS [DEPTH], E_WEIGHT + " " + E_WEIGHTUNIT AS [WEIGHT], E_FACNOTES AS [MOVING INSTRUCTIONS--SPECIAL PRECAUTIONS], E_BLDG AS [BUILDING], E_FLOOR AS [FLOOR], E_LINE AS [LINE], E_LOCATION AS [LOCATION], E_BLDADDRESS AS [ADDRESS], E_BLDCITY AS [CITY], E_BLDSTATE AS [STATE], E_BLDZIP AS [ZIP CODE], E_BLDCOUNTRY AS [COUNTRY], NOTES, EMANUFACTURER AS [MANUFACTURER], ETEMPLATE AS [TEMPLATE] FROM EQUIP ORDER BY E_ID ASC;)sql" },
    { 11, "EQUIPMENT & TEMPLATE LISTING (BY EQUIPMENT)", R"sql(SELECT E_ID AS [EQUIPMENT ID], ETEMPLATE AS [TEMPLATE] FROM EQUIP ORDER BY E_ID ASC;)sql" },
    { 12, "BUILDING LISTING", R"sql(SELECT * FROM BUILDING ORDER BY BUILDING ASC;)sql" },
    { 13, "CATEGORY LISTING", R"sql(SELECT CLASS AS [CATEGORY] FROM CLASS ORDER BY CLASS ASC;)sql" },
    { 14, "COST CENTER LISTING", R"sql(SELECT ACCOUNT FROM COSTCENTERS ORDER BY ACCOUNT ASC;)sql" },
    { 15, "TEMPLATE LISTING", R"sql(SELECT ETNAME AS [TEMPLATE] FROM ETEMPLATE ORDER BY ETNAME ASC;)sql" },
    { 16, "EQUIPMENT PURCHASE PRICE (BY EQUIPMENT)", R"sql(SELECT E_ID AS [EQUIPMENT ID], E_PURCHASE + " " + E_CURR AS [PURCHASE PRICE] FROM EQUIP ORDER BY E_ID ASC;)sql" },
    { 17, "FLOOR LISTING", R"sql(SELECT FLOOR FROM FLOOR ORDER BY FLOOR ASC;)sql" },
    { 18, "LINE LISTING", R"sql(SELECT LINE FROM LINE ORDER BY LINE ASC;)sql" },
    { 19, "EQUIPMENT & ATTACHMENT LISTING (BY EQUIPMENT)", R"sql(SELECT E_ID AS [EQUIPMENT ID], ATTACHNAME AS [ATTACHMENT] From EQUIP, EATTACH Where E_ID = EID ORDER BY E_ID ASC;)sql" },
    { 20, "EQUIPMENT STILL UNDER WARRANTY", R"sql(SELECT E_ID AS [EQUIPMENT ID], FORMATSTOREDDATE(E_WARRANTY, "_!DF_") As [WARRANTY EXPIRES] From EQUIP Where STOREDDATE(E_WARRANTY) > DATE())sql" },
    { 21, "EQUIPMENT OUT OF WARRANTY", R"sql(SELECT E_ID AS [EQUIPMENT ID], FORMATSTOREDDATE(E_WARRANTY, "_!DF_") As [WARRANTY EXPIRED] From EQUIP Where STOREDDATE(E_WARRANTY) <= DATE())sql" },
    { 22, "EQUIPMENT DIMENSIONS LISTING", R"sql(SELECT E_ID AS [EQUIPMENT ID], E_WIDTH + " " +  E_WIDTHUNIT AS [WIDTH], E_HEIGHT + " " + E_HEIGHTUNIT AS [HEIGHT], E_DEPTH + " " + E_DEPTHUNIT AS [DEPTH], E_WEIGHT + " " + E_WEIGHTUNIT AS [WEIGHT] FROM EQUIP ORDER BY E_ID ASC;)sql" },
    { 23, "EQUIPMENT & LOCATION LISTING (BY EQUIPMENT)", R"sql(SELECT E_ID AS [EQUIPMENT ID], E_BLDG AS [BUILDING], E_FLOOR AS [FLOOR], E_LINE AS [LINE], E_LOCATION AS [LOCATION] FROM EQUIP ORDER BY E_ID ASC;)sql" },
    { 24, "EQUIPMENT & OPERATING STATUS (BY EQUIPMENT)", R"sql(SELECT E_ID AS [EQUIPMENT ID], E_STATUS AS [OPERATING STATUS] FROM EQUIP ORDER BY E_ID ASC;)sql" },
    { 25, "EQUIPMENT & OPERATING STATUS (BY OPERATING STATUS)", R"sql(SELECT E_ID AS [EQUIPMENT ID], E_STATUS AS [OPERATING STATUS] FROM EQUIP ORDER BY E_STATUS ASC;)sql" },
    { 26, "EQUIPMENT INSTALLATION DATES (BY EQUIPMENT)", R"sql(SELECT E_ID AS [EQUIPMENT ID], FORMATSTOREDDATE(E_DATEINSTALLED, "_!DF_") AS [DATE INSTALLED] FROM EQUIP ORDER BY E_ID ASC)sql" },
    { 27, "EQUIPMENT INSTALLATION DATES (BY INSTALLATION DATE)", R"sql(SELECT E_ID AS [EQUIPMENT ID], FORMATSTOREDDATE(E_DATEINSTALLED, "_!DF_") AS [DATE INSTALLED] FROM EQUIP ORDER BY STOREDDATE(E_DATEINSTALLED) ASC)sql" },
    { 28, "EQUIPMENT PURCHASE DATES (BY EQUIPMENT)", R"sql(SELECT E_ID AS [EQUIPMENT ID], FORMATSTOREDDATE(E_PURCHASED, "_!DF_") AS [PURCHASE DATE] FROM EQUIP ORDER BY E_ID ASC)sql" },
    { 29, "EQUIPMENT PURCHASE DATES (BY PURCHASE DATE)", R"sql(SELECT E_ID AS [EQUIPMENT ID], FORMATSTOREDDATE(E_PURCHASED, "_!DF_") AS [PURCHASE DATE] FROM EQUIP ORDER BY STOREDDATE(E_PURCHASED) ASC)sql" },
    { 30, "RETIRED EQUIPMENT (BY EQUIPMENT)", R"sql(SELECT E_ID AS [EQUIPMENT ID], FORMATSTOREDDATE(E_DATERETIRED, "_!DF_") AS [DATE RETIRED] FROM EQUIP WHERE STOREDDATE(E_DATERETIRED) IS NOT NULL ORDER BY E_ID ASC)sql" },
    { 31, "RETIRED EQUIPMENT (BY RETIRE DATE)", R"sql(SELECT E_ID AS [EQUIPMENT ID], FORMATSTOREDDATE(E_DATERETIRED, "_!DF_") AS [DATE RETIRED] FROM EQUIP WHERE STOREDDATE(E_DATERETIRED) IS NOT NULL ORDER BY STOREDDATE(E_DATERETIRED))sql" },
    { 32, "TEMPLATE INFORMATION (BY EQUIPMENT)", R"sql(SELECT TV.UTEMPLATE AS [TEMPLATE], TV.EID AS [EQUIPMENT ID], UT.FIELDTITLE AS [FIELD TITLE], TV.FIELDVALUE AS [VALUE] FROM TEMPLATEVALUE TV, UTEMPLATE UT WHERE UT.FIELDNUM = TV.FIELDNUM AND UT.UTEMPLATE = TV.UTEMPLATE AND UT.FIELDTITLE <> '' ORDER BY EID, TV.UTEMPLATE, UT.FIELDTITLE ASC)sql" },
};

// The find text must not be empty, or the search would match at every step and never end.
std::string replace_all(std::string text, const std::string& find, const std::string& with)
{
    // The search resumes behind the inserted text, so a replacement that contains the searched
    // text is not replaced again. In "a~b~" the first match is at 1 and the next search starts at
    // 2.
    for (std::size_t at = text.find(find); at != std::string::npos; at = text.find(find, at + with.size()))
        text.replace(at, find.size(), with);
    return text;
}

std::string expanded(const StoredReport& report, const std::string& date_format)
{
    // The quotes are replaced first, so the date format is inserted as given and never searched
    // for "~".
    return replace_all(replace_all(report.sql, "~", "'"), "_!DF_", date_format);
}

const StoredReport& report(int number)
{
    // Numbers count from 1, so report 1 is at index 0. There is no range check: callers must pass
    // 1 to 32.
    return kReports[number - 1];
}

// Equip as the current schema has it: 45 text and memo columns.
const dao_test::TextColumn kEquipColumns[] = {
    { "e_ID", 25, true }, { "e_Desc", 50, true }, { "e_Model", 50, true }, { "e_Serial", 50, true },
    { "e_Cat", 50, true }, { "e_Status", 50, true }, { "e_Asset", 30, true }, { "e_CostCenter", 40, true },
    { "e_Purchased", 15, true }, { "e_Warranty", 15, true }, { "e_DateInstalled", 15, true },
    { "e_DateRetired", 15, true }, { "e_Purchase", 30, true }, { "e_DepPercent", 4, true }, { "e_DepPer", 20, true },
    { "e_Curr", 50, true }, { "e_Electrical", 50, true }, { "e_Vacuum", 50, true }, { "e_Air", 50, true },
    { "e_Water", 50, true }, { "e_Width", 15, true }, { "e_WidthUnit", 15, true }, { "e_Height", 15, true },
    { "e_HeightUnit", 15, true }, { "e_Depth", 15, true }, { "e_DepthUnit", 15, true }, { "e_Weight", 15, true },
    { "e_WeightUnit", 15, true }, { "e_FacNotes", 0, true }, { "e_Bldg", 50, true }, { "e_Floor", 50, true },
    { "e_Line", 50, true }, { "e_Location", 50, true }, { "e_BldAddress", 50, true }, { "e_BldCity", 50, true },
    { "e_BldState", 50, true }, { "e_BldZip", 30, true }, { "e_BldCountry", 50, true }, { "Notes", 0, true },
    { "ParentItem", 25, true }, { "eManufacturer", 80, true }, { "eTemplate", 25, true }, { "Image", 0, true },
    { "Last_Updated", 30, true }, { "Updated_By", 30, true },
};

using Row = std::map<std::string, vb::Variant>;

// Seeds five items and the lookup tables the reports read. In e_ID order the items are Boiler,
// FAN-1, PUMP-10, pump-2 and VALVE-1, which is why tests read PUMP-10's values at index 2.
class DaoReportSql : public ::testing::Test {
protected:
    void SetUp() override
    {
        vb::set_regional_short_date_format("M/d/yyyy");
        // A date is a count of days with the time as its fraction, so 0.25 puts the clock at 06:00
        // on June 1, 2024. A fixed day keeps the warranty reports from changing their results as
        // real time passes.
        vb::set_clock([] { return vb::DateSerial(2024, 6, 1) + 0.25; });
        db = dao::CreateDatabase(folder.file("gEInfo.mdb"));
        dao_test::create_table(db, "Equip", { std::begin(kEquipColumns), std::end(kEquipColumns) });
        // The most completely filled item; its price, depreciation, width and notes are the values
        // that the tests of joined texts look for.
        insert_item({ { "e_ID", "PUMP-10" }, { "e_Desc", "Feed pump" }, { "e_Cat", "PUMPS" }, { "e_Asset", "A-1" },
            { "e_Purchased", "01/15/2020" }, { "e_Warranty", "12/31/2030" }, { "e_DateInstalled", "02/01/2020" },
            { "e_Purchase", "1000" }, { "e_Curr", "USD" }, { "e_DepPercent", "10%" }, { "e_DepPer", "YEARLY" },
            { "e_Width", "10" }, { "e_WidthUnit", "CM" }, { "e_FacNotes", "Lift with care" },
            { "eManufacturer", "ACME" }, { "eTemplate", "PUMPS" }, { "Notes", "spare seals" } });
        // The unit is Null while the width is "12", which separates a Null part from an empty one.
        // The key sorts after PUMP-10 because keys compare as text and "1" comes before "2".
        insert_item({ { "e_ID", "pump-2" }, { "e_Cat", "pumps" }, { "e_Warranty", "01/15/2021" },
            { "e_Purchased", "03/01/2019" }, { "e_Width", "12" }, { "e_WidthUnit", vb::Variant::null() },
            { "eManufacturer", vb::Variant::null() }, { "e_DateInstalled", "11/20/2019" } });
        // The only item with a valid retirement date, and so the only row of reports 30 and 31.
        // Its manufacturer differs from PUMP-10's only in case.
        insert_item({ { "e_ID", "VALVE-1" }, { "e_Cat", "VALVES" }, { "e_DateRetired", "06/30/2023" },
            { "e_DateInstalled", "03/10/2019" }, { "eManufacturer", "acme" } });
        // Month 13 with day 45 is no date, and neither is "not known", so this item must appear in
        // neither the retired nor the warranty reports.
        insert_item({ { "e_ID", "Boiler" }, { "e_Cat", "HEAT" }, { "e_DateRetired", "13/45/2022" },
            { "e_Warranty", "not known" }, { "eManufacturer", "Burner Co" } });
        // The warranty ended in December 2023, before the fixed clock; compared as month-first
        // text, "12/01/2023" would wrongly count as later than "06/01/2024".
        insert_item({ { "e_ID", "FAN-1" }, { "e_Cat", "GENERAL" }, { "e_Warranty", "12/01/2023" },
            { "eManufacturer", "Zephyr" } });

        // Each list below is inserted out of order or in mixed case, so the listing reports have
        // to sort to give the expected result.
        single_column_table("Class", "Class", { "GENERAL", "RETIRED", "PUMPS", "valves" });
        single_column_table("Building", "Building", { "MAIN", "annex" });
        single_column_table("CostCenters", "Account", { "CC2", "cc1" });
        single_column_table("eTemplate", "etName", { "Valves", "PUMPS" });
        single_column_table("Floor", "Floor", { "2", "1" });
        single_column_table("Line", "Line", { "B", "a" });

        dao_test::create_table(db, "eAttach",
            { { "eID", 25, false }, { "AttachName", 50, false }, { "AttachPath", 0, false }, { "AttachPic", 1, false } });
        // Each row of the array decays to a pointer to its first text, so the loop needs an
        // explicit list of rows; one added to the array must be added here as well.
        for (const char* const* row : { kAttachments[0], kAttachments[1], kAttachments[2] })
            db.Execute("Insert into eAttach (eID, AttachName, AttachPath, AttachPic) values (?, ?, ?, ?)",
                dao::dbFailOnError, { vb::Variant(row[0]), vb::Variant(row[1]), vb::Variant(row[2]), vb::Variant("6") });

        dao_test::create_table(db, "UTemplate", { { "uTemplate", 25, false }, { "FieldNum", 2, false }, { "FieldTitle", 30, true } });
        dao_test::create_table(db, "TemplateValue",
            { { "uTemplate", 25, false }, { "eID", 25, false }, { "FieldNum", 2, false }, { "FieldValue", 60, true } });
        // The table is named here with other capitals than at its creation, which works because
        // names are matched without regard to case.
        for (const char* const* row : { kTitles[0], kTitles[1], kTitles[2], kTitles[3] })
            db.Execute("Insert into Utemplate (Utemplate, FieldNum, FieldTitle) values (?, ?, ?)", dao::dbFailOnError,
                { vb::Variant(row[0]), vb::Variant(row[1]), vb::Variant(row[2]) });
        for (const char* const* row : { kValues[0], kValues[1], kValues[2], kValues[3], kValues[4] })
            db.Execute("Insert into TemplateValue (uTemplate, eID, FieldNum, FieldValue) values (?, ?, ?, ?)",
                dao::dbFailOnError, { vb::Variant(row[0]), vb::Variant(row[1]), vb::Variant(row[2]), vb::Variant(row[3]) });
    }

    void TearDown() override
    {
        // Both settings would outlive the fixture, since they are made through free functions.
        // Without this reset a later test in the same program would run with this clock and date
        // format.
        vb::set_clock({});
        vb::set_regional_short_date_format("");
    }

    // Every column is named in the insert, '' where the row gives nothing,
    // as the item save writes it.
    void insert_item(const Row& given)
    {
        // The three lists grow together, one entry per column, so every name lines up with its
        // placeholder and value: after two columns they hold "e_ID, e_Desc", "?, ?" and two
        // values.
        std::string columns;
        std::string places;
        dao::Params values;
        for (const dao_test::TextColumn& column : kEquipColumns) {
            columns += (columns.empty() ? "" : ", ") + column.name;
            places += places.empty() ? "?" : ", ?";
            // The map compares keys with regard to case, unlike the database. A key written "e_id"
            // would not be found, and the column would silently get an empty text.
            const auto value = given.find(column.name);
            // Absent columns become empty texts, not Null; an item has Null in a column only where
            // its row says so explicitly.
            values.push_back(value == given.end() ? vb::Variant("") : value->second);
        }
        db.Execute("Insert into Equip (" + columns + ") values (" + places + ")", dao::dbFailOnError, values);
    }

    // Table and column names are joined into the SQL because a placeholder can stand only for a
    // value; the values themselves are bound. Each insert adds one row, in the order given.
    void single_column_table(const std::string& table, const std::string& column, const Values& values)
    {
        dao_test::create_table(db, table, { { column, 50, true } });
        for (const std::string& value : values)
            db.Execute("INSERT into " + table + " (" + column + ") values(?)", dao::dbFailOnError, { vb::Variant(value) });
    }

    // Gives one column of one report, row by row. The date format reaches the SQL before it is
    // opened, so a test can check how the same stored dates look in another format.
    Values run(int number, const std::string& column, const std::string& date_format = "MM/DD/YYYY")
    {
        return column_values(db, expanded(report(number), date_format), column);
    }

    // For reports without an ORDER BY, or with ties whose order is open. It sorts its own copy
    // byte by byte, so upper case comes before lower case: "PUMP-10" stands before "pump-2".
    static Values sorted(Values values)
    {
        std::sort(values.begin(), values.end());
        return values;
    }

    // The second and third rows name the same item in different case. Both must join to pump-2,
    // which gives report 19 its three rows.
    static constexpr const char* kAttachments[3][3] = {
        { "PUMP-10", "Manual", "C:\\DOCS\\PUMP.PDF" },
        { "pump-2", "Drawing", "C:\\DOCS\\P2.DWG" },
        { "PUMP-2", "Photo", "C:\\DOCS\\P2.JPG" },
    };
    // Field 2 of PUMPS has an empty title, so report 32 must leave out its values although
    // template and field number match.
    static constexpr const char* kTitles[4][3] = {
        { "PUMPS", "1", "Flow" },
        { "PUMPS", "2", "" },
        { "PUMPS", "3", "Head" },
        { "VALVES", "1", "Size" },
    };
    // Of these five values three reach report 32. "hidden" falls to the empty title, and "no
    // title" has no matching VALVES field 2. The first two rows are stored with field 3 before
    // field 1, so their order in the report has to come from the sort.
    static constexpr const char* kValues[5][4] = {
        { "PUMPS", "PUMP-10", "3", "30 m" },
        { "PUMPS", "PUMP-10", "1", "20 m3/h" },
        { "PUMPS", "PUMP-10", "2", "hidden" },
        { "PUMPS", "pump-2", "1", "10 m3/h" },
        { "VALVES", "VALVE-1", "2", "no title" },
    };

    // Declared before the database so that it is destroyed after it.
    dao_test::TempFolder folder;
    dao::Database db;
};

// An unnamed column takes the field's name as its table defines it.
struct ExpectedShape {
    int number;
    // Compared in full and in order, so the names must follow the SELECT list, and with regard to
    // case.
    Values columns;
    long rows;
};

// Follows the SELECT list of report 9. The report writes NOTES without an alias, yet the name
// expected is "Notes", as kEquipColumns spells it.
const Values kListingColumns = { "EQUIPMENT ID", "DESCRIPTION", "MODEL", "SERIAL NUMBER", "CATEGORY",
    "OPERATING STATUS", "PARENT ITEM", "ELECTRICAL REQUIREMENTS", "VACUUM REQUIREMENTS", "AIR REQUIREMENTS",
    "WATER REQUIREMENTS", "WIDTH", "HEIGHT", "DEPTH", "WEIGHT", "MOVING INSTRUCTIONS--SPECIAL PRECAUTIONS", "BUILDING",
    "FLOOR", "LINE", "LOCATION", "ADDRESS", "CITY", "STATE", "ZIP CODE", "COUNTRY", "Notes", "MANUFACTURER",
    "TEMPLATE" };

// The columns of report 10: those of report 9 with eight more after PARENT ITEM, for asset, cost
// center, dates, price and depreciation. A change to one list usually needs the same change in the
// other.
const Values kFinancialColumns = { "EQUIPMENT ID", "DESCRIPTION", "MODEL", "SERIAL NUMBER", "CATEGORY",
    "OPERATING STATUS", "PARENT ITEM", "ASSET #", "COST CENTER", "DATE PURCHASED", "WARRANTY EXPIRES",
    "DATE INSTALLED", "DATE RETIRED", "PURCHASE PRICE", "DEPRECIATION %", "ELECTRICAL REQUIREMENTS",
    "VACUUM REQUIREMENTS", "AIR REQUIREMENTS", "WATER REQUIREMENTS", "WIDTH", "HEIGHT", "DEPTH", "WEIGHT",
    "MOVING INSTRUCTIONS--SPECIAL PRECAUTIONS", "BUILDING", "FLOOR", "LINE", "LOCATION", "ADDRESS", "CITY", "STATE",
    "ZIP CODE", "COUNTRY", "Notes", "MANUFACTURER", "TEMPLATE" };

// Most counts are simply the rows of the table. Reports 20 and 21 give 1 and 2 rather than sharing
// all five items, because Boiler's "not known" and VALVE-1's empty warranty give no date, and a
// comparison with Null selects no row.
const ExpectedShape kShapes[] = {
    { 1, { "EQUIPMENT ID", "MANUFACTURER" }, 5 },
    { 2, { "MANUFACTURER", "EQUIPMENT ID" }, 5 },
    { 3, { "EQUIPMENT ID", "DESCRIPTION" }, 5 },
    { 4, { "EQUIPMENT ID", "MODEL" }, 5 },
    { 5, { "EQUIPMENT ID", "SERIAL NUMBER" }, 5 },
    { 6, { "EQUIPMENT ID", "CATEGORY" }, 5 },
    { 7, { "EQUIPMENT ID", "CATEGORY" }, 5 },
    { 8, { "EQUIPMENT ID", "PARENT ITEM" }, 5 },
    { 9, kListingColumns, 5 },
    { 10, kFinancialColumns, 5 },
    { 11, { "EQUIPMENT ID", "TEMPLATE" }, 5 },
    { 12, { "Building" }, 2 },
    { 13, { "CATEGORY" }, 4 },
    { 14, { "Account" }, 2 },
    { 15, { "TEMPLATE" }, 2 },
    { 16, { "EQUIPMENT ID", "PURCHASE PRICE" }, 5 },
    { 17, { "Floor" }, 2 },
    { 18, { "Line" }, 2 },
    { 19, { "EQUIPMENT ID", "ATTACHMENT" }, 3 },
    { 20, { "EQUIPMENT ID", "WARRANTY EXPIRES" }, 1 },
    { 21, { "EQUIPMENT ID", "WARRANTY EXPIRED" }, 2 },
    { 22, { "EQUIPMENT ID", "WIDTH", "HEIGHT", "DEPTH", "WEIGHT" }, 5 },
    { 23, { "EQUIPMENT ID", "BUILDING", "FLOOR", "LINE", "LOCATION" }, 5 },
    { 24, { "EQUIPMENT ID", "OPERATING STATUS" }, 5 },
    { 25, { "EQUIPMENT ID", "OPERATING STATUS" }, 5 },
    { 26, { "EQUIPMENT ID", "DATE INSTALLED" }, 5 },
    { 27, { "EQUIPMENT ID", "DATE INSTALLED" }, 5 },
    { 28, { "EQUIPMENT ID", "PURCHASE DATE" }, 5 },
    { 29, { "EQUIPMENT ID", "PURCHASE DATE" }, 5 },
    { 30, { "EQUIPMENT ID", "DATE RETIRED" }, 1 },
    { 31, { "EQUIPMENT ID", "DATE RETIRED" }, 1 },
    { 32, { "TEMPLATE", "EQUIPMENT ID", "FIELD TITLE", "VALUE" }, 3 },
};

}

TEST_F(DaoReportSql, EveryBuiltInReportRunsWithItsColumnsAndRows)
{
    // Stops the test if a report is added or removed, since report() indexes the array by number
    // and kShapes has to be kept in step by hand.
    ASSERT_EQ(std::size(kReports), 32u);
    for (const ExpectedShape& shape : kShapes) {
        const std::string sql = expanded(report(shape.number), "MM/DD/YYYY");
        // Names the report and shows its expanded SQL in any failure, since all reports share the
        // checks below.
        SCOPED_TRACE("No. " + std::to_string(shape.number) + ": " + sql);
        dao::Recordset rs = db.OpenRecordset(sql);
        Values names;
        for (long i = 0; i < rs.Fields().Count(); ++i)
            names.push_back(rs.Fields(i).Name());
        EXPECT_EQ(names, shape.columns);
        // RecordCount covers only the rows visited when a query is opened, so the last row has to
        // be reached first. MoveLast raises on an empty recordset, hence the test for Eof.
        if (!rs.Eof())
            rs.MoveLast();
        EXPECT_EQ(rs.RecordCount(), shape.rows);
    }
}

TEST_F(DaoReportSql, ListingsSortWithoutRegardToCase)
{
    // PUMP-10 precedes pump-2 because keys are compared as text: the characters after the dash are
    // "1" and "2".
    EXPECT_EQ(run(1, "EQUIPMENT ID"), (Values { "Boiler", "FAN-1", "PUMP-10", "pump-2", "VALVE-1" }));
    // Only the ends are checked, because ACME and acme tie and the report does not say which comes
    // first.
    const Values manufacturers = run(2, "MANUFACTURER");
    EXPECT_EQ(manufacturers.front(), "<null>"); // Null sorts first
    EXPECT_EQ(manufacturers.back(), "Zephyr");
    EXPECT_EQ(run(13, "CATEGORY"), (Values { "GENERAL", "PUMPS", "RETIRED", "valves" }));
    // The column is asked for in capitals though it is named Building, so this also depends on
    // lookup without regard to case.
    EXPECT_EQ(run(12, "BUILDING"), (Values { "annex", "MAIN" }));
    EXPECT_EQ(run(14, "Account"), (Values { "cc1", "CC2" }));
    EXPECT_EQ(run(15, "TEMPLATE"), (Values { "PUMPS", "Valves" }));
}

TEST_F(DaoReportSql, PlusJoinsTextsAndGivesNullWhenAPartIsNull)
{
    // Both runs order by e_ID, and no two items share one, so position i in one list belongs to
    // position i in the other.
    const Values widths = run(9, "WIDTH");
    const Values ids = run(9, "EQUIPMENT ID");
    const auto width_of = [&](const std::string& id) {
        // An id that the report does not list would index one past the last width, so callers may
        // pass only seeded items.
        return widths[static_cast<std::size_t>(std::find(ids.begin(), ids.end(), id) - ids.begin())];
    };
    EXPECT_EQ(width_of("PUMP-10"), "10 CM");
    EXPECT_EQ(width_of("pump-2"), "<null>"); // its unit is Null
    // Width and unit are both empty texts here, so only the blank between them is left; Null would
    // need a part that is Null.
    EXPECT_EQ(width_of("Boiler"), " ");
    // Index 2 is PUMP-10, behind Boiler and FAN-1 in the report's order.
    EXPECT_EQ(run(10, "DEPRECIATION %")[2], "10% PER YEARLY");
    EXPECT_EQ(run(10, "PURCHASE PRICE")[2], "1000 USD");
    EXPECT_EQ(run(9, "Notes")[2], "spare seals");
    EXPECT_EQ(run(9, "MOVING INSTRUCTIONS--SPECIAL PRECAUTIONS")[2], "Lift with care");
}

TEST_F(DaoReportSql, StoredDatesAreFormattedInTheHostsFormat)
{
    // The rows are Boiler, FAN-1, PUMP-10, pump-2 and VALVE-1. Only the two pumps have a purchase
    // date; the others store an empty text, which comes back as it is.
    EXPECT_EQ(run(10, "DATE PURCHASED"), (Values { "", "", "01/15/2020", "03/01/2019", "" }));
    EXPECT_EQ(run(28, "PURCHASE DATE", "yyyy-MM-dd"), (Values { "", "", "2020-01-15", "2019-03-01", "" }));
    // A stored text that is no date is shown as it is stored.
    EXPECT_EQ(run(10, "WARRANTY EXPIRES", "yyyy-MM-dd"), (Values { "not known", "2023-12-01", "2030-12-31", "2021-01-15", "" }));
    // The by-date reports sort by the dates, whatever the format shows
    // first; the items without a date come first.
    for (const char* format : { "MM/DD/YYYY", "yyyy-MM-dd" })
        EXPECT_EQ(run(27, "EQUIPMENT ID", format), (Values { "Boiler", "FAN-1", "VALVE-1", "pump-2", "PUMP-10" }));
    // Sorted as stored text, "02/01/2020" would come before "03/10/2019" and PUMP-10 would lead
    // the dated items. Sorting by the dates puts it last.
    EXPECT_EQ(run(27, "DATE INSTALLED", "yyyy-MM-dd"), (Values { "", "", "2019-03-10", "2019-11-20", "2020-02-01" }));
}

TEST_F(DaoReportSql, WarrantyReportsCompareTheDatesWithToday)
{
    // Today is 06/01/2024: FAN-1's warranty ended in December 2023, which
    // as text in a month-first format reads as later than today's.
    for (const char* format : { "MM/DD/YYYY", "yyyy-MM-dd" }) {
        // The comparison must not depend on how dates are shown, so both formats have to select
        // the same items.
        SCOPED_TRACE(format);
        EXPECT_EQ(run(20, "EQUIPMENT ID", format), Values { "PUMP-10" });
        // Report 21 has no ORDER BY, so its rows are sorted here before they are compared.
        EXPECT_EQ(sorted(run(21, "EQUIPMENT ID", format)), (Values { "FAN-1", "pump-2" }));
    }
    // Stored as "12/31/2030" and shown day first, which proves that the text was read as a date
    // and not copied.
    EXPECT_EQ(run(20, "WARRANTY EXPIRES", "dd/MM/yyyy"), Values { "31/12/2030" });
    EXPECT_EQ(sorted(run(21, "WARRANTY EXPIRED", "yyyy-MM-dd")), (Values { "2021-01-15", "2023-12-01" }));
    // The day a warranty ends it is no longer under warranty.
    db.Execute("Update Equip set e_Warranty = '06/01/2024' where e_ID = 'PUMP-10'", dao::dbFailOnError);
    // Report 20 asks for a date after today and report 21 for one up to today, so an item whose
    // warranty ends on the clock's day moves from the first to the second and is never in both.
    EXPECT_EQ(run(20, "EQUIPMENT ID"), Values {});
    EXPECT_EQ(sorted(run(21, "EQUIPMENT ID")), (Values { "FAN-1", "PUMP-10", "pump-2" }));
}

// Items keep their dates as "MM/DD/YYYY" texts in every region; a report
// reads them month first, where CDate and IsDate read a text the region's
// way.
TEST_F(DaoReportSql, StoredDatesAreReadMonthFirstWhateverTheRegion)
{
    // One stored value with the results expected of both functions: the date from StoredDate and
    // the text from FormatStoredDate.
    struct Case {
        vb::Variant stored;
        double date; // 0: no date
        const char* shown; // in "yyyy-MM-dd"; nullptr for Null
    };
    // The first group has one- and two-digit parts, blanks around the text and a leap day. The
    // second fails for different reasons: month 25, a February 30, dots or dashes as separators,
    // year first, plain words, an empty text and Null.
    const Case cases[] = {
        { "01/02/2027", vb::DateSerial(2027, 1, 2), "2027-01-02" },
        { "12/25/2026", vb::DateSerial(2026, 12, 25), "2026-12-25" },
        { "3/4/2025", vb::DateSerial(2025, 3, 4), "2025-03-04" },
        { " 02/29/2024 ", vb::DateSerial(2024, 2, 29), "2024-02-29" },
        // no stored date: shown as stored
        { "25/12/2026", 0, "25/12/2026" },
        { "02/30/2024", 0, "02/30/2024" },
        { "12.25.2026", 0, "12.25.2026" },
        { "2026-12-25", 0, "2026-12-25" },
        { "not known", 0, "not known" },
        { "", 0, "" },
        { vb::Variant::null(), 0, nullptr },
    };
    // "01/02/2027" would be February 1 in a day-first region, so a reader that follows the region
    // fails on the second and third format. TearDown resets whichever format the loop ends with.
    for (const char* region : { "M/d/yyyy", "dd.MM.yyyy", "dd-MM-yyyy", "yyyy-MM-dd" }) {
        vb::set_regional_short_date_format(region);
        for (const Case& c : cases) {
            // Null is written without quotes and texts with them, so the empty text and Null can
            // be told apart in a failure message.
            SCOPED_TRACE(std::string(region) + " " + (c.stored.is_null() ? "Null" : "'" + c.stored.text() + "'"));
            // A SELECT without FROM gives a single row. The stored value is passed twice because
            // each placeholder takes its own parameter.
            dao::Recordset rs = db.OpenRecordset(
                "SELECT StoredDate(?) AS d, FormatStoredDate(?, 'yyyy-MM-dd') AS shown", { c.stored, c.stored });
            // 0 can mark "no date" only because no case uses it as a date; as a date value it
            // would be December 30, 1899.
            if (c.date == 0) {
                EXPECT_TRUE(rs["d"].is_null());
            } else {
                EXPECT_TRUE(rs["d"].is_date());
                // Dates without a time are whole numbers of days, so comparing the doubles exactly
                // is sound.
                EXPECT_EQ(rs["d"].number(), c.date);
            }
            // A null pointer expects Null, which differs from the empty text that the case with ''
            // expects back.
            if (c.shown)
                EXPECT_EQ(rs["shown"], vb::Variant(c.shown));
            else
                EXPECT_TRUE(rs["shown"].is_null());
        }
    }
}

TEST_F(DaoReportSql, RetiredReportsListOnlyValidDates)
{
    // Boiler has a text in e_DateRetired but not a valid date, so StoredDate gives Null and the
    // WHERE clause drops it along with the items whose field is empty.
    EXPECT_EQ(run(30, "EQUIPMENT ID"), Values { "VALVE-1" });
    EXPECT_EQ(run(31, "DATE RETIRED", "dd/MM/yyyy"), Values { "30/06/2023" });
}

TEST_F(DaoReportSql, JoinsListAttachmentsAndTemplateValues)
{
    // Only the first row has a fixed place: the other two both belong to pump-2, and the report
    // does not order them further.
    EXPECT_EQ(run(19, "EQUIPMENT ID").front(), "PUMP-10");
    EXPECT_EQ(sorted(run(19, "ATTACHMENT")), (Values { "Drawing", "Manual", "Photo" }));
    // only fields with a title, ordered by item, template and title
    EXPECT_EQ(run(32, "VALUE"), (Values { "20 m3/h", "30 m", "10 m3/h" }));
    // PUMP-10 stores field 3, Head, before field 1, Flow; ordering by title turns them round. The
    // second Flow belongs to pump-2.
    EXPECT_EQ(run(32, "FIELD TITLE"), (Values { "Flow", "Head", "Flow" }));
    EXPECT_EQ(run(32, "EQUIPMENT ID"), (Values { "PUMP-10", "PUMP-10", "pump-2" }));
}

namespace {

// What a query gives, as names and values (type and value), read either way.
struct ReadResult {
    Values names;
    std::vector<std::vector<vb::Variant>> rows;
};

// Takes the names before moving, so a query without rows still gives its columns; the loop then
// ends at once and rows stays empty.
ReadResult from_recordset(dao::Database& db, const std::string& sql)
{
    ReadResult result;
    dao::Recordset rs = db.OpenRecordset(sql);
    for (long i = 0; i < rs.Fields().Count(); ++i)
        result.names.push_back(rs.Fields(i).Name());
    for (; !rs.Eof(); rs.MoveNext()) {
        auto& row = result.rows.emplace_back();
        for (long i = 0; i < rs.Fields().Count(); ++i)
            row.push_back(rs.Fields(i).Value());
    }
    return result;
}

// Gathers what ReadRows delivers and can run other work after each row. One object keeps adding
// rows if it is used for several readings, so a test that wants a separate result needs a separate
// object.
struct Collect : dao::RowReader {
    ReadResult result;
    std::function<void()> between_rows;
    void columns(const std::vector<std::string>& names) override { result.names = names; }
    void row(const dao::RowView& view) override
    {
        auto& row = result.rows.emplace_back();
        for (int c = 0; c < view.size(); ++c)
            row.push_back(view.value(c));
        // Runs after the row has been stored, so the callback already counts it: during the first
        // call rows.size() is 1. An unset std::function must not be called, as that would throw.
        if (between_rows)
            between_rows();
    }
};

ReadResult from_reading(dao::Database& db, const std::string& sql)
{
    Collect collect;
    db.ReadRows(sql, collect);
    return collect.result;
}

// Expects both readings to agree in names, row count, and the type and value of each cell.
void expect_same(const ReadResult& read, const ReadResult& held)
{
    EXPECT_EQ(read.names, held.names);
    // Has to stop here on a difference, because the loops index held by the row numbers of read.
    // ASSERT leaves only this helper; the calling test goes on with its next query.
    ASSERT_EQ(read.rows.size(), held.rows.size());
    for (std::size_t r = 0; r < read.rows.size(); ++r)
        for (std::size_t c = 0; c < read.rows[r].size(); ++c) {
            SCOPED_TRACE("row " + std::to_string(r) + ", column " + std::to_string(c));
            // Type and value are checked separately, so a failure shows whether the kind of the
            // value or its content differs.
            EXPECT_EQ(read.rows[r][c].type(), held.rows[r][c].type());
            EXPECT_EQ(read.rows[r][c], held.rows[r][c]);
        }
}

}

TEST_F(DaoReportSql, ReadingRowByRowGivesWhatARecordsetHolds)
{
    for (const StoredReport& stored : kReports) {
        const std::string sql = expanded(stored, "MM/DD/YYYY");
        SCOPED_TRACE("No. " + std::to_string(stored.number));
        // The recordset serves as the reference: its columns and row counts are checked for the
        // same reports in a test above.
        expect_same(from_reading(db, sql), from_recordset(db, sql));
    }
    // Covers kinds of value and forms of query that the reports do not combine, among them one
    // that gives no rows, where only the column names are left to compare.
    const std::string queries[] = {
        // what functions make: Booleans, dates, whole numbers beyond Long, Null
        "SELECT e_ID, IsDate(e_Warranty) AS valid, CDate('01/02/2020') AS d, 3000000000 AS big, 12 AS n, "
        "1.5 AS x, Null AS z, Len(e_ID) AS l FROM Equip ORDER BY e_ID",
        // a table by its name, with the key the recordset keeps out of sight
        "Class",
        // TOP keeps every row tied with the last one
        "SELECT TOP 3 e_ID, e_Cat FROM Equip ORDER BY e_Cat",
        "SELECT e_ID FROM Equip WHERE e_ID = 'NONE'",
    };
    for (const std::string& sql : queries) {
        SCOPED_TRACE(sql);
        expect_same(from_reading(db, sql), from_recordset(db, sql));
    }
    // By category the rows are FAN-1, Boiler, PUMP-10 and pump-2. The third and fourth tie on
    // PUMPS without regard to case, so TOP 3 gives four. This fixed count catches an error that
    // both ways of reading might share.
    EXPECT_EQ(from_reading(db, "SELECT TOP 3 e_ID, e_Cat FROM Equip ORDER BY e_Cat").rows.size(), 4u); // pumps tie
}

TEST_F(DaoReportSql, ReadingRowByRowRefusesWhatARecordsetRefusesAndLetsTheDatabaseServeMeanwhile)
{
    Collect collect;
    for (const char* sql : { "DELETE * FROM Equip", "SELECT * FROMM Equip", "NoSuchTable", "SELECT Val('1') + * FROM Equip" }) {
        SCOPED_TRACE(sql);
        // The number raised by OpenRecordset is taken as the expected one, so the test fixes no
        // particular number but demands the same from both. The check against 0 ensures that there
        // was a refusal at all.
        const long refused = dao_test::error_number([&] { db.OpenRecordset(sql); });
        EXPECT_NE(refused, 0);
        EXPECT_EQ(dao_test::error_number([&] { db.ReadRows(sql, collect); }), refused);
    }
    // One collector serves all the refused statements, so a row delivered before any of the errors
    // would show here.
    EXPECT_TRUE(collect.result.rows.empty());
    // All five items are still there, so neither way of running the DELETE removed anything.
    EXPECT_EQ(column_values(db, "SELECT e_ID FROM Equip ORDER BY e_ID", "e_ID").size(), 5u);

    // Between rows the reader may run other queries, the same one included,
    // on the same database.
    Collect reading;
    Values seen;
    // Runs a complete second query of the same text while the outer reading stands on a row. Five
    // outer rows, each counting five, give five entries of "5".
    reading.between_rows = [&] { seen.push_back(std::to_string(from_recordset(db, "SELECT e_ID FROM Equip").rows.size())); };
    db.ReadRows("SELECT e_ID FROM Equip", reading);
    EXPECT_EQ(reading.result.rows.size(), 5u);
    // The parentheses matter: they choose the constructor that repeats "5" five times, where
    // braces would make a list of the arguments.
    EXPECT_EQ(seen, Values(5, "5"));
}

// A reading repeated line after line keeps its prepared statement between
// readings; whatever the reader runs between its rows still gets its own,
// and a change of the file's tables meanwhile is met by the next reading.
TEST_F(DaoReportSql, AReadingRepeatedBetweenRowsOrAfterATableChangedReadsWhatIsStored)
{
    const std::string sql = "SELECT e_ID FROM Equip WHERE e_Cat = ? ORDER BY e_ID";
    // Every call uses the same SQL text with another bound value and a fresh collector, so a
    // result left over from an earlier parameter would show up as a wrong list.
    auto read = [&](const std::string& category) {
        Collect collect;
        db.ReadRows(sql, collect, { category });
        Values ids;
        for (const auto& row : collect.result.rows)
            ids.push_back(vb::text_of(row[0]));
        return ids;
    };
    EXPECT_EQ(read("PUMPS"), (Values { "PUMP-10", "pump-2" }));

    // The same reading, and one of another category, inside a reading.
    Collect outer;
    std::vector<Values> inner;
    // Both calls use the SQL text that the outer reading is still working through, one with its
    // own parameter and one with another. Sharing a statement in use would lose the outer position
    // or its category.
    outer.between_rows = [&] {
        inner.push_back(read("PUMPS"));
        inner.push_back(read("HEAT"));
    };
    db.ReadRows(sql, outer, { std::string("PUMPS") });
    ASSERT_EQ(outer.result.rows.size(), 2u);
    // This row is delivered after the inner readings of the first row have finished, so it shows
    // that the outer reading went on from where it stood.
    EXPECT_EQ(vb::text_of(outer.result.rows[1][0]), "pump-2");
    // Two outer rows with two inner readings each make four lists, in the order in which they ran.
    EXPECT_EQ(inner, (std::vector<Values> { { "PUMP-10", "pump-2" }, { "Boiler" }, { "PUMP-10", "pump-2" }, { "Boiler" } }));
    // The same text with another value once more, now that no reading is open.
    EXPECT_EQ(read("HEAT"), Values { "Boiler" });

    // A table made between the rows of a reading (the cache of statements
    // let go meanwhile), and a table read by its name made anew as a view
    // of other rows: the readings after it read the file as it now is.
    Collect changing;
    changing.between_rows = [&] {
        // The size is 1 at the first row and 2 at the second, so the tables are Spare1 and Spare2
        // and no name is used twice.
        dao_test::create_table(db, "Spare" + std::to_string(changing.result.rows.size()), { { "x", 10, true } });
    };
    db.ReadRows("SELECT e_ID FROM Equip WHERE e_Cat = ?", changing, { std::string("PUMPS") });
    // Both pumps arrive although a table was created after the first one, so the reading survives
    // a change of the tables.
    EXPECT_EQ(changing.result.rows.size(), 2u);
    EXPECT_TRUE(db.TableDefs().Exists("Spare2"));
    Collect byName;
    // Reads Line while it is still a table, so that the reading after the change repeats the same
    // text against something different.
    db.ReadRows("Line", byName);
    EXPECT_EQ(byName.result.rows.size(), 2u);
    // The table has to go first, since the saved query takes over its name.
    db.TableDefs().Delete("Line");
    db.CreateQueryDef("Line", "SELECT e_ID AS Line FROM Equip");
    Collect view;
    db.ReadRows("Line", view);
    EXPECT_EQ(view.result.names, Values { "Line" });
    // Five rows are the items of Equip; the old table held two, so a statement kept from the first
    // reading would be noticed.
    EXPECT_EQ(view.result.rows.size(), 5u);
    // The parameter query still works after the tables were changed, and finds its one valve.
    EXPECT_EQ(read("VALVES"), Values { "VALVE-1" });
}
