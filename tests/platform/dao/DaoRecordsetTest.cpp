/*
 * Checks how a recordset moves, counts, looks up fields, sorts, edits and searches, and which
 * error number each refused action raises. The fixture builds a new database with one four-row
 * table before each test, so the counts a test expects start from 4 and changes never carry over
 * to the next one. Tests open recordsets from SQL, a table name or a saved query, then compare
 * text, counts and errors directly or through the column_values and error_number helpers. Many
 * expectations depend on the mixed case of the seeded rows, so changing a row's spelling affects
 * several tests.
 */
#include <gtest/gtest.h>

#include "DaoTestSupport.h"
#include "platform/dao/Database.h"
#include "platform/vb/Error.h"

using dao_test::column_values;
using dao_test::error_number;
using Values = std::vector<std::string>;

namespace {

// googletest constructs this fixture anew for each test, so SetUp fills an empty database every
// time.
class DaoRecordset : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = dao::CreateDatabase(folder.file("gEInfo.mdb"));
        // e_ID is declared with false where the other two have true. Later tests rely on the
        // difference: storing an empty e_ID raises 3315, while a row added without e_Cat simply
        // holds Null there.
        dao_test::create_table(db, "Equip", { { "e_ID", 25, false }, { "e_Desc", 50, true }, { "e_Cat", 50, true } });
        // The pump rows differ in case and are inserted with number 2 before number 1, so neither
        // insertion order nor a plain byte comparison gives the order the tests expect.
        const char* rows[][3] = {
            { "PUMP-2", "Second pump", "PUMPS" },
            { "pump-1", "First pump", "pumps" },
            { "VALVE-1", "Valve", "VALVES" },
            { "Boiler", "Boiler", "HEAT" },
        };
        for (const auto& row : rows)
            db.Execute("Insert into Equip (e_ID, e_Desc, e_Cat) values (?, ?, ?)", dao::dbFailOnError,
                { vb::Variant(row[0]), vb::Variant(row[1]), vb::Variant(row[2]) });
    }

    // Members are destroyed in reverse order of declaration, so declaring the folder first keeps
    // it in place until the database object is gone.
    dao_test::TempFolder folder;
    dao::Database db;
};

}

TEST_F(DaoRecordset, MovesAndEndsAsDaoDoes)
{
    dao::Recordset rs = db.OpenRecordset("SELECT e_ID FROM Equip ORDER BY e_ID");
    EXPECT_FALSE(rs.Bof());
    EXPECT_FALSE(rs.Eof());
    EXPECT_EQ(rs.RecordCount(), 1); // rows visited so far
    EXPECT_EQ(rs["e_id"].text(), "Boiler");
    rs.MoveLast();
    EXPECT_EQ(rs.RecordCount(), 4);
    EXPECT_EQ(rs["E_ID"].text(), "VALVE-1");
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
    // Moving on from the end raises but leaves the position alone, which is why the MovePrevious
    // below lands on the last row again.
    EXPECT_EQ(error_number([&] { rs.MoveNext(); }), 3021);
    EXPECT_EQ(error_number([&] { rs["e_ID"]; }), 3021);
    rs.MovePrevious();
    EXPECT_EQ(rs["e_ID"].text(), "VALVE-1");
    rs.MoveFirst();
    rs.MovePrevious();
    EXPECT_TRUE(rs.Bof());
    // With rows present, standing before the first row sets Bof only; an empty recordset sets both
    // flags at once.
    EXPECT_FALSE(rs.Eof());
    EXPECT_EQ(error_number([&] { rs.MovePrevious(); }), 3021);

    dao::Recordset none = db.OpenRecordset("SELECT * FROM Equip WHERE e_ID = 'NONE'");
    EXPECT_TRUE(none.Bof());
    EXPECT_TRUE(none.Eof());
    EXPECT_EQ(none.RecordCount(), 0);
    EXPECT_EQ(error_number([&] { none.MoveFirst(); }), 3021);
    EXPECT_EQ(error_number([&] { none.MoveLast(); }), 3021);

    // a table opened by its name knows its count at once
    EXPECT_EQ(db.OpenRecordset("Equip").RecordCount(), 4);
}

