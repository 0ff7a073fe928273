/*
 * Carries out the row changes and the search of a recordset on the state it shares with its
 * copies. AddNew and Edit only fill a buffer in that state; Update then writes the columns marked
 * dirty as one INSERT or UPDATE, so one of the two must come before it. Delete needs no such
 * preparation. Rows, deleted flags and the live count must move in step, since other code walks
 * the rows by position and looks up the flag under the same number. FindFirst works on the rows in
 * memory and runs no SQL.
 */
#include "platform/dao/Recordset.h"

#include <sqlite3.h>

#include "platform/dao/DaoError.h"
#include "platform/dao/JetLexer.h"
#include "platform/dao/SqlNames.h"
#include "platform/dao/SqliteValues.h"
#include "platform/dao/State.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Strings.h"

// Adding, changing and deleting rows through a recordset over one table.
// Every change goes to the table at once, by the row's rowid, and the
// recordset's copy of the row is read back from the table afterwards.

namespace dao {

using detail::RecordsetState;

namespace {

RecordsetState& open_state(const std::shared_ptr<RecordsetState>& state)
{
    if (!state)
        detail::raise(errc::kObjectNotSet, "Object variable or With block variable not set.", detail::kSourceRecordset);
    state->require_open();
    return *state;
}

// An empty table name is the mark of a read-only recordset: open_recordset fills it in only when
// the statement also fetches the rowid, without which no single row could be addressed.
RecordsetState& updatable_state(const std::shared_ptr<RecordsetState>& state)
{
    RecordsetState& open = open_state(state);
    if (open.table.empty())
        detail::raise(errc::kReadOnly, "Cannot update. Database or object is read-only.", detail::kSourceRecordset);
    return open;
}

// Runs one statement the recordset wrote, with its values bound.
sqlite3_int64 run(detail::Connection& connection, const std::string& sql, const Params& params)
{
    sqlite3_stmt* statement = connection.prepare(sql, detail::kSourceRecordset);
    for (std::size_t i = 0; i < params.size(); ++i)
        detail::bind_variant(statement, static_cast<int>(i) + 1, params[i]);
    // Cleared before the step, so that whatever it holds afterwards comes from this statement.
    connection.function_error.reset();
    int rc = sqlite3_step(statement);
    if (rc != SQLITE_DONE) {
        try {
            // A statement that failed must be reset before it can be stepped again; the reset
            // keeps the bound values, so the second attempt runs with the same parameters.
            rc = connection.again_with_hidden_tables_mended(rc, detail::kSourceRecordset, [&] {
                sqlite3_reset(statement);
                return sqlite3_step(statement);
            });
            if (rc != SQLITE_DONE)
                connection.raise_last_error(rc, detail::kSourceRecordset);
        } catch (...) {
            // The statement is a plain pointer that nothing else releases, so an error on its way
            // out has to finalize it here.
            sqlite3_finalize(statement);
            throw;
        }
    }
    sqlite3_finalize(statement);
    // Means something only after an INSERT, where it is the new row's rowid; the callers that
    // update or delete ignore it.
    return sqlite3_last_insert_rowid(connection.db);
}

// The row as the table holds it now, in the recordset's column layout.
std::vector<vb::Variant> read_back(RecordsetState& state, sqlite3_int64 rowid)
{
    std::string columns;
    // A column that doesn't come from the table is selected as NULL, which keeps result and
    // recordset columns at the same index. Sources "a", "" and "b" give a, NULL, b, with the names
    // quoted.
    for (const std::string& source : state.source_columns)
        columns += (columns.empty() ? "" : ", ") + (source.empty() ? std::string("NULL") : detail::quote_name(source));
    const std::string sql = "SELECT " + columns + " FROM " + detail::quote_name(state.table) + " WHERE rowid = ?1";
    sqlite3_stmt* statement = state.connection->prepare(sql, detail::kSourceRecordset);
    sqlite3_bind_int64(statement, 1, rowid);
    // As wide as the stored rows, so hidden columns have a slot too. They aren't in source_columns
    // and stay Null, apart from the rowid, which is put in below. If no row comes back, the rowid
    // is the one value that isn't Null.
    std::vector<vb::Variant> row(static_cast<std::size_t>(state.rows.columns()), vb::Variant::null());
    if (sqlite3_step(statement) == SQLITE_ROW)
        for (std::size_t i = 0; i < state.source_columns.size(); ++i)
            row[i] = detail::to_variant(sqlite3_column_value(statement, static_cast<int>(i)));
    sqlite3_finalize(statement);
    row[static_cast<std::size_t>(state.rowid_column)] = vb::Variant(static_cast<double>(rowid));
    return row;
}

// The rowid may be stored as a Long or, when it came from read_back or exceeds 32 bits, as a
// Double; number() serves for both.
sqlite3_int64 rowid_of(const RecordsetState& state, long row)
{
    return static_cast<sqlite3_int64>(state.rows.value(row, state.rowid_column).number());
}

sqlite3_int64 insert_row(RecordsetState& state)
{
    std::string columns;
    std::string places;
    Params values;
    // Names only the dirty columns, so the table's own defaults fill the others, and reading the
    // row back brings those defaults into the recordset. With a and c dirty out of a, b, c, the
    // statement has two names and two places, bound in that same order.
    for (std::size_t i = 0; i < state.buffer.size(); ++i) {
        if (!state.dirty[i])
            continue;
        columns += (columns.empty() ? "" : ", ") + detail::quote_name(state.source_columns[i]);
        places += places.empty() ? "?" : ", ?";
        values.push_back(state.buffer[i]);
    }
    const std::string table = detail::quote_name(state.table);
    // SQL allows no empty column list, so a new row with nothing set needs this form of its own.
    if (values.empty())
        return run(*state.connection, "INSERT INTO " + table + " DEFAULT VALUES", values);
    return run(*state.connection, "INSERT INTO " + table + " (" + columns + ") VALUES (" + places + ")", values);
}

sqlite3_int64 update_row(RecordsetState& state)
{
    const sqlite3_int64 rowid = rowid_of(state, state.position);
    std::string sets;
    Params values;
    for (std::size_t i = 0; i < state.buffer.size(); ++i) {
        if (!state.dirty[i])
            continue;
        sets += (sets.empty() ? "" : ", ") + detail::quote_name(state.source_columns[i]) + " = ?";
        values.push_back(state.buffer[i]);
    }
    // With nothing dirty there is no valid SET list and nothing to write; Update still reads the
    // row back afterwards.
    if (!values.empty()) {
        // Goes in last because its "?" stands last in the statement, after those of the SET list.
        values.push_back(vb::Variant(static_cast<double>(rowid)));
        run(*state.connection, "UPDATE " + detail::quote_name(state.table) + " SET " + sets + " WHERE rowid = ?",
            values);
    }
    return rowid;
}

}

bool Recordset::Updatable() const
{
    return !open_state(m_state).table.empty();
}

void Recordset::AddNew()
{
    RecordsetState& state = updatable_state(m_state);
    // Sized by the names, which leave out the hidden columns, so the rowid can't be edited through
    // the buffer. No current row is needed, and the position stays where it is.
    state.buffer.assign(state.names.size(), vb::Variant::null());
    state.dirty.assign(state.names.size(), false);
    state.mode = RecordsetState::EditMode::Add;
}

void Recordset::Edit()
{
    RecordsetState& state = updatable_state(m_state);
    // An earlier AddNew or Edit is dropped before the current row is checked, so if that check
    // throws, no half-begun change is left for Update to write.
    state.mode = RecordsetState::EditMode::None;
    state.require_current();
    state.buffer.clear();
    for (int i = 0; i < static_cast<int>(state.names.size()); ++i)
        state.buffer.push_back(state.rows.value(state.position, i));
    state.dirty.assign(state.names.size(), false);
    state.mode = RecordsetState::EditMode::Edit;
}

void Recordset::Update()
{
    // The table isn't checked again: AddNew and Edit, which set the mode, have already refused a
    // read-only recordset.
    RecordsetState& state = open_state(m_state);
    if (state.mode == RecordsetState::EditMode::None)
        detail::raise(errc::kUpdateWithoutEdit, "Update or CancelUpdate without AddNew or Edit.", detail::kSourceRecordset);
    state.connection->require_open(detail::kSourceRecordset);
    if (state.mode == RecordsetState::EditMode::Add) {
        // The new row goes to the end of the rows, whatever the order of the query, and the
        // position doesn't move to it.
        const std::vector<vb::Variant> row = read_back(state, insert_row(state));
        state.rows.append_row(row);
        state.deleted.push_back(false);
        ++state.live_count;
    } else {
        const sqlite3_int64 rowid = update_row(state);
        state.rows.replace_row(state.position, read_back(state, rowid));
    }
    // Reached only when everything above succeeded. If the INSERT or UPDATE throws, mode and
    // buffer stay as they were, so the caller can call Update again or give up with CancelUpdate.
    state.mode = RecordsetState::EditMode::None;
}

void Recordset::CancelUpdate()
{
    RecordsetState& state = open_state(m_state);
    if (state.mode == RecordsetState::EditMode::None)
        detail::raise(errc::kUpdateWithoutEdit, "Update or CancelUpdate without AddNew or Edit.", detail::kSourceRecordset);
    state.mode = RecordsetState::EditMode::None;
}

void Recordset::Delete()
{
    RecordsetState& state = updatable_state(m_state);
    state.mode = RecordsetState::EditMode::None;
    state.require_current();
    const Params rowid { vb::Variant(static_cast<double>(rowid_of(state, state.position))) };
    run(*state.connection, "DELETE FROM " + detail::quote_name(state.table) + " WHERE rowid = ?", rowid);
    // The row is flagged and not removed, so the numbers of the rows after it, and the position
    // itself, still hold.
    state.deleted[static_cast<std::size_t>(state.position)] = true;
    --state.live_count;
}

void Recordset::FindFirst(std::string_view criteria)
{
    RecordsetState& state = open_state(m_state);
    const std::vector<detail::Token> tokens = detail::tokenize_jet(criteria);
    // Four tokens are the field, the sign, the value and the End token. Anything longer, such as
    // two conditions joined by And, is refused and not half understood.
    const bool simple = tokens.size() == 4
        && (tokens[0].kind == detail::TokenKind::Word || tokens[0].kind == detail::TokenKind::Bracketed)
        && tokens[1].kind == detail::TokenKind::Symbol && tokens[1].text == "="
        && (tokens[2].kind == detail::TokenKind::String || tokens[2].kind == detail::TokenKind::Number);
    if (!simple)
        detail::raise(errc::kNotSupported,
            "FindFirst takes a criterion of the form field = 'text' or field = number; '" + std::string(criteria)
                + "' is not supported.",
            detail::kSourceRecordset);
    const long column = state.find_field(tokens[0].text);
    if (column < 0)
        detail::raise(errc::kItemNotFound, "Item not found in this collection: '" + tokens[0].text + "'.",
            detail::kSourceRecordset);
    const bool text = tokens[2].kind == detail::TokenKind::String;
    const double number = text ? 0 : vb::CDbl(vb::Variant(tokens[2].text)); // "2.5" in every region
    for (long row = 0; row < state.rows.size(); ++row) {
        if (state.deleted[static_cast<std::size_t>(row)])
            continue;
        const vb::Variant value = state.rows.value(row, static_cast<int>(column));
        // A quoted text matches only text values. A number matches numbers and also text that
        // reads as one: 2.5 finds a stored "2.50", while a Null matches neither form.
        const bool match = text ? (value.is_string() && vb::equals_ignore_case(value.text(), tokens[2].text))
                                : (value.is_number() ? value.number() == number
                                                     : value.is_string() && vb::IsNumeric(value) && vb::CDbl(value) == number);
        if (match) {
            // Moving to another row drops a pending AddNew or Edit; without this, Update would
            // write the buffer of one row to another.
            state.mode = RecordsetState::EditMode::None;
            state.position = row;
            state.bof = state.eof = false;
            // The search may jump ahead, and the rows it passed count as visited: a match at row 4
            // makes the count at least 5, while a match further back never lowers it.
            state.visited = std::max(state.visited, row + 1);
            state.no_match = false;
            return;
        }
    }
    // The position and a pending edit stay untouched when nothing matches.
    state.no_match = true;
}

bool Recordset::NoMatch() const
{
    return open_state(m_state).no_match;
}

}
