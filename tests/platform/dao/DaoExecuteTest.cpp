/*
 * Runs SQL through Execute on a fresh database and checks the rows counted by RecordsAffected, the
 * error raised and the data left behind. A fixture builds the database; a test adds the tables or
 * rows it needs, then reads results back as text with column_values or takes the number of a
 * raised error with error_number. The earlier tests cover dropped and refused rows, bound values,
 * error texts and transactions. The later ones put expressions or a whole query into a SELECT and
 * compare what comes out. The test that fixes the clock sets state outside the fixture and clears
 * it at its end.
 */
#include <gtest/gtest.h>

#include "DaoTestSupport.h"
#include "RealRegion.h"
#include "platform/dao/Database.h"
#include "platform/vb/Dates.h"
#include "platform/vb/Error.h"

using dao_test::column_values;
using dao_test::error_number;
using Values = std::vector<std::string>;

namespace {

// GoogleTest builds a new fixture object for each test, so a row written or a table dropped in one
// test does not reach the next.
class DaoExecute : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = dao::CreateDatabase(folder.file("gEInfo.mdb"));
        // A field is given as name, size and whether it takes a zero-length string: Account
        // refuses '' with error 3315, while Rule accepts it but holds no more than 30 characters.
        dao_test::create_table(db, "NotifyRules", { { "Account", 255, false }, { "Rule", 30, true } });
        dao_test::create_table(db, "Class", { { "Class", 50, true } });
        dao_test::create_table(db, "Curr", { { "CurrType", 50, true } });
        dao_test::create_table(db, "Keys", { { "Key", 30, true }, { "Val", 40, true } });
        // Several tests count on exactly these two rows: an update or delete without a where
        // clause must report 2, and one more insert must bring the count to 3.
        db.Execute("Insert into NotifyRules(Account, Rule) values ('ANNA', 'OPSTATCHANGE')");
        db.Execute("Insert into NotifyRules(Account, Rule) values ('BEN', 'OPSTATCHANGE')");
    }

    // Members are destroyed in reverse order, so the connection goes before the folder that holds
    // its file. Keep folder declared first.
    dao_test::TempFolder folder;
    dao::Database db;
};

}

TEST_F(DaoExecute, AStatementThatMatchesNothingIsNoError)
{
    db.Execute("Update NotifyRules set Rule = 'X' where Account = 'NOBODY'");
    EXPECT_EQ(db.RecordsAffected(), 0);
    // dbFailOnError changes nothing here: matching no row breaks no rule, so the count is 0 and no
    // error is raised.
    db.Execute("Update NotifyRules set Rule = 'X' where Account = 'NOBODY'", dao::dbFailOnError);
    EXPECT_EQ(db.RecordsAffected(), 0);
    db.Execute("Update NotifyRules set Rule = 'NONE'");
    EXPECT_EQ(db.RecordsAffected(), 2);
}

