/*
 * Exercises the definition side of the DAO layer against a real database file: tables, fields and
 * saved queries are made, changed, read back and dropped, and rows are then stored under the
 * resulting rules. The fixture gives each test a new file with one Equip table of two rows.
 * Refusals are checked by the number that error_number returns, and stored data by column_values.
 * Execute is used in two ways: with dbFailOnError a row that breaks a rule raises an error, and
 * without it the row is skipped and RecordsAffected tells how many got through.
 */
#include <gtest/gtest.h>

#include "DaoTestSupport.h"
#include "platform/dao/Database.h"
#include "platform/vb/Error.h"

using dao_test::column_values;
using dao_test::error_number;
using Values = std::vector<std::string>;

namespace {

class DaoTableDef : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = folder.file("gEInfo.mdb");
        db = dao::CreateDatabase(path);
        // Size 0 makes Notes a memo. All three fields accept "", which the second row below needs
        // for its cost center.
        dao_test::create_table(db, "Equip", { { "e_ID", 25, true }, { "e_CostCenter", 20, true }, { "Notes", 0, true } });
        db.Execute("Insert into Equip (e_ID, e_CostCenter, Notes) values ('P1', 'CC-1', 'n')", dao::dbFailOnError);
        // P2 differs from P1 on purpose: its cost center is "" and its Notes is Null. Tests below
        // depend on both, since a ban on "" must fail for the first field and pass for the second.
        db.Execute("Insert into Equip (e_ID, e_CostCenter) values ('P2', '')", dao::dbFailOnError);
    }

    // Declared before db, so db is destroyed first and the folder is removed after it.
    dao_test::TempFolder folder;
    std::string path;
    dao::Database db;
};

}

TEST_F(DaoTableDef, DefinitionsAreKeptAndReadBack)
{
    dao::TableDef table = db.CreateTableDef("eAttach");
    dao::Field id = table.CreateField("eID", dao::dbText, 25);
    EXPECT_FALSE(id.AllowZeroLength()); // DAO's starting value
    table.Fields().Append(id);
    table.Fields().Append(table.CreateField("AttachPath", dao::dbMemo));
    dao::Field pic = table.CreateField("AttachPic", dao::dbText, 1);
    // The rule on pic is set after the append, so the field object must stay tied to the
    // definition that holds it. If Append took a detached copy, AttachPic would read back as
    // refusing "".
    table.Fields().Append(pic);
    pic.SetAllowZeroLength(true);
    db.TableDefs().Append(table);
    // Closing and reopening by path makes the checks below read what the file holds, not what the
    // objects above remember.
    db.Close();

    dao::Database again = dao::OpenDatabase(path);
    // Lookups ignore case, while Name() returns the spelling given at creation.
    EXPECT_TRUE(again.TableDefs().Exists("EATTACH"));
    dao::TableDef read = again.TableDefs()("eattach");
    EXPECT_EQ(read.Name(), "eAttach");
    ASSERT_EQ(read.Fields().Count(), 3);
    EXPECT_EQ(read.Fields(0L).Name(), "eID");
    EXPECT_EQ(read.Fields("eid").Type(), dao::dbText);
    EXPECT_EQ(read.Fields("eID").Size(), 25);
    EXPECT_FALSE(read.Fields("eID").AllowZeroLength());
    EXPECT_EQ(read.Fields("AttachPath").Type(), dao::dbMemo);
    EXPECT_TRUE(read.Fields("AttachPic").AllowZeroLength());
    EXPECT_FALSE(read.Fields().Exists("Linked"));
    // the layer's own bookkeeping is no table of the file
    EXPECT_EQ(again.TableDefs().Count(), 2);
    EXPECT_FALSE(again.TableDefs().Exists("_keldor_fields"));
    // Equip was created first, yet eAttach stands at position 0, so positions do not follow the
    // order of creation.
    EXPECT_EQ(again.TableDefs()(0L).Name(), "eAttach");

    again.Execute("Insert into eAttach (eID, AttachPath, AttachPic) values ('P1', 'C:\\A.PDF', '')");
    EXPECT_EQ(again.RecordsAffected(), 1);
    // Without dbFailOnError the refused row raises nothing; a count of 0 is the sole sign that it
    // was not stored.
    again.Execute("Insert into eAttach (eID, AttachPath, AttachPic) values ('P1', '', '6')");
    EXPECT_EQ(again.RecordsAffected(), 0); // a memo refuses "" unless allowed
    // The same kind of breach now raises: 3315 for "" where it is not allowed, and 3163 for text
    // that is too long, here two characters in a field of size 1.
    EXPECT_EQ(error_number([&] { again.Execute("Insert into eAttach (eID, AttachPic) values ('', '1')", dao::dbFailOnError); }), 3315);
    EXPECT_EQ(error_number([&] { again.Execute("Insert into eAttach (eID, AttachPic) values ('P', '12')", dao::dbFailOnError); }), 3163);
}

