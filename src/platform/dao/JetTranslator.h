#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dao {

enum class StatementKind { Select, Insert, Update, Delete, DropTable, CreateIndex, DropIndex };

// Jet keeps every row tied with the n-th on its ORDER BY keys; SQLite has no
// such limit, so the query runs without a limit and the recordset cuts it.
struct TopClause {
    long count { 0 };
    bool percent { false };
    // Where each ORDER BY key's value is found in a result row: an index into
    // the visible columns, or (hidden) into the trailing columns the
    // translation adds for keys that are not among the selected columns.
    struct Key {
        bool hidden { false };
        int index { 0 };
    };
    std::vector<Key> keys;
};

struct JetTranslation {
    std::string sql; // the statement for SQLite
    StatementKind kind { StatementKind::Select };
    std::string table; // the table written to, dropped or indexed; for a
                       // SELECT from one table alone (no join, grouping,
                       // aggregate or DISTINCT) that table, else ""
    int parameter_count { 0 };
    bool has_top { false };
    TopClause top;
    int hidden_columns { 0 }; // trailing result columns that are not shown
    bool has_rowid { false }; // the last hidden column is the row's rowid
};

struct TranslateOptions {
    // INSERT and UPDATE skip, without an error, the rows that break a rule of
    // the table: Execute without dbFailOnError.
    bool skip_rule_breaking_rows { false };
    // A SELECT from one table alone also returns each row's rowid, last and
    // hidden, so that a recordset can change the rows it read.
    bool select_rowid { false };
};

// Translates one statement of Jet SQL to SQLite. Raises vb::Error (source
// "DAO.Database") naming the construct it cannot translate; it never returns a
// statement that means something else.
JetTranslation TranslateJetStatement(std::string_view jet, TranslateOptions options = {});

// The SQLite text alone.
std::string TranslateJetSql(std::string_view jet);

}