// Without dbFailOnError Jet drops a row that breaks a rule of the table and
// raises nothing; with it the statement fails, changes nothing and names
// the rule.
TEST_F(DaoExecute, RuleBreakingRowsAreDroppedOrRefused)
{
    struct Case {
        const char* sql;
        long number;
        const char* message;
    };
    const std::string long_rule(31, 'R');
    const Case cases[] = {
        { "Insert into NotifyRules(Account, Rule) values ('', 'OPSTATCHANGE')", 3315,
            "Field 'NotifyRules.Account' cannot be a zero-length string." },
        { "Insert into NotifyRules(Account, Rule) values ('CAL', 'RRRRRRRRRRRRRRRRRRRRRRRRRRRRRRR')", 3163,
            "The field 'NotifyRules.Rule' is too small to accept the amount of data you attempted to add. Try "
            "inserting or pasting less data." },
        { "Update NotifyRules set Account = '' where Account = 'ANNA'", 3315,
            "Field 'NotifyRules.Account' cannot be a zero-length string." },
    };
    // Each statement runs first without the option, where the only sign of the dropped row is a
    // count of 0, then with it, where it must throw. Neither run may change the table, so the next
    // case starts from the same two rows.
    for (const Case& c : cases) {
        db.Execute(c.sql);
        EXPECT_EQ(db.RecordsAffected(), 0) << c.sql;
        try {
            db.Execute(c.sql, dao::dbFailOnError);
            // ADD_FAILURE records the failure without leaving the test, so the remaining cases
            // still run.
            ADD_FAILURE() << "accepted: " << c.sql;
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.number(), c.number) << c.sql;
            EXPECT_EQ(e.description(), c.message);
            EXPECT_EQ(e.source(), "DAO.Database");
        }
        EXPECT_EQ(column_values(db, "Select Account from NotifyRules order by Account", "Account"),
            (Values { "ANNA", "BEN" }))
            << c.sql;
    }
    // "" where allowed, and texts exactly as long as the field, are stored
    db.Execute("Insert into NotifyRules(Account, Rule) values ('" + std::string(255, 'A') + "', '')", dao::dbFailOnError);
    // Shows that the limits are inclusive: 255 characters fit a field of size 255, and the empty
    // Rule is stored because that field allows it.
    EXPECT_EQ(db.RecordsAffected(), 1);
}

TEST_F(DaoExecute, AnUpdateSkipsOnlyTheRowsThatBreakARule)
{
    // Gives the two rows different lengths, so that one statement breaks the size limit of 30 for
    // ANNA (12 + 20 = 32) but not for BEN (1 + 20 = 21).
    db.Execute("Update NotifyRules set Rule = 'X' where Account = 'BEN'");
    // 'OPSTATCHANGE' + 20 characters is too long, 'X' + 20 is not
    const std::string widen = "Update NotifyRules set Rule = Rule & '12345678901234567890'";
    db.Execute(widen);
    EXPECT_EQ(db.RecordsAffected(), 1);
    EXPECT_EQ(column_values(db, "Select Rule from NotifyRules order by Account", "Rule"),
        (Values { "OPSTATCHANGE", "X12345678901234567890" }));
    // By now both rows would overflow, ANNA at 32 characters and BEN at 21 + 20 = 41, so the
    // strict run raises 3163 and both texts stay as the first run left them.
    EXPECT_EQ(error_number([&] { db.Execute(widen, dao::dbFailOnError); }), 3163);
    EXPECT_EQ(column_values(db, "Select Rule from NotifyRules order by Account", "Rule"),
        (Values { "OPSTATCHANGE", "X12345678901234567890" }));
}

TEST_F(DaoExecute, ValuesAreBoundNotPastedIntoTheStatement)
{
    // The text contains a quote, a closing bracket and a second statement. If it were pasted into
    // the SQL it would end the literal early; as a bound value it has to come back character for
    // character.
    const std::string hostile = "O'Brien'); Delete * from NotifyRules; --";
    db.Execute("Insert into NotifyRules(Account, Rule) values (?, ?)", dao::dbFailOnError,
        { vb::Variant(hostile), vb::Variant("RULE") });
    EXPECT_EQ(db.RecordsAffected(), 1);
    EXPECT_EQ(column_values(db, "Select Account from NotifyRules where Rule = 'RULE'", "Account"), Values { hostile });
    // Two rows from SetUp plus the new one: the Delete inside the text was stored, not run. The
    // alias cnt is also found when asked for as Cnt.
    EXPECT_EQ(column_values(db, "Select count(*) as cnt from NotifyRules", "Cnt"), Values { "3" });

    // A bound Null is stored as Null, which column_values shows as "<null>", so it can be told
    // from a stored "".
    db.Execute("Insert into NotifyRules(Account, Rule) values (?, ?)", 0, { vb::Variant("NULL-RULE"), vb::Variant::null() });
    EXPECT_EQ(column_values(db, "Select Rule from NotifyRules where Account = 'NULL-RULE'", "Rule"), Values { "<null>" });

    // The number of values must match the number of question marks: one missing and one too many
    // both raise 3061.
    EXPECT_EQ(error_number([&] { db.Execute("Delete * from NotifyRules where Account = ?"); }), 3061);
    EXPECT_EQ(error_number([&] {
        db.Execute("Delete * from NotifyRules", 0, { vb::Variant("extra") });
    }),
        3061);
}