TEST_F(DaoRecordset, FieldsAreFoundWithoutRegardToCaseAndNullStaysNull)
{
    db.Execute("Insert into Equip (e_ID) values ('NO-DESC')", dao::dbFailOnError);
    // The criterion is in lower case and the stored key in upper case, so one row comes back only
    // if the comparison ignores case.
    dao::Recordset rs = db.OpenRecordset("Select e_ID, e_Desc, count(*) as cnt from Equip where e_ID = 'no-desc' group by e_ID, e_Desc");
    EXPECT_EQ(rs.Fields().Count(), 3);
    EXPECT_EQ(rs.Fields(0).Name(), "e_ID");
    EXPECT_EQ(rs.Fields("E_DESC").Name(), "e_Desc");
    EXPECT_TRUE(rs.Fields("e_desc").Value().is_null());
    EXPECT_EQ(rs.Fields("Cnt").Value(), vb::Variant(1));
    EXPECT_EQ(rs.Fields("CNT").Name(), "cnt");
    EXPECT_FALSE(rs.Fields().Exists("e_Cat"));
    EXPECT_EQ(error_number([&] { rs.Fields("e_Cat"); }), 3265);
    // Three fields have the indexes 0 to 2, so 3 is the first one out of range.
    EXPECT_EQ(error_number([&] { rs.Fields(3L); }), 3265);

    // Columns without an alias are named by their place, counting from Expr1000: the first is
    // Expr1000, the second Expr1001.
    dao::Recordset calculated = db.OpenRecordset("SELECT e_ID & '/' & e_Cat, e_Desc + '!' FROM Equip WHERE e_ID = 'Boiler'");
    EXPECT_EQ(calculated.Fields(0).Name(), "Expr1000");
    EXPECT_EQ(calculated["Expr1000"].text(), "Boiler/HEAT");
    EXPECT_EQ(calculated["Expr1001"].text(), "Boiler!");
}

TEST_F(DaoRecordset, TextSortsAndComparesWithoutRegardToCase)
{
    // A byte comparison would put pump-1 last, since lower-case letters follow all upper-case ones
    // in ASCII.
    EXPECT_EQ(column_values(db, "SELECT e_ID FROM Equip ORDER BY e_ID", "e_ID"),
        (Values { "Boiler", "pump-1", "PUMP-2", "VALVE-1" }));
    EXPECT_EQ(column_values(db, "SELECT e_ID FROM Equip WHERE e_Cat = 'Pumps' ORDER BY e_ID DESC", "e_ID"),
        (Values { "PUMP-2", "pump-1" }));
    EXPECT_EQ(column_values(db, "SELECT e_ID FROM Equip WHERE UCase(e_Desc) = 'boiler'", "e_ID"), Values { "Boiler" });
    // The groups in order are HEAT, PUMPS and VALVES; the middle count is 2 because PUMPS and
    // pumps fall together.
    EXPECT_EQ(column_values(db, "SELECT e_Cat, count(*) AS n FROM Equip GROUP BY e_Cat ORDER BY e_Cat", "n"),
        (Values { "1", "2", "1" }));
}

TEST_F(DaoRecordset, RowsAreReadWhenTheRecordsetOpens)
{
    dao::Recordset rs = db.OpenRecordset("SELECT e_ID, e_Desc FROM Equip ORDER BY e_ID");
    // Both changes come after opening, so the open recordset must still show the old description
    // and the deleted row.
    db.Execute("Update Equip set e_Desc = 'changed'", dao::dbFailOnError);
    db.Execute("Delete * from Equip where e_ID = 'VALVE-1'", dao::dbFailOnError);
    rs.MoveLast();
    EXPECT_EQ(rs.RecordCount(), 4);
    EXPECT_EQ(rs["e_Desc"].text(), "Valve");
    dao::Recordset second = db.OpenRecordset("Equip");
    EXPECT_EQ(second.RecordCount(), 3);
}

