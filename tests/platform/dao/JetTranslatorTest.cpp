/*
 * Checks the translation of Jet SQL to SQLite as text, without opening a database. A table of
 * statement pairs fixes the exact output, and further tests look at what the translator reports
 * beside the SQL: the statement's kind, its table, its parameters, and the columns it adds for TOP
 * and for rowid. The last tests cover refusals, where the error number, the source and part of the
 * description must match. Names starting with _keldor_ in the expected SQL are columns added by
 * the translator, not by the statement.
 */
#include "platform/dao/JetTranslator.h"

#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "platform/vb/Error.h"

namespace {

struct TranslationCase {
    const char* jet;
    const char* sqlite;
};

// Each line: a Jet statement as the system writes it, and the SQLite text it
// must become. Names are always quoted (columns such as desc, Key, Val, Rule
// and Class are SQL words), comparisons and sorts ignore case, and the
// operators whose rules differ from SQLite's go through VB-rule functions.
const TranslationCase kTranslations[] = {
    // DELETE forms
    { "Delete * from NotifyRules", "DELETE FROM \"NotifyRules\"" },
    { "DELETE CurrType from Curr where CurrType = 'X'",
        "DELETE FROM \"Curr\" WHERE (\"CurrType\" = 'X' COLLATE NOCASE)" },
    { "DELETE Equip.* FROM Equip where e_id = 'A'", "DELETE FROM \"Equip\" WHERE (\"e_id\" = 'A' COLLATE NOCASE)" },
    { "Delete from gAssoc where AssocItem = 'A'", "DELETE FROM \"gAssoc\" WHERE (\"AssocItem\" = 'A' COLLATE NOCASE)" },
    // names in brackets, in any case, reserved words as names
    { "Update Keys set [VAL] = 'YES' where KEY = 'MISSMSG'",
        "UPDATE \"Keys\" SET \"VAL\" = 'YES' WHERE (\"KEY\" = 'MISSMSG' COLLATE NOCASE)" },
    { "Select [Value] from Keys where Key = 'Retry_Count'",
        "SELECT \"Value\" FROM \"Keys\" WHERE (\"Key\" = 'Retry_Count' COLLATE NOCASE)" },
    { "Insert into Keys (Key, [Val]) values ('V30','YES')",
        "INSERT INTO \"Keys\" (\"Key\", \"Val\") VALUES ('V30', 'YES')" },
    { "Select g.aItem, d.desc from gAssoc g INNER JOIN gItems d on g.AItem = d.item",
        "SELECT \"g\".\"aItem\", \"d\".\"desc\" FROM \"gAssoc\" AS \"g\" INNER JOIN \"gItems\" AS \"d\" ON "
        "(\"g\".\"AItem\" = \"d\".\"item\" COLLATE NOCASE)" },
    { "SELECT E_FACNOTES AS [MOVING INSTRUCTIONS--SPECIAL PRECAUTIONS], E_ASSET AS [ASSET #] FROM EQUIP",
        "SELECT \"E_FACNOTES\" AS \"MOVING INSTRUCTIONS--SPECIAL PRECAUTIONS\", \"E_ASSET\" AS \"ASSET #\" FROM "
        "\"EQUIP\"" },
    { "select m.[e-mail] from matrix_g m where m.[e-mail] <> ''",
        "SELECT \"m\".\"e-mail\" FROM \"matrix_g\" AS \"m\" WHERE (\"m\".\"e-mail\" <> '' COLLATE NOCASE)" },
    // text constants in double quotes, with doubled quotes inside either kind
    { "SELECT \"say \"\"hi\"\"\" AS a, 'it''s' AS b FROM t",
        "SELECT 'say \"hi\"' AS \"a\", 'it''s' AS \"b\" FROM \"t\"" },
    // + joins texts (Null gives Null), & joins texts (Null as ""); an unnamed
    // calculated column is named as Jet names it
    { "SELECT E_DEPPERCENT + \" PER \"+ E_DEPPER, E_DEPPERCENT + \" PER \" + E_DEPPER AS [DEPRECIATION %] FROM EQUIP",
        "SELECT vb_add(vb_add(\"E_DEPPERCENT\", ' PER '), \"E_DEPPER\") AS \"Expr1000\", "
        "vb_add(vb_add(\"E_DEPPERCENT\", ' PER '), \"E_DEPPER\") AS \"DEPRECIATION %\" FROM \"EQUIP\"" },
    { "SELECT a & b & c FROM t", "SELECT vb_concat(vb_concat(\"a\", \"b\"), \"c\") AS \"Expr1000\" FROM \"t\"" },
    // VB's precedence: & binds looser than +, comparisons looser than &
    { "SELECT a & b + c FROM t WHERE a & b = c",
        "SELECT vb_concat(\"a\", vb_add(\"b\", \"c\")) AS \"Expr1000\" FROM \"t\" WHERE (vb_concat(\"a\", \"b\") = "
        "\"c\" COLLATE NOCASE)" },
    { "SELECT -a ^ 2, 7 \\ 2, 7 MOD 2, 7 / 2 FROM t",
        "SELECT (- vb_power(\"a\", 2)) AS \"Expr1000\", vb_intdiv(7, 2) AS \"Expr1001\", vb_mod(7, 2) AS "
        "\"Expr1002\", vb_divide(7, 2) AS \"Expr1003\" FROM \"t\"" },
    // True and False are -1 and 0; a bare function call is a condition
    { "SELECT E_ID FROM EQUIP WHERE ISDATE(E_DATERETIRED) = TRUE OR x = False",
        "SELECT \"E_ID\" FROM \"EQUIP\" WHERE ((vb_isdate(\"E_DATERETIRED\") = -1 COLLATE NOCASE) OR (\"x\" = 0 "
        "COLLATE NOCASE))" },
    { "SELECT E_ID AS [EQUIPMENT ID] From EQUIP Where IsDate (E_WARRANTY) AND FORMAT(E_WARRANTY, \"MM/DD/YYYY\") "
      "> FORMAT(NOW, \"MM/DD/YYYY\")",
        "SELECT \"E_ID\" AS \"EQUIPMENT ID\" FROM \"EQUIP\" WHERE (vb_isdate(\"E_WARRANTY\") AND "
        "(vb_format(\"E_WARRANTY\", 'MM/DD/YYYY') > vb_format(vb_now(), 'MM/DD/YYYY') COLLATE NOCASE))" },
    // date literals are month first, and what is compared with a date is
    // read as a stored date; LIKE keeps Jet's wildcards
    { "SELECT * FROM t WHERE d > #12/31/2024# AND d < #2025-01-02 12:00#",
        "SELECT * FROM \"t\" WHERE ((vb_comparedasdate(\"d\") > vb_cdate(45657) COLLATE NOCASE) AND "
        "(vb_comparedasdate(\"d\") < vb_cdate(45659.5) COLLATE NOCASE))" },
    { "SELECT * FROM t WHERE DATE() - 30 <= d AND STOREDDATE(d) > NOW AND d BETWEEN #1/1/2024# AND e",
        "SELECT * FROM \"t\" WHERE ((((vb_date() - 30) <= vb_comparedasdate(\"d\") COLLATE NOCASE) AND "
        "(vb_storeddate(\"d\") > vb_now() COLLATE NOCASE)) AND (vb_comparedasdate(\"d\") COLLATE NOCASE BETWEEN "
        "vb_cdate(45292) AND vb_comparedasdate(\"e\")))" },
    { "SELECT * FROM t WHERE a LIKE 'A*' AND b NOT LIKE '?#[!x]'",
        "SELECT * FROM \"t\" WHERE (vb_like(\"a\", 'A*') AND (NOT vb_like(\"b\", '?#[!x]')))" },
    // the other functions, with IIf and Nz as Jet evaluates them
    { "SELECT IIF(a = 1, 'x', 'y'), Nz(b), Nz(b, 'z'), UCase(Trim(c)) AS u FROM t",
        "SELECT (CASE WHEN (\"a\" = 1 COLLATE NOCASE) THEN 'x' ELSE 'y' END) AS \"Expr1000\", COALESCE(\"b\", '') "
        "AS \"Expr1001\", COALESCE(\"b\", 'z') AS \"Expr1002\", vb_ucase(vb_trim(\"c\")) AS \"u\" FROM \"t\"" },
    { "Update eAttach set AttachPic = 6 where right(attachpath,3) = 'PDF' or right(attachpath,4) = 'DOCX'",
        "UPDATE \"eAttach\" SET \"AttachPic\" = 6 WHERE ((vb_right(\"attachpath\", 3) = 'PDF' COLLATE NOCASE) OR "
        "(vb_right(\"attachpath\", 4) = 'DOCX' COLLATE NOCASE))" },
    // joins, grouping, counts
    { "SELECT E_ID AS [EQUIPMENT ID], ATTACHNAME AS [ATTACHMENT] From EQUIP, EATTACH Where E_ID = EID ORDER BY "
      "E_ID ASC;",
        "SELECT \"E_ID\" AS \"EQUIPMENT ID\", \"ATTACHNAME\" AS \"ATTACHMENT\" FROM \"EQUIP\", \"EATTACH\" WHERE "
        "(\"E_ID\" = \"EID\" COLLATE NOCASE) ORDER BY \"E_ID\" COLLATE NOCASE" },
    { "Select count(*) as cnt from Equip", "SELECT COUNT(*) AS \"cnt\" FROM \"Equip\"" },
    { "SELECT TOP 20 class AS CT, count(e_cat) AS CNT FROM class LEFT JOIN Equip ON class.class = equip.e_cat Group "
      "by Class order by count(e_Cat) DESC;",
        "SELECT \"class\" AS \"CT\", COUNT(\"e_cat\") AS \"CNT\" FROM \"class\" LEFT JOIN \"Equip\" ON "
        "(\"class\".\"class\" = \"equip\".\"e_cat\" COLLATE NOCASE) GROUP BY \"Class\" COLLATE NOCASE ORDER BY "
        "COUNT(\"e_Cat\") COLLATE NOCASE DESC" },
    { "SELECT * FROM (a INNER JOIN b ON a.x = b.x) LEFT OUTER JOIN c ON b.y = c.y",
        "SELECT * FROM (\"a\" INNER JOIN \"b\" ON (\"a\".\"x\" = \"b\".\"x\" COLLATE NOCASE)) LEFT JOIN \"c\" ON "
        "(\"b\".\"y\" = \"c\".\"y\" COLLATE NOCASE)" },
    { "SELECT * FROM t WHERE a IN ('x', 'y') AND b NOT IN (SELECT b FROM u) AND c BETWEEN 1 AND 2 AND d IS NOT NULL",
        "SELECT * FROM \"t\" WHERE ((((\"a\" COLLATE NOCASE IN ('x', 'y')) AND (\"b\" COLLATE NOCASE NOT IN (SELECT "
        "\"b\" FROM \"u\"))) AND (\"c\" COLLATE NOCASE BETWEEN 1 AND 2)) AND (\"d\" IS NOT NULL))" },
    { "SELECT DISTINCTROW a FROM t UNION ALL SELECT a FROM u ORDER BY 1",
        "SELECT \"a\" FROM \"t\" UNION ALL SELECT \"a\" FROM \"u\" ORDER BY 1" },
    // values bound to placeholders
    { "SELECT * FROM Equip WHERE e_id = ? AND e_desc LIKE ?",
        "SELECT * FROM \"Equip\" WHERE ((\"e_id\" = ? COLLATE NOCASE) AND vb_like(\"e_desc\", ?))" },
    // schema statements
    { "Drop Table venLink", "DROP TABLE \"venLink\"" },
    { "CREATE INDEX ix ON Equip (e_Cat, e_ID DESC)", "CREATE INDEX \"ix\" ON \"Equip\" (\"e_Cat\", \"e_ID\" DESC)" },
};

// Two rows of the table can be worked out by hand. Dates become day numbers counted from 30
// December 1899: #1/1/2024# is 45292, #12/31/2024# is 365 days later at 45657, and noon on 2
// January 2025 is 45659.5. Unnamed calculated columns are numbered from Expr1000 upwards, so IIF,
// Nz(b) and Nz(b, 'z') take 1000, 1001 and 1002, while the column with an alias takes no number.
TEST(JetTranslatorTest, TranslatesTheStatementsTheSystemWrites)
{
    // The match is exact, so parentheses, spacing and the case of names count as well. EXPECT_EQ
    // carries on after a failure, and the Jet text is printed to tell which row of the table
    // failed.
    for (const TranslationCase& c : kTranslations)
        EXPECT_EQ(dao::TranslateJetSql(c.jet), c.sqlite) << c.jet;
}

// The kind, table and parameter count are reported next to the SQL. For the first four cases the
// table is the one being changed or dropped; for a Select it is filled in when the query's rows
// can be traced back to one table.
TEST(JetTranslatorTest, ReportsWhatTheStatementDoesAndTheTableItTouches)
{
    struct Case {
        const char* jet;
        dao::StatementKind kind;
        // Spelled as in the statement and without its alias: "Equip e" gives Equip. For a Select,
        // "" means that its rows cannot be changed.
        const char* table;
        // The number of ? placeholders, wherever they stand: one in SET and one in WHERE make 2.
        int parameters;
    };
    // The four Selects with an empty table each break the one-to-one link between result row and
    // stored row in their own way: by a count, by DISTINCT, by a second table and by grouping.
    const Case cases[] = {
        { "Insert into Keys(Key,Val) values (?, ?)", dao::StatementKind::Insert, "Keys", 2 },
        { "Update Equip set e_Cat = ? where e_Cat = ?", dao::StatementKind::Update, "Equip", 2 },
        { "DELETE * FROM Equip where e_id = ?", dao::StatementKind::Delete, "Equip", 1 },
        { "Drop Table MFG", dao::StatementKind::DropTable, "MFG", 0 },
        { "SELECT * FROM Equip e WHERE e.e_id = ?", dao::StatementKind::Select, "Equip", 1 },
        // only a plain one-table query can change its rows
        { "SELECT count(*) AS cnt FROM Equip", dao::StatementKind::Select, "", 0 },
        { "SELECT DISTINCT e_Cat FROM Equip", dao::StatementKind::Select, "", 0 },
        { "SELECT * FROM Equip, eAttach", dao::StatementKind::Select, "", 0 },
        { "SELECT e_Cat FROM Equip GROUP BY e_Cat", dao::StatementKind::Select, "", 0 },
    };
    for (const Case& c : cases) {
        const dao::JetTranslation t = dao::TranslateJetStatement(c.jet);
        EXPECT_EQ(t.kind, c.kind) << c.jet;
        EXPECT_EQ(t.table, c.table) << c.jet;
        EXPECT_EQ(t.parameter_count, c.parameters) << c.jet;
    }
}

// OR IGNORE makes SQLite leave out a row that breaks a constraint and go on with the others. It
// has to be asked for, because without it the statement fails on such a row.
TEST(JetTranslatorTest, RuleBreakingRowsAreSkippedOnlyWhenAsked)
{
    const dao::TranslateOptions skip { .skip_rule_breaking_rows = true };
    EXPECT_EQ(dao::TranslateJetStatement("Insert into Class (Class) values ('A')", skip).sql,
        "INSERT OR IGNORE INTO \"Class\" (\"Class\") VALUES ('A')");
    EXPECT_EQ(dao::TranslateJetStatement("Update Class set Class = 'B'", skip).sql,
        "UPDATE OR IGNORE \"Class\" SET \"Class\" = 'B'");
    // The same Update without the option stays plain, so skipping is not the default.
    EXPECT_EQ(dao::TranslateJetSql("Update Class set Class = 'B'"), "UPDATE \"Class\" SET \"Class\" = 'B'");
}

// TOP in Jet also returns rows that tie with the last one, so whoever reads the rows needs the
// sort keys in the result. A key that is already a selected column is reported by its position;
// any other is added as a hidden column after the visible ones.
TEST(JetTranslatorTest, TopKeysAreFoundAmongTheColumnsOrAddedHidden)
{
    const dao::JetTranslation grouped = dao::TranslateJetStatement(
        "SELECT TOP 20 class AS CT, count(e_cat) AS CNT FROM class LEFT JOIN Equip ON class.class = equip.e_cat "
        "Group by Class order by count(e_Cat) DESC;");
    // ASSERT stops the test here, and again at the key count, before keys[0] is read from an empty
    // list.
    ASSERT_TRUE(grouped.has_top);
    EXPECT_EQ(grouped.top.count, 20);
    ASSERT_EQ(grouped.top.keys.size(), 1u);
    EXPECT_FALSE(grouped.top.keys[0].hidden);
    // Positions count from 0: class AS CT is 0 and count(e_cat) AS CNT is 1. The key is written
    // count(e_Cat), so expressions are matched without regard to case.
    EXPECT_EQ(grouped.top.keys[0].index, 1); // count(e_Cat) is the CNT column
    EXPECT_EQ(grouped.hidden_columns, 0);

    // With * the translator cannot tell which columns come back or where, so both keys are added,
    // as _keldor_key0 and _keldor_key1, even though e_Cat may be among the columns already.
    const dao::JetTranslation star = dao::TranslateJetStatement("SELECT TOP 5 PERCENT * FROM Equip ORDER BY e_Cat, CT");
    EXPECT_TRUE(star.top.percent);
    EXPECT_EQ(star.hidden_columns, 2);
    EXPECT_EQ(star.sql,
        "SELECT *, \"e_Cat\" AS \"_keldor_key0\", \"CT\" AS \"_keldor_key1\" FROM \"Equip\" ORDER BY \"e_Cat\" COLLATE "
        "NOCASE, \"CT\" COLLATE NOCASE");

    // Without ORDER BY nothing ties, so the engine stops at the n-th row.
    EXPECT_TRUE(dao::TranslateJetSql("SELECT TOP 1 * FROM Equip WHERE e_Cat = ?").ends_with(" LIMIT 1"));
    // The sorted query carries no LIMIT, since a cut at a fixed row would lose the ties. The count
    // and the percent flag in top are left for the reader of the rows to apply.
    EXPECT_EQ(star.sql.find("LIMIT"), std::string::npos);

    // ORDER BY c names the alias of the second column, so the key is found at position 1 and
    // nothing is added.
    const dao::JetTranslation alias = dao::TranslateJetStatement("SELECT TOP 3 e_ID, e_Cat AS c FROM Equip ORDER BY c");
    ASSERT_EQ(alias.top.keys.size(), 1u);
    EXPECT_FALSE(alias.top.keys[0].hidden);
    EXPECT_EQ(alias.top.keys[0].index, 1);
}

// The added columns stand last, keys first and rowid at the very end, so the visible columns keep
// their positions.
TEST(JetTranslatorTest, RowidIsAddedAfterTheHiddenKeysOfAOneTableQuery)
{
    // e_Desc is a sort key that is not selected, so this one query needs both kinds of added
    // column.
    const dao::JetTranslation t
        = dao::TranslateJetStatement("SELECT TOP 2 e_ID FROM Equip ORDER BY e_Desc", { .select_rowid = true });
    EXPECT_EQ(t.sql,
        "SELECT \"e_ID\", \"e_Desc\" AS \"_keldor_key0\", rowid AS \"_keldor_rowid\" FROM \"Equip\" ORDER BY "
        "\"e_Desc\" COLLATE NOCASE");
    EXPECT_TRUE(t.has_rowid);
    // One key and the rowid: hidden_columns counts both, and so gives the number of columns to
    // take off the end of a row.
    EXPECT_EQ(t.hidden_columns, 2);
    // A count has no single stored row behind it, so the request for rowid is dropped without an
    // error and has_rowid tells the caller.
    EXPECT_FALSE(dao::TranslateJetStatement("SELECT count(*) FROM Equip", { .select_rowid = true }).has_rowid);
}

// The number tells the kinds of refusal apart: 3251 for a construct that is recognized but not
// supported, 3085 for an unknown function, 3075 for bad syntax, 3142 for text after the end of the
// statement and 3129 for a statement that starts with no known verb.
TEST(JetTranslatorTest, RefusesWhatItCannotTranslateNamingTheConstruct)
{
    struct Case {
        const char* jet;
        long number;
        // A piece that must occur somewhere in the description; the rest of the wording is free to
        // change.
        const char* names;
    };
    // The oversized numbers near the end test overflow. The TOP count has 20 digits and exceeds 64
    // bits, and the ORDER BY position exceeds 32 bits. Both must give a syntax error, not wrap
    // round to some smaller number.
    const Case cases[] = {
        { "TRANSFORM Count(x) SELECT a FROM t GROUP BY a PIVOT b", 3251, "TRANSFORM" },
        { "SELECT a INTO newtable FROM t", 3251, "SELECT ... INTO" },
        { "SELECT Soundex(a) FROM t", 3085, "Soundex" },
        { "SELECT * FROM t WHERE a IN (SELECT TOP 1 a FROM u)", 3251, "TOP in a subquery" },
        { "UPDATE a INNER JOIN b ON a.x = b.x SET a.y = 1", 3251, "UPDATE over a join" },
        { "SELECT a XOR b FROM t", 3251, "XOR" },
        { "SELECT * FROM a FULL JOIN b ON a.x = b.x", 3251, "FULL JOIN" },
        { "CREATE TABLE t (a TEXT(10))", 3251, "CREATE TABLE" },
        { "SELECT * FROM t IN 'other.mdb'", 3251, "IN <external database>" },
        { "SELECT * FROM t; DELETE FROM t", 3142, "after end" },
        { "SELECT 'open FROM t", 3075, "Unclosed text constant" },
        { "SELECT [open FROM t", 3075, "Unclosed bracket" },
        { "SELECT * FROM t WHERE d = #13/45/2020#", 3075, "Invalid date literal" },
        { "SELECT Forms!frmMain!Text1 FROM t", 3075, "Invalid character '!'" },
        { "SELECT a FROM t WHERE", 3075, "missing operand" },
        { "SELECT Left(a) FROM t", 3075, "Wrong number of arguments" },
        { "SHOW TABLES", 3129, "expected 'DELETE'" },
        // numbers too large to count rows or name a column
        { "SELECT TOP 99999999999999999999 a FROM t", 3075, "TOP needs a whole number" },
        { "SELECT TOP 1 a FROM t ORDER BY 99999999999", 3075, "ORDER BY names no such column" },
    };
    for (const Case& c : cases) {
        try {
            dao::TranslateJetSql(c.jet);
            // Reached when nothing was thrown. It records a failure without throwing, so the
            // remaining cases still run.
            ADD_FAILURE() << "translated: " << c.jet;
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.number(), c.number) << c.jet << " -> " << e.description();
            EXPECT_NE(e.description().find(c.names), std::string::npos) << c.jet << " -> " << e.description();
            EXPECT_EQ(e.source(), "DAO.Database");
        }
    }
}

}