TEST_F(DaoExecute, ErrorsCarryNumberSourceAndDescription)
{
    struct Case {
        const char* sql;
        long number;
        const char* description_part;
    };
    // These run without dbFailOnError and still throw. The option only decides what happens to
    // rows that break a rule; a statement that cannot run at all raises its error either way.
    const Case cases[] = {
        { "Delete * from MFG", 3078, "Cannot find the input table or query 'MFG'" },
        { "Update Keys set Nothing = 'x'", 3061, "Nothing" },
        { "Select * from Keys", 3065, "Cannot execute a select query." },
        { "Drop Table MFG", 3376, "Table 'MFG' does not exist." },
        { "Update Keys set Val = = 1", 3075, "Syntax error" },
    };
    for (const Case& c : cases) {
        try {
            db.Execute(c.sql);
            ADD_FAILURE() << "ran: " << c.sql;
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.number(), c.number) << c.sql;
            // Only a part of the description is compared, so the rest of the wording may change
            // without breaking the test.
            EXPECT_NE(e.description().find(c.description_part), std::string::npos) << e.description();
            // the retry loop's gLastError: source ": " number ": " description
            EXPECT_EQ(e.format_last_error(), e.source() + ": " + std::to_string(c.number) + ": " + e.description());
        }
    }
}

TEST_F(DaoExecute, TheJetStatementsOfTheSystemRun)
{
    db.Execute("INSERT into Curr (CurrType) values('EUR')");
    db.Execute("INSERT into Curr (CurrType) values('USD')");
    // The stored text is 'EUR', so the count of 1 shows that = ignores letter case in a where
    // clause.
    db.Execute("DELETE CurrType from Curr where CurrType = 'eur'");
    EXPECT_EQ(db.RecordsAffected(), 1);
    EXPECT_EQ(column_values(db, "SELECT CurrType FROM Curr order by CurrType ASC", "CurrType"), Values { "USD" });

    db.Execute("Insert into Keys(Key,Val) values ('MISSMSG','NO')");
    // Column names ignore case too: [VAL] and KEY reach the fields created as Val and Key.
    db.Execute("Update Keys set [VAL] = 'YES' where KEY = 'MISSMSG'");
    EXPECT_EQ(column_values(db, "Select Val from Keys where Key = 'MISSMSG'", "val"), Values { "YES" });

    db.Execute("Delete * from NotifyRules");
    EXPECT_EQ(db.RecordsAffected(), 2);

    // a number written into a text column is stored as its text
    db.Execute("Insert into Keys(Key,Val) values ('PIC', 6)");
    EXPECT_EQ(column_values(db, "Select Val from Keys where Key = 'PIC'", "Val"), Values { "6" });
    // The comparison works across types as well: the number 6 finds the row whose stored text is
    // "6".
    EXPECT_EQ(column_values(db, "Select Key from Keys where Val = 6", "Key"), Values { "PIC" });
}

TEST_F(DaoExecute, TheHostsKeysTableReadsThroughBrackets)
{
    dao_test::create_table(db, "HostKeys", { { "Key", 30, true }, { "Value", 40, true } });
    // Run without dbFailOnError, so a dropped row would raise nothing here; it would show as an
    // empty result in the next check.
    db.Execute("Insert into HostKeys ([Key], [Value]) values ('Retry_Count', '3')");
    EXPECT_EQ(column_values(db, "Select [Value] from HostKeys where Key = 'RETRY_COUNT'", "value"), Values { "3" });
}