// A text field is rebuilt wider the way an upgrade does it: a new field,
// its rules set after it is appended, the values copied, the old field
// deleted and the new one renamed.
TEST_F(DaoTableDef, AFieldIsWidenedByAddCopyDeleteAndRename)
{
    dao::TableDef equip = db.TableDefs()("Equip");
    dao::Field temp = equip.CreateField("temp", dao::dbText, 40);
    equip.Fields().Append(temp);
    temp.SetAllowZeroLength(true);
    // The default is kept as expression text, so an empty string is written as a pair of quotes,
    // not as an empty argument.
    temp.SetDefaultValue("\"\"");
    // temp must allow "" before this runs. Otherwise P2's value would break the rule, and without
    // dbFailOnError that row would be passed over and keep Null.
    db.Execute("Update Equip set temp = e_CostCenter ");
    // The old field has to go before the rename, because a name already in use is refused with
    // 3191.
    equip.Fields().Delete("e_CostCenter");
    equip.Fields("temp").SetName("e_CostCenter");

    dao::TableDef read = db.TableDefs()("Equip");
    EXPECT_EQ(read.Fields("e_CostCenter").Size(), 40);
    EXPECT_EQ(read.Fields("e_CostCenter").DefaultValue(), "\"\"");
    EXPECT_FALSE(read.Fields().Exists("temp"));
    EXPECT_EQ(column_values(db, "Select e_CostCenter from Equip order by e_ID", "e_CostCenter"), (Values { "CC-1", "" }));

    // The insert leaves out the cost center, so the "" read back comes from the default, which has
    // followed the field through its rename.
    db.Execute("Insert into Equip (e_ID) values ('P3')", dao::dbFailOnError);
    EXPECT_EQ(column_values(db, "Select e_CostCenter from Equip where e_ID = 'P3'", "e_CostCenter"), Values { "" });
    // Both sides of the new limit: 40 characters fit, 41 raise 3163. The message must give the
    // field's new name and not temp.
    db.Execute("Update Equip set e_CostCenter = ? where e_ID = 'P3'", dao::dbFailOnError, { vb::Variant(std::string(40, 'C')) });
    try {
        db.Execute("Update Equip set e_CostCenter = ? where e_ID = 'P3'", dao::dbFailOnError, { vb::Variant(std::string(41, 'C')) });
        ADD_FAILURE() << "41 characters stored";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), 3163);
        EXPECT_NE(e.description().find("'Equip.e_CostCenter'"), std::string::npos) << e.description();
    }
}

TEST_F(DaoTableDef, FieldsAreAddedToTablesThatHoldRows)
{
    for (const char* name : { "ParentItem", "e_Water" }) {
        dao::TableDef equip = db.TableDefs()("Equip"); // fetched afresh for each field
        dao::Field field = equip.CreateField(name, dao::dbText, 25);
        equip.Fields().Append(field);
        field.SetAllowZeroLength(true);
    }
    // Rows that were there before the field get Null, not "".
    EXPECT_EQ(column_values(db, "Select ParentItem from Equip", "ParentItem"), (Values { "<null>", "<null>" }));
    db.Execute("Update Equip set ParentItem = ''", dao::dbFailOnError);
    EXPECT_EQ(db.RecordsAffected(), 2);
    // Three fields from the fixture plus the two added in the loop.
    EXPECT_EQ(db.TableDefs()("Equip").Fields().Count(), 5);

    dao::TableDef equip = db.TableDefs()("Equip");
    // PARENTITEM differs from ParentItem in case alone and still counts as a duplicate, for an
    // append and for a rename alike. Deleting an unknown field gives 3265.
    EXPECT_EQ(error_number([&] { equip.Fields().Append(equip.CreateField("PARENTITEM", dao::dbText, 5)); }), 3191);
    EXPECT_EQ(error_number([&] { equip.Fields("e_Water").SetName("ParentItem"); }), 3191);
    EXPECT_EQ(error_number([&] { equip.Fields().Delete("Linked"); }), 3265);
}