TEST_F(DaoRecordset, TopKeepsTheRowsTiedWithTheLast)
{
    // Four rows sharing the key X bring the table to eight, which the percentage and the TOP 10
    // checks below count on.
    for (const char* cat : { "PUMPS", "VALVES", "MOTORS", "MOTORS" })
        db.Execute("Insert into Equip (e_ID, e_Cat) values ('X', ?)", dao::dbFailOnError, { vb::Variant(cat) });
    // counts: PUMPS 3, MOTORS 2, VALVES 2, HEAT 1
    EXPECT_EQ(column_values(db, "SELECT TOP 2 e_Cat AS CT, count(*) AS CNT FROM Equip GROUP BY e_Cat ORDER BY count(*) DESC", "CT").size(), 3u);
    // PUMPS leads alone with 3, so no tie widens the result; UCase settles which spelling of the
    // group is shown.
    EXPECT_EQ(column_values(db, "SELECT TOP 1 UCase(e_Cat) AS CT, count(*) AS CNT FROM Equip GROUP BY e_Cat ORDER BY count(*) DESC", "CT"),
        Values { "PUMPS" });
    // ties compare text without regard to case, keys need not be selected
    EXPECT_EQ(column_values(db, "SELECT TOP 1 e_ID FROM Equip WHERE e_ID <> 'X' ORDER BY e_Cat DESC, e_ID", "e_ID"),
        Values { "VALVE-1" });
    // PUMP-2, pump-1 and the X row in PUMPS all tie on e_Cat, so TOP 2 returns three rows.
    EXPECT_EQ(column_values(db, "SELECT TOP 2 e_ID FROM Equip WHERE e_Cat LIKE 'pump*' ORDER BY e_Cat", "e_ID").size(), 3u);
    EXPECT_EQ(column_values(db, "SELECT TOP 3 * FROM Equip", "e_ID").size(), 3u);
    // 25 percent of eight rows is two.
    EXPECT_EQ(column_values(db, "SELECT TOP 25 PERCENT e_ID FROM Equip ORDER BY e_ID", "e_ID"),
        (Values { "Boiler", "pump-1" }));
    EXPECT_EQ(column_values(db, "SELECT TOP 10 e_ID FROM Equip ORDER BY e_ID", "e_ID").size(), 8u);
}

TEST_F(DaoRecordset, OpensTablesSavedQueriesAndStatementsButChangesNothing)
{
    db.CreateQueryDef("qryPumps", "Select e_ID as Item from Equip where e_Cat = 'PUMPS' order by e_ID asc");
    EXPECT_EQ(column_values(db, "qryPumps", "item"), (Values { "pump-1", "PUMP-2" }));
    EXPECT_EQ(column_values(db, "[qryPumps]", "item").size(), 2u);
    EXPECT_EQ(column_values(db, "SELECT * FROM qryPumps WHERE Item LIKE '*2'", "Item"), Values { "PUMP-2" });
    // A name that matches neither a table nor a saved query raises 3078.
    EXPECT_EQ(error_number([&] { db.OpenRecordset("NoSuchTable"); }), 3078);

    // stored report SQL runs read-only
    const char* changes[] = {
        "DELETE * FROM Equip",
        "Update Equip set e_Desc = ''",
        "Insert into Equip (e_ID) values ('NEW')",
        "Drop Table Equip",
        "CREATE INDEX ix ON Equip (e_ID)",
    };
    for (const char* sql : changes) {
        EXPECT_EQ(error_number([&] { db.OpenRecordset(sql); }), 3219) << sql;
        // The count is taken after each statement, so one that raised but still changed the row
        // count would be caught with its own SQL in the message.
        EXPECT_EQ(db.OpenRecordset("Equip").RecordCount(), 4) << sql;
    }
}

TEST_F(DaoRecordset, AddsEditsAndDeletesRowsOfOneTable)
{
    dao::Recordset rs = db.OpenRecordset("SELECT * FROM Equip WHERE e_Cat = 'pumps' ORDER BY e_ID");
    EXPECT_TRUE(rs.Updatable());
    rs.Edit();
    rs.Fields("e_Desc").SetValue(vb::Variant("Pump one"));
    EXPECT_EQ(rs["e_Desc"].text(), "Pump one"); // the edit buffer
    rs.Update();
    EXPECT_EQ(rs["e_Desc"].text(), "Pump one");

    // The new row has no e_Cat and so does not meet the WHERE clause, yet it joins this open
    // recordset at its end.
    rs.AddNew();
    rs.Fields("e_ID").SetValue(vb::Variant("PUMP-3"));
    rs.Update();
    EXPECT_EQ(rs["e_ID"].text(), "pump-1"); // the current row stays where it was
    rs.MoveLast();
    EXPECT_EQ(rs.RecordCount(), 3);
    EXPECT_EQ(rs["e_ID"].text(), "PUMP-3");
    EXPECT_TRUE(rs["e_Cat"].is_null());

    rs.MoveFirst();
    // The deleted row stays current and unreadable until the next move, so a loop that deletes
    // must still call MoveNext.
    rs.Delete();
    EXPECT_EQ(error_number([&] { rs["e_ID"]; }), 3167);
    rs.MoveNext();
    EXPECT_EQ(rs["e_ID"].text(), "PUMP-2");
    // All three rows had been visited by MoveLast, and the deletion takes one off that count.
    EXPECT_EQ(rs.RecordCount(), 2);
    EXPECT_EQ(column_values(db, "SELECT e_ID FROM Equip WHERE e_ID LIKE 'pump*' ORDER BY e_ID", "e_ID"),
        (Values { "PUMP-2", "PUMP-3" }));
    EXPECT_EQ(column_values(db, "SELECT e_Desc FROM Equip WHERE e_ID = 'pump-1'", "e_Desc").size(), 0u);

    // the rules hold for recordset changes, which always raise
    rs.Edit();
    rs.Fields("e_ID").SetValue(vb::Variant(""));
    EXPECT_EQ(error_number([&] { rs.Update(); }), 3315);
    // The refused Update leaves the edit pending; only after cancelling does a further Update or
    // SetValue raise 3020 for want of an Edit.
    rs.CancelUpdate();
    EXPECT_EQ(rs["e_ID"].text(), "PUMP-2");
    EXPECT_EQ(error_number([&] { rs.Update(); }), 3020);
    EXPECT_EQ(error_number([&] { rs.Fields("e_ID").SetValue(vb::Variant("x")); }), 3020);
}