TEST_F(DaoExecute, DroppingATableForgetsItsFieldRules)
{
    db.Execute("Drop Table Keys");
    EXPECT_FALSE(db.TableDefs().Exists("Keys"));
    // The new table differs from the old one in the case of its name, in its size of 2 and in
    // having one field instead of two. Rules kept under the old name would let the three
    // characters of 'ABC' through.
    dao_test::create_table(db, "keys", { { "Key", 2, true } });
    db.Execute("Insert into Keys(Key) values ('ABC')");
    EXPECT_EQ(db.RecordsAffected(), 0); // the new size of 2 holds, not the old 30
    EXPECT_EQ(db.TableDefs()("KEYS").Fields().Count(), 1);
}

// Transactions (house rule: one transaction per guarded attempt).
TEST_F(DaoExecute, TransactionsCommitRollBackAndNest)
{
    EXPECT_FALSE(db.InTransaction());
    db.BeginTrans();
    db.Execute("Insert into Class (Class) values ('A')");
    db.BeginTrans();
    db.Execute("Insert into Class (Class) values ('B')");
    // Undoes only 'B'. The outer transaction is still open and keeps 'A', which the outer
    // CommitTrans then makes permanent.
    db.Rollback();
    EXPECT_TRUE(db.InTransaction()); // the inner one was a savepoint
    db.CommitTrans();
    EXPECT_FALSE(db.InTransaction());
    EXPECT_EQ(column_values(db, "Class", "Class"), Values { "A" });

    // With no transaction open, a commit and a rollback both raise 3034 rather than passing
    // silently.
    EXPECT_EQ(error_number([&] { db.CommitTrans(); }), 3034);
    EXPECT_EQ(error_number([&] { db.Rollback(); }), 3034);

    {
        dao::Transaction tx(db);
        db.Execute("Insert into Class (Class) values ('C')");
    } // left without commit: rolled back
    {
        dao::Transaction tx(db);
        db.Execute("Insert into Class (Class) values ('D')");
        tx.commit();
    }
    EXPECT_EQ(column_values(db, "Select Class from Class order by Class", "Class"), (Values { "A", "D" }));

    // The path is taken before Close, because it is needed to open the file again and look for 'E'
    // through a new connection.
    const std::string path = db.Name();
    db.BeginTrans();
    db.Execute("Insert into Class (Class) values ('E')");
    db.Close(); // what is not committed is rolled back
    dao::Database again = dao::OpenDatabase(path);
    EXPECT_EQ(column_values(again, "Select Class from Class order by Class", "Class"), (Values { "A", "D" }));
}