TEST_F(DaoTableDef, ForbiddingZeroLengthLaterAppliesToLaterRows)
{
    dao::TableDef equip = db.TableDefs()("Equip");
    // Accepted because the stored Notes are 'n' and Null, and Null is not a zero-length string.
    equip.Fields("Notes").SetAllowZeroLength(false);
    db.Execute("Insert into Equip (e_ID, Notes) values ('P3', '')");
    EXPECT_EQ(db.RecordsAffected(), 0);
    // a row that already breaks the new rule makes the change fail whole
    EXPECT_EQ(error_number([&] { equip.Fields("e_CostCenter").SetAllowZeroLength(false); }), 3315);
    // The failed change leaves the old rule in force, and P2 keeps its "".
    EXPECT_TRUE(db.TableDefs()("Equip").Fields("e_CostCenter").AllowZeroLength());
    EXPECT_EQ(column_values(db, "Select e_ID from Equip order by e_ID", "e_ID"), (Values { "P1", "P2" }));
}

TEST_F(DaoTableDef, BadDefinitionsAreRefused)
{
    dao::TableDef table = db.CreateTableDef("Bad");
    // A text field holds at most 255 characters, so 256 is refused when the field is created,
    // before it reaches a table.
    EXPECT_EQ(error_number([&] { table.CreateField("x", dao::dbText, 256); }), 3271);
    EXPECT_EQ(error_number([&] { table.CreateField("x", 99); }), 3259);
    // The definition has no fields yet, which is refused with 3264.
    EXPECT_EQ(error_number([&] { db.TableDefs().Append(table); }), 3264);
    dao::Field x = table.CreateField("x", dao::dbText, 10);
    table.Fields().Append(x);
    EXPECT_EQ(error_number([&] { table.Fields().Append(x); }), 3219);
    // Both calls sit in one statement, so the check holds whichever of them refuses the default.
    // The table must remain unappended, or the append after the corrected default would fail.
    EXPECT_EQ(error_number([&] { x.SetDefaultValue("Now()"); db.TableDefs().Append(table); }), 3271);
    x.SetDefaultValue("'none'");
    db.TableDefs().Append(table);
    EXPECT_EQ(db.TableDefs()("Bad").Fields("x").DefaultValue(), "'none'");
    // This definition has no fields either, but the error is 3010 and not 3264, so the clash of
    // names is reported first.
    EXPECT_EQ(error_number([&] { db.TableDefs().Append(db.CreateTableDef("equip")); }), 3010);
}

TEST_F(DaoTableDef, TablesAreDroppedAndSavedQueriesKept)
{
    db.Execute("CREATE INDEX ixEquip ON Equip (e_ID)");
    db.CreateQueryDef("qryEquip", "Select e_ID as Item from Equip order by e_ID asc");
    // Saved query names ignore case too, and a Delete cannot be saved as a query.
    EXPECT_EQ(error_number([&] { db.CreateQueryDef("QRYEQUIP", "Select * from Equip"); }), 3012);
    EXPECT_EQ(error_number([&] { db.CreateQueryDef("qryDel", "Delete * from Equip"); }), 3251);

    // a rebuild of the table keeps its saved queries and indexes working
    dao::TableDef equip = db.TableDefs()("Equip");
    equip.Fields().Delete("Notes");
    // A saved query's name stands where SQL text is expected, and its alias Item is the column
    // name.
    EXPECT_EQ(column_values(db, "qryEquip", "Item"), (Values { "P1", "P2" }));
    // Reads SQLite's own schema table to see that the index is still attached to Equip.
    EXPECT_EQ(column_values(db, "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'Equip'", "name"),
        Values { "ixEquip" });

    EXPECT_TRUE(db.QueryDefs().Exists("QRYequip"));
    EXPECT_EQ(db.QueryDefs().Count(), 1);
    db.DeleteQueryDef("qryEquip");
    EXPECT_FALSE(db.QueryDefs().Exists("qryEquip"));
    EXPECT_EQ(error_number([&] { db.DeleteQueryDef("qryEquip"); }), 3265);

    db.TableDefs().Delete("EQUIP");
    EXPECT_FALSE(db.TableDefs().Exists("Equip"));
    EXPECT_EQ(error_number([&] { db.TableDefs().Delete("Equip"); }), 3265);
    // Fetching a dropped table raises the same 3265 as deleting it twice.
    EXPECT_EQ(error_number([&] { db.TableDefs()("Equip"); }), 3265);
}