namespace {

// Joins times copies of piece; a count of 0 or less gives "".
std::string repeated(std::string_view piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

}

// A report text that nests without end is refused as bad syntax, like any
// other bad report, instead of exhausting the stack of whoever runs it.
TEST(JetTranslatorTest, RefusesNestingBeyondAnyReportAsASyntaxError)
{
    // Each text drives a different way of nesting: signs, NOT, parentheses, subqueries, bracketed
    // joins and function calls. A depth limit on just one of these paths would leave the others
    // open-ended. Some texts are faulty in another way as well, such as the first, which has no
    // operand at all, yet the depth must be what is reported. The Trim case closes 100001 times
    // because one call stands outside the repeated part.
    const std::string cases[] = {
        "SELECT " + repeated("+", 300000),
        "SELECT " + repeated("+", 300000) + "1 FROM t",
        "SELECT " + repeated("- ", 100000) + "1",
        "SELECT " + repeated("NOT ", 100000) + "a FROM t",
        "SELECT " + repeated("(", 100000) + "1" + repeated(")", 100000),
        "SELECT * FROM t WHERE a IN " + repeated("(SELECT a FROM t WHERE a IN ", 50000) + "(1)" + repeated(")", 50000),
        "SELECT * FROM " + repeated("(", 100000) + "t" + repeated(")", 100000),
        "SELECT Trim(" + repeated("Trim(", 100000) + "a" + repeated(")", 100001) + " FROM t",
    };
    for (const std::string& jet : cases) {
        try {
            dao::TranslateJetSql(jet);
            // Cut to 60 characters because the longest of these texts runs to well over a million.
            ADD_FAILURE() << "translated: " << jet.substr(0, 60);
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.number(), 3075) << jet.substr(0, 60);
            // rfind with start position 0 can match at the very beginning and nowhere else, so a
            // result of 0 means that the description starts with this text. What follows the open
            // quote depends on the statement and is not checked.
            EXPECT_EQ(e.description().rfind("Syntax error (expression nested too deeply) in query expression near '", 0),
                0u)
                << e.description();
            EXPECT_EQ(e.source(), "DAO.Database");
        }
    }
    // Nesting as deep as a person writes it still reads.
    EXPECT_EQ(dao::TranslateJetSql("SELECT " + repeated("(", 40) + "- 1" + repeated(")", 40) + " FROM t"),
        "SELECT " + repeated("(", 40) + "(- 1)" + repeated(")", 40) + " AS \"Expr1000\" FROM \"t\"");
}