// Every function the stored queries use runs with the VB runtime's rules.
TEST_F(DaoExecute, FunctionsAndOperatorsFollowVbRules)
{
    // Fields b and n get no value in the insert and are therefore Null, which the Null cases below
    // rely on. The value of a ends in a space, so it is 5 characters long.
    dao_test::create_table(db, "One", { { "a", 50, true }, { "b", 50, true }, { "d", 50, true }, { "n", 50, true } });
    db.Execute("Insert into One (a, d) values ('Pump ', '03/15/2024')", dao::dbFailOnError);
    // Holds the clock at noon on 1 June 2024, the 0.5 being half a day, so that Now and Date()
    // have a known answer.
    vb::set_clock([] { return vb::DateSerial(2024, 6, 1) + 0.5; });
    struct Case {
        const char* expression;
        const char* expected;
    };
    // Some results are several answers joined by &. CLng('2.5') and CInt(3.5) round halves to the
    // even number, giving 2 and 4, so with 1.25 and 7 the text is "241.257". StrComp gives 1, 0,
    // -1 and 1, hence "10-11". Left, Right and Mid give "Pu", "p " and "um". A month added to 31
    // January stops at 29 February.
    const Case cases[] = {
        { "a + b", "<null>" },          // + with Null gives Null
        { "a & b & 'x'", "Pump x" },    // & takes Null as ""
        { "a + 'x'", "Pump x" },
        { "'1' + 2", "3" },
        { "Nz(b, 'none')", "none" },
        { "Nz(b) & '|'", "|" },
        { "IIf(b Is Null, 'no b', 'b')", "no b" },
        { "UCase(Trim(a))", "PUMP" },
        { "LCase(a)", "pump " },
        { "Len(a)", "5" },
        { "Left(a, 2) & Right(a, 2) & Mid(a, 2, 2)", "Pup um" },
        { "InStr(a, 'MP')", "3" },
        { "Val('12A')", "12" },
        { "CLng('2.5') & CInt(3.5) & CDbl('1.25') & CStr(7)", "241.257" },
        { "IsDate(d)", "True" },
        { "IsDate(a)", "False" },
        { "IsDate(b)", "False" },
        { "Format(d, 'yyyy-mm-dd')", "2024-03-15" },
        { "Format(Now, 'MM/DD/YYYY')", "06/01/2024" },
        { "Format(Date(), 'MM/DD/YYYY')", "06/01/2024" },
        { "Year(d) & '-' & Month(d) & '-' & Day(d)", "2024-3-15" },
        { "Format(DateAdd('m', 1, #01/31/2024#), 'MM/DD/YYYY')", "02/29/2024" },
        { "DateDiff('d', #03/01/2024#, #03/15/2024#)", "14" },
        { "Format(DateValue(d), 'MM/DD/YYYY')", "03/15/2024" },
        { "Format(CDate(d), 'MM/DD/YYYY')", "03/15/2024" },
        { "IIf(a LIKE 'p*', 'yes', 'no') & IIf(a LIKE 'P?MP ', 'yes', 'no') & IIf('7' LIKE '#', 'yes', 'no')",
            "yesyesyes" },
        { "IIf(a LIKE '[!P]*', 'yes', 'no') & IIf('50%' LIKE '50%', 'yes', 'no')", "noyes" },
        { "7 / 2 & ' ' & 7 \\ 2 & ' ' & 7 Mod 2 & ' ' & 2 ^ 3", "3.5 3 1 8" },
        { "IIf('abc' = 'ABC', 'same', 'different')", "same" },
        // A binary compare tells letter case apart; the default one does not.
        { "StrComp('abc', 'ABC', 0) & StrComp('abc', 'ABC') & StrComp('a', 'b', 0) & StrComp('b', 'A')", "10-11" },
        { "StrComp(b, 'x', 0)", "<null>" },
    };
    // The table holds one row, so each SELECT yields exactly one value to compare.
    for (const Case& c : cases) {
        const std::string sql = std::string("SELECT ") + c.expression + " AS v FROM One";
        EXPECT_EQ(column_values(db, sql, "v"), Values { c.expected }) << c.expression;
    }
    // Expressions that raise an error cannot sit in the table above: 'Pump ' is no date (13), and
    // 1 / 0 is a division by zero (11).
    EXPECT_EQ(error_number([&] { column_values(db, "SELECT CDate(a) AS v FROM One", "v"); }), 13);
    EXPECT_EQ(error_number([&] { column_values(db, "SELECT 1 / 0 AS v FROM One", "v"); }), 11);
    vb::set_clock({});
}

// A stored query reads the stored texts and its own literals alike in every
// region, the windowed program's toolkit having taken the C library's
// locale from the user's region.
TEST_F(DaoExecute, NumbersAndDateLiteralsReadAlikeInEveryRegion)
{
    dao_test::create_table(db, "One", { { "p", 50, true }, { "n", 50, true } });
    db.Execute("Insert into One (p, n) values ('1234.56', '2.5')", dao::dbFailOnError);
    struct Case {
        const char* expression;
        const char* expected;
    };
    // German, French and Dutch locales write a decimal comma, so a locale-aware C conversion would
    // stop at the dot and read '1234.56' as 1234. The date literal is month first everywhere:
    // 01/02 is 2 January.
    const Case cases[] = {
        { "Format(#01/02/2025 18:00#, 'yyyy-mm-dd hh:nn')", "2025-01-02 18:00" },
        { "CDbl(p) * 2", "2469.12" },
        { "Val(p) + 0.5", "1235.06" },
        { "IIf(p > 1234.5, 'more', 'less')", "more" },
    };
    for (const char* name : { "de_DE.UTF-8", "fr_FR.UTF-8", "nl_NL.UTF-8", "en_US.UTF-8" }) {
        keldor::testing::RealRegion region(name);
        // Stops the test if the region could not be entered; otherwise the cases would run under
        // another locale and prove nothing.
        ASSERT_TRUE(region.entered()) << region.why();
        for (const Case& c : cases) {
            const std::string sql = std::string("SELECT ") + c.expression + " AS v FROM One";
            EXPECT_EQ(column_values(db, sql, "v"), Values { c.expected }) << name << ": " << c.expression;
        }
        dao::Recordset rs = db.OpenRecordset("SELECT n FROM One");
        // Criteria given to FindFirst must read the number 2.5 the same way as a SELECT does.
        rs.FindFirst("n = 2.5");
        EXPECT_FALSE(rs.NoMatch()) << name;
        rs.Close();
    }
}

