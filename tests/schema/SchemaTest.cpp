/*
 * Checks what a newly created site contains: its tables, column sizes, empty-text rules, saved
 * queries and seed rows. SetUp has CreateSiteDatabases make the files, and the tests then read
 * them back through the fixture's helpers and compare them with literals kept here. The expected
 * layout is a text listing that expectedShape parses into the same Shape type that shape() returns
 * for a real file, so both sides can be compared column by column. Other tests write rows to see
 * what the data layer refuses, or run CheckVersions and the builders again to see that existing
 * data stays put.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "SchemaFixture.h"
#include "platform/vb/Error.h"
#include "schema/CheckVersions.h"
#include "schema/DatabaseBuilders.h"

namespace {

// The equipment database at its current version, written out column by
// column: table, column, T<size> or M (memo), Y/N for the empty text.
constexpr const char* kExpectedSchema = R"(
Keys Key T30 Y
Keys Val T40 Y
eTemplate etName T25 N
UTemplate uTemplate T25 N
UTemplate FieldNum T2 N
UTemplate FieldTitle T30 Y
TemplateValue uTemplate T25 N
TemplateValue eID T25 N
TemplateValue FieldNum T2 N
TemplateValue FieldValue T60 Y
eAttach eID T25 N
eAttach AttachName T50 N
eAttach AttachPath M N
eAttach AttachPic T1 N
Reports RepTitle T80 Y
Reports RepSQL M Y
Reports MinAccess T1 Y
Defaults dClass T50 Y
Defaults dOpSt T50 Y
Defaults dBld T50 Y
Defaults dFlr T50 Y
Defaults dLine T50 Y
Defaults dState T50 Y
Defaults dCty T50 Y
Defaults dDUOM T15 Y
Defaults dWUOM T15 Y
Defaults dCst T40 Y
Defaults dCurr T50 Y
Defaults dDepPer T50 Y
Defaults dDepFreq T20 Y
Alerts AlertUser T255 Y
Alerts AlertType T255 Y
Alerts AlertPr T255 Y
NotifyRules Account T255 N
NotifyRules Rule T30 Y
OpStatus Op_Status T50 N
OpStatus OpState T1 Y
Class Class T50 N
Building Building T50 N
Floor Floor T50 N
Line Line T50 N
State State T50 N
Country Country T50 N
Units Unit T15 N
Curr CurrType T50 N
Dep Period T20 N
CostCenters Account T40 N
Equip e_ID T25 Y
Equip e_Desc T50 Y
Equip e_Model T50 Y
Equip e_Serial T50 Y
Equip e_Cat T50 Y
Equip e_Status T50 Y
Equip e_Asset T30 Y
Equip e_CostCenter T40 Y
Equip e_Purchased T15 Y
Equip e_Warranty T15 Y
Equip e_DateInstalled T15 Y
Equip e_DateRetired T15 Y
Equip e_Purchase T30 Y
Equip e_DepPercent T4 Y
Equip e_DepPer T20 Y
Equip e_Curr T50 Y
Equip e_Electrical T50 Y
Equip e_Vacuum T50 Y
Equip e_Air T50 Y
Equip e_Water T50 Y
Equip e_Width T15 Y
Equip e_WidthUnit T15 Y
Equip e_Height T15 Y
Equip e_HeightUnit T15 Y
Equip e_Depth T15 Y
Equip e_DepthUnit T15 Y
Equip e_Weight T15 Y
Equip e_WeightUnit T15 Y
Equip e_FacNotes M Y
Equip e_Bldg T50 Y
Equip e_Floor T50 Y
Equip e_Line T50 Y
Equip e_Location T50 Y
Equip e_BldAddress T50 Y
Equip e_BldCity T50 Y
Equip e_BldState T50 Y
Equip e_BldZip T30 Y
Equip e_BldCountry T50 Y
Equip Notes M Y
Equip ParentItem T25 Y
Equip eManufacturer T80 Y
Equip eTemplate T25 Y
Equip Image M Y
Equip Last_Updated T30 Y
Equip Updated_By T30 Y
)";

// Parses the listing four words at a time until the stream runs out, so a name with a space in it
// would shift every field after it. The line "Keys Key T30 Y" becomes shape["Keys"]["key"] with
// type dbText, size 30 and the empty text allowed.
Shape expectedShape()
{
    Shape shape;
    std::istringstream in(kExpectedSchema);
    std::string table, column, type, zeroLength;
    while (in >> table >> column >> type >> zeroLength) {
        // Only column names are lowered, so e_ID is stored under e_id while the table stays Equip.
        // The lookups in the layout test need shape() to use the same keys. The cast to unsigned
        // char matters because std::tolower is undefined for negative char values.
        for (auto& c : column)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        ColumnShape shapeOf;
        shapeOf.type = type == "M" ? dao::dbMemo : dao::dbText;
        // Drops the leading T and converts the rest, so T255 gives 255. Memo columns must be
        // sorted out first: "M" has nothing after its first letter, and std::stol throws on an
        // empty text.
        shapeOf.size = type == "M" ? 0 : std::stol(type.substr(1));
        shapeOf.allowZeroLength = zeroLength == "Y";
        shape[table][column] = shapeOf;
    }
    // The listing has no field for default values, so the only one expected is added by hand. The
    // key must be in lower case like the parsed ones, or operator[] would quietly add another
    // column. The value is two quote characters, not an empty string.
    shape["Equip"]["e_costcenter"].defaultValue = "\"\"";
    return shape;
}

class SchemaTest : public SchemaFixture {
protected:
    // The fixture's own preparation comes first, then the databases are created, so each test body
    // starts with a complete site.
    void SetUp() override
    {
        SchemaFixture::SetUp();
        schema::CreateSiteDatabases(files);
    }
};

}

// The size comparisons catch tables and columns that should not be there, while the loop catches
// missing or different ones. The ASSERT checks on count() guard the at() calls that follow, which
// would throw on an absent key.
TEST_F(SchemaTest, NewDatabaseHasEveryTableAndColumnWithItsSizeAndZeroLengthRule)
{
    const Shape actual = shape(files.equipmentDb());
    const Shape expected = expectedShape();
    ASSERT_EQ(actual.size(), expected.size());
    for (const auto& [table, columns] : expected) {
        ASSERT_TRUE(actual.count(table)) << table;
        EXPECT_EQ(actual.at(table).size(), columns.size()) << table;
        for (const auto& [name, column] : columns) {
            ASSERT_TRUE(actual.at(table).count(name)) << table << "." << name;
            EXPECT_EQ(actual.at(table).at(name), column) << table << "." << name;
        }
    }
    // A fixed number beside the listing: if a column were dropped from the schema and the listing
    // together, the loop above would still pass and only this would fail.
    EXPECT_EQ(actual.at("Equip").size(), 45u);
}

TEST_F(SchemaTest, TheLayerEnforcesSizesAndZeroLengthRules)
{
    // One insert of a single value into a single column, with the outcome expected for it.
    struct Case {
        const char* table;
        const char* column;
        std::string value;
        bool stored;
    };
    // The first ten cases take the empty text through columns marked N and then Y. The rest sit on
    // size limits: "100%" fills the four characters of e_DepPercent and "100.5" is one too long,
    // just as 30 characters fit Keys.Key and 31 do not.
    const Case cases[] = {
        { "eTemplate", "etName", "", false },
        { "eAttach", "AttachPath", "", false },
        { "UTemplate", "FieldNum", "", false },
        { "TemplateValue", "eID", "", false },
        { "NotifyRules", "Account", "", false },
        { "UTemplate", "FieldTitle", "", true },
        { "TemplateValue", "FieldValue", "", true },
        { "Reports", "RepSQL", "", true },
        { "Alerts", "AlertPr", "", true },
        { "Equip", "eManufacturer", "", true },
        { "Equip", "e_DepPercent", "100%", true },
        { "Equip", "e_DepPercent", "100.5", false },
        { "Keys", "Key", std::string(30, 'K'), true },
        { "Keys", "Key", std::string(31, 'K'), false },
        { "Equip", "e_CostCenter", std::string(40, 'C'), true },
    };
    for (const auto& c : cases) {
        // The result tells whether the insert went through, so a refusal becomes a false to
        // compare and the loop goes on to the next case.
        const bool stored = vb::skip_on_error([&] {
            execute(files.equipmentDb(),
                std::string("Insert into ") + c.table + " (" + c.column + ") values (?)", { c.value });
        });
        EXPECT_EQ(stored, c.stored) << c.table << "." << c.column << " <- '" << c.value << "'";
    }
}

// The insert names only e_ID, so the value read back can come only from the default on
// e_CostCenter; without one the column would be null.
TEST_F(SchemaTest, AnItemInsertedWithoutCostCenterGetsTheEmptyText)
{
    execute(files.equipmentDb(), "Insert into Equip (e_ID) values ('PUMP-1')");
    EXPECT_EQ(column(files.equipmentDb(), "Select e_CostCenter from Equip"),
        std::vector<std::string> { "" });
}

TEST_F(SchemaTest, SavedQueriesListEachLookupInItsFirstColumnInOrder)
{
    EXPECT_EQ(existingQueries(files.equipmentDb(), kAllQueries).size(), kAllQueries.size());
    // Ten lookups in the table below plus qryClass and qryOpStatus make 12. The total would reveal
    // a surplus query, which a search by known names cannot.
    EXPECT_EQ(queryCount(files.equipmentDb()), 12);

    struct Case {
        const char* query;
        const char* table;
        const char* column;
    };
    const Case cases[] = {
        { "qryCurr", "Curr", "CurrType" }, { "qryPeriod", "Dep", "Period" },
        { "qryUnits", "Units", "Unit" }, { "qryCostCenters", "CostCenters", "Account" },
        { "qryBuilding", "Building", "Building" }, { "qryFloor", "Floor", "Floor" },
        { "qryLine", "Line", "Line" }, { "qryState", "State", "State" },
        { "qryCountry", "Country", "Country" }, { "qryTemplates", "eTemplate", "etName" },
    };
    // The values go in out of order and with a duplicate, so the expected ALPHA, ALPHA, ZULU shows
    // that a query sorts and also keeps repeated entries. The table is emptied first because
    // delivered rows, such as the periods in Dep, would break the exact comparison.
    for (const auto& c : cases) {
        execute(files.equipmentDb(), std::string("Delete from ") + c.table); // the delivered rows
        for (const char* value : { "ZULU", "ALPHA", "ALPHA" })
            execute(files.equipmentDb(),
                std::string("Insert into ") + c.table + " (" + c.column + ") values (?)", { value });
        EXPECT_EQ(column(files.equipmentDb(), c.query),
            (std::vector<std::string> { "ALPHA", "ALPHA", "ZULU" }))
            << c.query;
    }
    // These two tables were not emptied, so their queries are checked against the delivered rows.
    EXPECT_EQ(column(files.equipmentDb(), "qryClass"), (std::vector<std::string> { "GENERAL", "RETIRED" }));
    EXPECT_EQ(column(files.equipmentDb(), "qryOpStatus"),
        (std::vector<std::string> { "NON-OPERATIONAL", "OPERATIONAL" }));
}

TEST_F(SchemaTest, NewDatabaseHoldsTheRowsThatBelongToTheSchema)
{
    // Keys serves two purposes: rows with Val 'YES' mark upgrade steps as done, and the others are
    // options. The queries split on that value, so an option delivered as 'YES' would turn up
    // among the markers.
    const auto& db = files.equipmentDb();
    EXPECT_EQ(column(db, "Select Key from Keys where Val = 'YES' order by Key"),
        (std::vector<std::string> { "V20", "V23", "V25", "V27", "V30", "V35", "V37", "V38", "V40",
            "V45", "V47", "V50", "V51" }));

    const std::map<std::string, std::string> options {
        { "MISSMSG", "NO" }, { "MAXCNT", "5000" }, { "PRINTBGCOL", "#EBEBEB" }, { "CNFBYP", "NO" },
        { "DEPDATEOPT", "3" }, { "DEPRETIRESTOP", "0" }, { "DEPMETHOD", "2" },
        { "DEPSHOWCURR", "1" }, { "DEPSHOWACCUM", "1" }, { "DEPSHOWDEP", "1" },
        { "DISCHECKOUT", "0" }, { "USECONSTRAINTS", "0" }, { "DISABLML", "0" },
        { "DISABLEMLSUPP", "0" }, { "DISABLEMLACCT", "0" }, { "DISABLEMLFREE", "0" },
        { "ALLOWREGML", "1" }, { "ALLOWROML", "1" }, { "MLDEFACCOUNT", "0" }, { "MLDEFFREE", "0" },
        { "MLDEFHTML", "0" }, { "MLDEFATTACH", "0" }, { "_WSIZ", "13875" }, { "_HSIZ", "9360" },
        { "FRMAUTO", "1" },
    };
    std::map<std::string, std::string> seeded;
    // emplace reports false for a key already in the map. Without that check a row delivered twice
    // would vanish in the map and the comparison below would still pass.
    for (auto& row : rows(db, "Select Key, Val from Keys where Val <> 'YES'"))
        EXPECT_TRUE(seeded.emplace(row[0], row[1]).second) << "twice: " << row[0];
    EXPECT_EQ(seeded, options);

    // Exactly one row, with an empty text and not a null in each of the 13 columns of Defaults.
    EXPECT_EQ(rows(db, "Select * from Defaults"), (std::vector<std::vector<std::string>> { std::vector<std::string>(13, "") }));
    EXPECT_EQ(rows(db, "Select Op_Status, OpState from OpStatus order by Op_Status"),
        (std::vector<std::vector<std::string>> { { "NON-OPERATIONAL", "0" }, { "OPERATIONAL", "1" } }));
    EXPECT_EQ(column(db, "Select count(*) from Reports"), std::vector<std::string> { "32" });
    // The frequencies the depreciation schedule steps by, and no other.
    EXPECT_EQ(column(db, "qryPeriod"), (std::vector<std::string> { "DAY", "MONTH", "WEEK", "YEAR" }));
}

TEST_F(SchemaTest, SettingsAndConfigurationFilesHoldTheirOneDeliveredRow)
{
    // The row count is asserted before any row is indexed, since security[0] on an empty result
    // would be undefined.
    const auto security = rows(files.settingsDb(), "Select * from eSecurity");
    ASSERT_EQ(security.size(), 1u);
    EXPECT_EQ(security[0].size(), 28u);
    const auto flags = rows(files.settingsDb(),
        "Select SysClose, AccPost, ShowUPD, RegAdd, RegEdit, RegTemp, RegDel, PrintOK, IPLinks, "
        "ShowFin, MaxScreen, PPBypass, Links, CatBreak, CatTrans, RunRep from eSecurity");
    for (const auto& flag : flags.at(0))
        EXPECT_TRUE(flag == "0" || flag == "1") << flag;
    // The leading space in the two ALL texts is part of the stored value.
    EXPECT_EQ(rows(files.settingsDb(), "Select OutFont, OutCellWidth, StartupCat, StartupBldg from eSecurity"),
        (std::vector<std::vector<std::string>> { { "8", "2500", " ALL CATEGORIES", " ALL BUILDINGS" } }));

    EXPECT_EQ(rows(files.configDb(), "Select ActiveDB, BackupDB from eConfig"),
        (std::vector<std::vector<std::string>> { { "$APP", "$APP" } }));
    EXPECT_FALSE(hasTable(files.configDb(), "EKeys"));
    // A folder of 255 characters fits.
    execute(files.configDb(), "Update eConfig set ActiveDB = ?", { std::string(255, 'F') });
}

// A new file already carries the markers of all steps, so CheckVersions finds nothing to run.
// Layout and Keys rows are captured before the call and must be the same after it, with neither
// the notice nor a message box shown.
TEST_F(SchemaTest, ANewDatabaseRunsNoUpgradeStep)
{
    const Shape before = shape(files.equipmentDb());
    const auto keysBefore = rows(files.equipmentDb(), "Select Key, Val from Keys order by Key");
    schema::CheckVersions(files);
    EXPECT_FALSE(noticeShown());
    EXPECT_TRUE(sink.boxes.empty());
    EXPECT_EQ(shape(files.equipmentDb()), before);
    EXPECT_EQ(rows(files.equipmentDb(), "Select Key, Val from Keys order by Key"), keysBefore);
}

TEST_F(SchemaTest, BuildingOverAnExistingFileIsRefusedAndLeavesItAlone)
{
    // This extra row tells the existing file from a rebuilt one, which would hold only the
    // delivered classes.
    execute(files.equipmentDb(), "Insert into Class (Class) values ('PUMPS')");
    EXPECT_THROW(schema::BuildEquipmentDatabase(files.equipmentDb()), vb::Error);
    EXPECT_EQ(column(files.equipmentDb(), "Select Class from Class order by Class"),
        (std::vector<std::string> { "GENERAL", "PUMPS", "RETIRED" }));
    // Creating the site again builds only what is missing.
    std::filesystem::remove(files.configDb());
    // Unlike BuildEquipmentDatabase, this call accepts files that exist: the class count stays at
    // 3, two delivered and one added, while the removed configuration file comes back.
    schema::CreateSiteDatabases(files);
    EXPECT_EQ(column(files.equipmentDb(), "Select count(*) from Class"), std::vector<std::string> { "3" });
    EXPECT_TRUE(hasTable(files.configDb(), "eConfig"));
}