TEST_F(DaoRecordset, OnlyPlainColumnsOfOneTableCanChange)
{
    dao::Recordset grouped = db.OpenRecordset("SELECT e_Cat, count(*) AS n FROM Equip GROUP BY e_Cat");
    EXPECT_FALSE(grouped.Updatable());
    EXPECT_EQ(error_number([&] { grouped.AddNew(); }), 3027);

    dao::Recordset calculated = db.OpenRecordset("SELECT e_ID, UCase(e_Desc) AS d FROM Equip");
    // Edit itself is allowed because e_ID is a plain column; the error comes only when the
    // calculated one is set.
    calculated.Edit();
    EXPECT_EQ(error_number([&] { calculated.Fields("d").SetValue(vb::Variant("x")); }), 3164);

    db.CreateQueryDef("qryAll", "SELECT * FROM Equip");
    EXPECT_FALSE(db.OpenRecordset("qryAll").Updatable());
}

TEST_F(DaoRecordset, FindFirstFindsTheFirstMatchingRow)
{
    dao::Recordset rs = db.OpenRecordset("SELECT * FROM Equip ORDER BY e_ID");
    rs.FindFirst("e_Cat = 'pumps'");
    EXPECT_FALSE(rs.NoMatch());
    EXPECT_EQ(rs["e_ID"].text(), "pump-1");
    rs.FindFirst("[e_ID] = \"VALVE-1\"");
    EXPECT_EQ(rs["e_Desc"].text(), "Valve");
    rs.FindFirst("e_ID = 'NONE'");
    EXPECT_TRUE(rs.NoMatch());
    // A LIKE criterion is refused with 3251 rather than reported as no match.
    EXPECT_EQ(error_number([&] { rs.FindFirst("e_ID LIKE 'P*'"); }), 3251);
}

TEST_F(DaoRecordset, SeveralRecordsetsStayOpenAtOnce)
{
    dao::Recordset outer = db.OpenRecordset("SELECT e_ID FROM Equip ORDER BY e_ID");
    long inner_rows = 0;
    while (!outer.Eof()) {
        // The inner recordset and the update both run while outer stands on a row, and neither may
        // disturb its position.
        dao::Recordset inner = db.OpenRecordset("SELECT * FROM Equip WHERE e_ID = ?", { outer["e_ID"] });
        inner_rows += inner.Eof() ? 0 : 1;
        db.Execute("Update Equip set e_Desc = 'seen' where e_ID = ?", dao::dbFailOnError, { outer["e_ID"] });
        outer.MoveNext();
    }
    EXPECT_EQ(inner_rows, 4);
    EXPECT_EQ(column_values(db, "SELECT DISTINCT e_Desc FROM Equip", "e_Desc"), Values { "seen" });

    const std::string path = db.Name();
    dao::Database other = dao::OpenDatabase(path);
    dao::Recordset from_other = other.OpenRecordset("Equip");
    db.Close();
    EXPECT_EQ(from_other.RecordCount(), 4);
    // Closing db ends the recordsets opened through it, while from_other, opened through a second
    // Database on the same path, still answers.
    EXPECT_EQ(error_number([&] { outer.MoveFirst(); }), 3420); // its database is closed
}