// The text functions read plain ASCII text by a shorter way than other
// text: both ways, and Null, give what VB gives.
TEST_F(DaoExecute, TextFunctionsGiveTheSameResultsForAsciiAndOtherTexts)
{
    dao_test::create_table(db, "Texts", { { "k", 10, true }, { "a", 50, true }, { "f", 50, true } });
    struct Case {
        const char* a; // nullptr: Null
        const char* f;
        const char* ucase;
        const char* lcase;
        const char* trim;
        const char* instr;
        const char* joined; // a + f
        const char* concatenated; // a & f
    };
    // Positions count characters, not bytes: in the second row "ÉTÉ" is found at 8, after two
    // spaces, four letters and a space, although é takes two bytes. ß has no single capital here
    // and does not match "SS". An empty search text is found at 1, but at 0 when the searched text
    // is empty too. For Null only & gives a text.
    const Case cases[] = {
        { "Pump Station 7", "station", "PUMP STATION 7", "pump station 7", "Pump Station 7", "6",
            "Pump Station 7station", "Pump Station 7station" },
        { "  café Été  ", "ÉTÉ", "  CAFÉ ÉTÉ  ", "  café été  ", "café Été", "8", "  café Été  ÉTÉ",
            "  café Été  ÉTÉ" },
        { "ÿ œ š ž", "Ž", "Ÿ Œ Š Ž", "ÿ œ š ž", "ÿ œ š ž", "7", "ÿ œ š žŽ", "ÿ œ š žŽ" },
        { "MIXED é case", "CASE", "MIXED É CASE", "mixed é case", "MIXED é case", "9", "MIXED é caseCASE",
            "MIXED é caseCASE" },
        { "ASCII only", "é", "ASCII ONLY", "ascii only", "ASCII only", "0", "ASCII onlyé", "ASCII onlyé" },
        { "x ß y µ×÷", "SS", "X ß Y µ×÷", "x ß y µ×÷", "x ß y µ×÷", "0", "x ß y µ×÷SS", "x ß y µ×÷SS" },
        { "abc", "", "ABC", "abc", "abc", "1", "abc", "abc" },
        { "", "a", "", "", "", "0", "a", "a" },
        { "", "", "", "", "", "0", "", "" },
        { nullptr, "a", "<null>", "<null>", "<null>", "<null>", "<null>", "a" },
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const std::string key = std::to_string(i);
        // A null pointer becomes Null while "" stays an empty text, which keeps the last row apart
        // from the two before it.
        const dao::Params values { vb::Variant(key),
            cases[i].a ? vb::Variant(std::string(cases[i].a)) : vb::Variant::null(), vb::Variant(std::string(cases[i].f)) };
        db.Execute("INSERT INTO Texts (k, a, f) VALUES (?, ?, ?)", dao::dbFailOnError, values);
    }
    // Sorting by Val(k) puts the rows in the order of cases, so result i belongs to cases[i].
    // Sorted as text, a key of 10 would come before 2.
    const auto column = [&](const std::string& expression) {
        return column_values(db, "SELECT " + expression + " AS v FROM Texts ORDER BY Val(k)", "v");
    };
    // Pairs each expression with the member of Case that holds its expected result, so one loop
    // can check them all.
    const std::pair<const char*, const char* Case::*> functions[] = { { "UCase(a)", &Case::ucase },
        { "LCase(a)", &Case::lcase }, { "Trim(a)", &Case::trim }, { "InStr(a, f)", &Case::instr },
        { "a + f", &Case::joined }, { "a & f", &Case::concatenated } };
    for (const auto& [expression, member] : functions) {
        Values expected;
        for (const Case& c : cases)
            expected.push_back(c.*member);
        EXPECT_EQ(column(expression), expected) << expression;
    }
    // Values other than text take the runtime's conversions.
    EXPECT_EQ(column("UCase(12) & '|' & InStr(1234, 23) & '|' & Trim(5) & '|' & (k & 2)").front(), "12|2|5|02");
    // Row 3 is "MIXED é case". The search from 3 finds the second b at 5; "CASE" starts at 9, so
    // it is found from 9 but not from 10: 5, 9 and 0.
    EXPECT_EQ(column("InStr(3, 'abcabc', 'B') & InStr(9, a, 'CASE') & InStr(10, a, 'CASE')")[3], "590");
    // A text with a NUL inside keeps its whole length through them.
    dao_test::create_table(db, "Nul", { { "a", 50, true } });
    // The explicit length of 3 is needed, since a std::string built from the literal alone would
    // end at the NUL.
    db.Execute("INSERT INTO Nul (a) VALUES (?)", dao::dbFailOnError, { vb::Variant(std::string("p\0q", 3)) });
    // UCase keeps 3 characters, both joins give 6, and Mid from the second character leaves 2:
    // "3662".
    EXPECT_EQ(column_values(db, "SELECT Len(UCase(a)) & Len(a + a) & Len(Trim(a) & a) & Len(Mid(a, 2)) AS v FROM Nul", "v"),
        Values { "3662" });
}

