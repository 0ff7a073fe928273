/*
 * Turns a table name, a saved query's name or a SELECT into a prepared statement and runs it,
 * either storing the rows in a new RecordsetState or passing them one by one to a reader. Both
 * ways get the translation through statement_for, refuse a statement that writes, bind the
 * parameters and then describe the columns. They rely on one column order: visible columns first,
 * then hidden ones, with the rowid last if it was asked for. A query with TOP is always stored
 * first, even for a reader.
 */
#include "platform/dao/RecordsetOpen.h"

#include <sqlite3.h>

#include <cmath>
#include <optional>

#include "platform/dao/DaoError.h"
#include "platform/dao/JetLexer.h"
#include "platform/dao/SqlNames.h"
#include "platform/dao/State.h"
#include "platform/vb/Strings.h"

namespace dao::detail {

namespace {

[[noreturn]] void refuse_change()
{
    raise(errc::kInvalidOperation,
        "Invalid operation: only a query that reads rows can be opened as a recordset; this statement would change "
        "data.",
        kSourceRecordset);
}

// "Equip" or "[my table]" alone names a table or saved query.
std::optional<std::string> bare_name(std::string_view source)
{
    // The tokenizer closes its list with End, so a lone name gives two tokens. An unbracketed name
    // with a space gives three and is taken for a statement.
    const std::vector<Token> tokens = tokenize_jet(source);
    if (tokens.size() != 2 || tokens[1].kind != TokenKind::End)
        return std::nullopt;
    if (tokens[0].kind != TokenKind::Word && tokens[0].kind != TokenKind::Bracketed)
        return std::nullopt;
    return tokens[0].text;
}

JetTranslation translate_name(Connection& connection, const std::string& name)
{
    std::string actual;
    // Also fills in the name that the statement and the recordset's table use from here on, in
    // place of the caller's spelling.
    const std::string type = connection.object_type(name, &actual);
    if (type.empty())
        raise(errc::kObjectNotFound,
            "Cannot find the input table or query '" + name + "'. Make sure it exists and that its name is spelled "
            "correctly.",
            kSourceDatabase);
    JetTranslation translation;
    translation.kind = StatementKind::Select;
    translation.sql = "SELECT *";
    // Only a table gets the extra rowid column, placed after the star so that it comes last. A
    // saved query has no rowid of its own, so its recordset stays read-only.
    if (type == "table") {
        translation.sql += ", rowid AS \"_keldor_rowid\"";
        translation.table = actual;
        translation.has_rowid = true;
        translation.hidden_columns = 1;
    }
    translation.sql += " FROM " + quote_name(actual);
    return translation;
}

JetTranslation translate_query(Connection& connection, std::string_view source)
{
    JetTranslation translation = TranslateJetStatement(source);
    if (translation.kind != StatementKind::Select)
        refuse_change();
    // The table's name is known only after a first translation, and only a real table has rowids
    // to select, hence the second pass. A name that belongs to a saved query keeps the first
    // translation.
    if (!translation.table.empty() && connection.is_table(translation.table))
        translation = TranslateJetStatement(source, { .select_rowid = true });
    return translation;
}

CachedStatement& statement_for(Connection& connection, std::string_view source, bool& by_name)
{
    // Set before each look-up, so that a hit returns with the flag that fits its cache kind. A
    // source already seen is found here without being tokenized or translated again.
    by_name = true;
    if (CachedStatement* hit = connection.find_cached(CacheKind::RecordsetTable, source))
        return *hit;
    by_name = false;
    if (CachedStatement* hit = connection.find_cached(CacheKind::RecordsetQuery, source))
        return *hit;
    const std::optional<std::string> name = bare_name(source);
    by_name = name.has_value();
    JetTranslation translation = by_name ? translate_name(connection, *name) : translate_query(connection, source);
    return connection.store(by_name ? CacheKind::RecordsetTable : CacheKind::RecordsetQuery, source,
        std::move(translation), kSourceRecordset);
}

ColumnKind kind_of(const char* declared)
{
    // SQLite gives no declared type for an expression, only for a column taken straight from a
    // table.
    if (!declared)
        return ColumnKind::Plain;
    const std::string_view type(declared);
    if (same_name(type, "BOOLEAN"))
        return ColumnKind::Boolean;
    if (same_name(type, "SMALLINT"))
        return ColumnKind::Integer;
    return ColumnKind::Plain;
}

// Decides ties for TOP, where, unlike in an SQL comparison, two Nulls count as equal. Text is
// compared without regard to case, and text never equals a number, so "5" and 5 are no tie.
bool same_value(const vb::Variant& a, const vb::Variant& b)
{
    if (a.is_null() || b.is_null())
        return a.is_null() && b.is_null();
    if (a.is_string() && b.is_string())
        return vb::equals_ignore_case(a.text(), b.text());
    if (a.is_string() || b.is_string())
        return false;
    return a.number() == b.number();
}

// Jet's TOP n keeps every row tied with the n-th on the ORDER BY keys.
void cut_to_top(RecordsetState& state, const JetTranslation& translation, int visible)
{
    const TopClause& top = translation.top;
    const long size = state.rows.size();
    long n = top.count;
    // Rounds up: 25 percent of 10 rows is 2.5 and keeps 3.
    if (top.percent)
        n = static_cast<long>(std::ceil(static_cast<double>(size) * static_cast<double>(top.count) / 100.0));
    // Beyond this point n is less than the size, and after the next check at least 1, so row n - 1
    // exists for the comparison below.
    if (size <= n)
        return;
    if (n <= 0 || top.keys.empty()) {
        // Without ORDER BY no row ties with another: the first n it is.
        state.rows.truncate(std::max(n, 0L));
        return;
    }
    auto tied = [&](long row) {
        for (const TopClause::Key& key : top.keys) {
            // A sort key that isn't among the visible columns was added behind them: with 3
            // visible columns, hidden key 0 is column 3.
            const int column = key.hidden ? visible + key.index : key.index;
            if (!same_value(state.rows.value(row, column), state.rows.value(n - 1, column)))
                return false;
        }
        return true;
    };
    long cut = n;
    // The rows come sorted by the keys, so the first that isn't tied ends the run. TOP 3 over 9,
    // 8, 7, 7, 5 starts at row 3, whose 7 equals that of row 2, stops at the 5 and keeps four
    // rows.
    while (cut < size && tied(cut))
        ++cut;
    state.rows.truncate(cut);
}

void describe_columns(RecordsetState& state, sqlite3_stmt* statement, int visible, std::vector<ColumnKind>& kinds)
{
    const int total = sqlite3_column_count(statement);
    for (int i = 0; i < total; ++i) {
        // The kinds cover the hidden columns too, since append_row looks one up for each column it
        // stores; names and sources stop at the visible ones.
        kinds.push_back(kind_of(sqlite3_column_decltype(statement, i)));
        if (i >= visible)
            continue;
        state.names.emplace_back(sqlite3_column_name(statement, i));
        const char* table = sqlite3_column_table_name(statement, i);
        const char* origin = sqlite3_column_origin_name(statement, i);
        // The source is the field's name in the table, whatever alias the query gives it: e_ID AS
        // id has the name id and the source e_ID. An expression or a field of another table gets
        // an empty source, which read_back fills with NULL.
        const bool from_table = table && origin && !state.table.empty() && same_name(table, state.table);
        state.source_columns.emplace_back(from_table ? origin : "");
    }
}

}

std::shared_ptr<RecordsetState> open_recordset(
    const std::shared_ptr<Connection>& connection, std::string_view source, const Params& params)
{
    bool by_name = false;
    CachedStatement& entry = statement_for(*connection, source, by_name);
    const JetTranslation& translation = entry.translation;
    sqlite3_stmt* statement = entry.statement;
    // Stored report SQL runs through here: whatever the translation let
    // pass, SQLite itself vouches that the statement only reads.
    if (!sqlite3_stmt_readonly(statement))
        refuse_change();
    // Stands before the binding, so the cached statement, which outlives this call, is also
    // covered when binding or reading throws.
    StatementReset reset(statement);
    bind_params(*connection, statement, translation.parameter_count, params, kSourceRecordset);

    auto state = std::make_shared<RecordsetState>();
    state->connection = connection;
    // Must be set before describe_columns, which compares each column's table with it.
    state->table = translation.has_rowid ? translation.table : "";
    const int total = sqlite3_column_count(statement);
    // A table of 5 fields gives 6 columns with the rowid, so 5 are visible and the rowid is column
    // 5. With two hidden sort keys as well, they take 5 and 6 and the rowid moves to 7.
    const int visible = total - translation.hidden_columns;
    std::vector<ColumnKind> kinds;
    describe_columns(*state, statement, visible, kinds);
    if (translation.has_rowid)
        state->rowid_column = total - 1;
    state->rows = RowSet(total);

    connection->function_error.reset();
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
        state->rows.append_row(statement, kinds);
    if (rc != SQLITE_DONE)
        connection->raise_last_error(rc, kSourceRecordset);
    // Needs the hidden sort keys, so they are stored with the rows, and comes before the live
    // count and the deleted flags, which are sized from what is left.
    if (translation.has_top)
        cut_to_top(*state, translation, visible);

    state->live_count = state->rows.size();
    state->deleted.assign(static_cast<std::size_t>(state->live_count), false);
    state->count_known = by_name;
    if (state->live_count > 0) {
        state->bof = state->eof = false;
        state->visited = 1;
    }
    return state;
}

namespace {

// Shows the row the statement stands on, without a copy, so its values change with the next step.
// It keeps references only, so the statement and the kinds must outlive it.
class StatementRow : public RowView {
public:
    StatementRow(sqlite3_stmt* statement, const std::vector<ColumnKind>& kinds, int visible)
        : m_statement(statement)
        , m_kinds(kinds)
        , m_visible(visible)
    {
    }
    int size() const override { return m_visible; }
    vb::Variant value(int column) const override
    {
        return column_value(m_statement, column, m_kinds[static_cast<std::size_t>(column)]);
    }

private:
    sqlite3_stmt* m_statement;
    const std::vector<ColumnKind>& m_kinds;
    int m_visible;
};

class RowSetRow : public RowView {
public:
    explicit RowSetRow(const RecordsetState& state)
        : m_state(state)
    {
    }
    // The stored rows also hold hidden columns; the number of names keeps those from the reader.
    int size() const override { return static_cast<int>(m_state.names.size()); }
    vb::Variant value(int column) const override { return m_state.rows.value(m_row, column); }
    void move_to(long row) { m_row = row; }

private:
    const RecordsetState& m_state;
    long m_row { 0 };
};

// Jet's TOP n needs every row before it knows where the ties end: those
// rows are read in full first.
void read_in_full(const std::shared_ptr<Connection>& connection, std::string_view source, const Params& params,
    RowReader& reader)
{
    // Keeps the rows alive until the last has been handed over. By then the statement has
    // finished, so the reader runs with no reading in progress.
    const std::shared_ptr<RecordsetState> state = open_recordset(connection, source, params);
    reader.columns(state->names);
    RowSetRow row(*state);
    for (long r = 0; r < state->rows.size(); ++r) {
        row.move_to(r);
        reader.row(row);
    }
}

}

void read_rows(const std::shared_ptr<Connection>& connection, std::string_view source, const Params& params,
    RowReader& reader)
{
    bool by_name = false;
    // Only the TOP flag is taken from the cached entry. The call also settles by_name and makes
    // sure the entry exists before a statement is borrowed under the same kind and source.
    if (statement_for(*connection, source, by_name).translation.has_top) {
        read_in_full(connection, source, params, reader);
        return;
    }
    // A reading repeated for each of many lines (an item looked up by its
    // identifier) costs its steps, not a preparation each time.
    const LentStatement lent(*connection, by_name ? CacheKind::RecordsetTable : CacheKind::RecordsetQuery, source);
    const JetTranslation& translation = lent.translation();
    sqlite3_stmt* statement = lent.get();
    if (!sqlite3_stmt_readonly(statement))
        refuse_change();
    bind_params(*connection, statement, translation.parameter_count, params, kSourceRecordset);

    RecordsetState described;
    described.table = translation.has_rowid ? translation.table : "";
    const int visible = sqlite3_column_count(statement) - translation.hidden_columns;
    std::vector<ColumnKind> kinds;
    describe_columns(described, statement, visible, kinds);
    reader.columns(described.names);

    connection->function_error.reset();
    const StatementRow row(statement, kinds, visible);
    int rc;
    // An error partway is raised after the reader has already had the earlier rows, so a reader
    // can't count on a complete set until the call returns.
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
        reader.row(row);
    if (rc != SQLITE_DONE)
        connection->raise_last_error(rc, kSourceRecordset);
}

}