// The category chart's query: the 20 largest categories, and every category
// tied with the 20th.
TEST_F(DaoExecute, TopTwentyKeepsTheCategoriesTiedWithTheTwentieth)
{
    dao_test::create_table(db, "Equip", { { "e_ID", 25, true }, { "e_Cat", 50, true } });
    dao::Transaction tx(db);
    for (int i = 1; i <= 23; ++i) {
        const std::string name = (i < 10 ? "C0" : "C") + std::to_string(i);
        db.Execute("INSERT into Class (Class) values(?)", dao::dbFailOnError, { vb::Variant(name) });
        // C01 gets 29 items, falling by one to 12 for C18. C19 to C22 get 5 each, and C23 gets
        // none.
        const int items = i <= 18 ? 30 - i : i <= 22 ? 5 : 0;
        for (int k = 0; k < items; ++k)
            db.Execute("Insert into Equip (e_ID, e_Cat) values ('X', ?)", dao::dbFailOnError, { vb::Variant(name) });
    }
    tx.commit();
    // The LEFT JOIN keeps C23, and count(e_cat) skips Null, so it counts 0 there instead of 1. The
    // 20th place falls among the four categories with 5, so all four stay: 18 + 4 = 22 rows.
    dao::Recordset rs = db.OpenRecordset("SELECT TOP 20 class AS CT, count(e_cat) AS CNT FROM class LEFT JOIN Equip ON "
                                         "class.class = equip.e_cat Group by Class order by count(e_Cat) DESC;");
    // In DAO, RecordCount covers only the rows visited so far, so go to the end before reading it.
    // The last row is one of the tied categories, so its count is checked but not its name.
    rs.MoveLast();
    EXPECT_EQ(rs.RecordCount(), 22);
    EXPECT_EQ(rs["cnt"], vb::Variant(5));
    rs.MoveFirst();
    EXPECT_EQ(rs["ct"].text(), "C01");
    EXPECT_EQ(rs["Cnt"], vb::Variant(29));
}
