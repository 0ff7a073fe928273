#include "platform/dao/ChangeJournal.h"

#include <sqlite3.h>

#include <array>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "platform/dao/Connection.h"
#include "platform/dao/Database.h"
#include "platform/dao/HiddenTables.h"
#include "platform/dao/SqlNames.h"
#include "platform/vb/Error.h"

namespace dao {

namespace {

constexpr const char* kJournal = "_keldor_changes";
constexpr const char* kByTable = "_keldor_changes_by_table";
constexpr const char* kLetGo = "_keldor_changes_let_go";
constexpr const char* kAnew = "_keldor_changes_anew";
// One row: a number drawn when the journal was made. Older copies of the
// program tell one file's journal from another's by it, and read whole
// when it changes; it is drawn anew whenever the journal is.
constexpr const char* kJournalFile = "_keldor_changes_file";
constexpr const char* kSource = "DAO.Database";
constexpr std::array<const char*, 3> kEvents { "insert", "update", "delete" };

// Entries are numbered one after another from 1. One numbered this high
// was put there by hand, and past the largest number the engine numbers a
// new row at random: such a journal holds no order, so its readers read
// whole, and an entry written past the order makes it anew.
constexpr std::int64_t kOutOfOrder = std::int64_t { 1 } << 62;
// The most entries a journal holds while it lets old ones go: a reader
// further behind reads whole, whatever else the journal holds.
constexpr std::int64_t kFollowsAtMost = kJournalKeeps + 512;

// Each entry draws its mark through the column's default, so the triggers
// of every build fill it, older ones that name only the table and the row
// too. No AUTOINCREMENT: at the largest number an insert takes a free one
// instead of failing.
std::string journal_table_sql()
{
    return std::string("CREATE TABLE ") + kJournal
        + " (seq INTEGER PRIMARY KEY, tbl TEXT NOT NULL, row_key TEXT, mark INTEGER NOT NULL DEFAULT (random()))";
}

// The entry a journal begins with: it names no table, so it asks no reader
// for anything, but a reader that read whole holds a position in it.
std::string opening_entry_sql()
{
    return std::string("INSERT INTO ") + kJournal + " (tbl, row_key) VALUES ('', NULL)";
}

// The oldest entries go a batch at a time, so most changes write one row.
std::string let_go_sql()
{
    const std::string journal = kJournal;
    return "CREATE TRIGGER " + std::string(kLetGo) + " AFTER INSERT ON " + journal + " WHEN NEW.seq % 512 = 0 BEGIN DELETE FROM "
        + journal + " WHERE seq <= NEW.seq - " + std::to_string(kJournalKeeps) + "; END";
}

// A journal out of order is emptied, and begins again with an opening
// entry, by the first change that writes an entry numbered past the order
// (at the largest number an entry takes a random one: half of them are).
// A trigger of its own with nothing to look up, so that writing an entry
// costs what it did before.
std::string anew_sql()
{
    const std::string journal = kJournal;
    return "CREATE TRIGGER " + std::string(kAnew) + " AFTER INSERT ON " + journal + " WHEN NEW.seq >= "
        + std::to_string(kOutOfOrder) + " BEGIN DELETE FROM " + journal + "; " + opening_entry_sql() + "; END";
}

detail::Connection& connection_of(Database& db)
{
    if (!db.IsOpen())
        vb::raise(errc::kObjectClosed, "Object invalid or no longer set.", kSource);
    return *db.connection();
}

std::string trigger_name(std::string_view table, const char* event)
{
    return std::string("_keldor_changed_") + std::string(table) + "_" + event;
}

// A text constant for DDL, which takes no parameters.
std::string literal(std::string_view text)
{
    std::string quoted = "'";
    for (char c : text) {
        quoted += c;
        if (c == '\'')
            quoted += '\'';
    }
    return quoted + "'";
}

// One statement with text parameters and then, where it takes one more, a
// number, handing each row to `row`.
template<class Row>
void each_row(detail::Connection& connection, const std::string& sql, std::initializer_list<std::string_view> texts,
    std::int64_t number, Row row)
{
    sqlite3_stmt* statement = connection.prepare(sql, kSource);
    int at = 1;
    for (std::string_view text : texts) {
        sqlite3_bind_text(statement, at++, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    if (sqlite3_bind_parameter_count(statement) >= at)
        sqlite3_bind_int64(statement, at, number);
    int stepped = SQLITE_ROW;
    while ((stepped = sqlite3_step(statement)) == SQLITE_ROW)
        row(statement);
    sqlite3_finalize(statement);
    if (stepped != SQLITE_DONE)
        connection.raise_last_error(stepped, kSource);
}

std::int64_t one_number(detail::Connection& connection, const std::string& sql,
    std::initializer_list<std::string_view> texts, std::int64_t number = 0)
{
    std::int64_t value = 0;
    each_row(connection, sql, texts, number, [&](sqlite3_stmt* statement) { value = sqlite3_column_int64(statement, 0); });
    return value;
}

std::string text_of(sqlite3_stmt* statement, int column)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))) : std::string();
}

bool has_object(detail::Connection& connection, const char* type, std::string_view name)
{
    return one_number(connection, "SELECT count(*) FROM sqlite_master WHERE type = ?1 AND name = ?2 COLLATE NOCASE",
               { type, name })
        > 0;
}

// Whatever stands under the journal's name or on it but its own index and
// triggers (HiddenTables.h).
bool in_journals_way(detail::Connection& connection)
{
    return detail::in_the_way_of_table(connection, kJournal, { kByTable, kLetGo, kAnew });
}

void clear_journals_way(detail::Connection& connection)
{
    detail::clear_way_for_table(connection, kJournal, { kByTable, kLetGo, kAnew });
}

// Whether the journal's table is as this build makes it.
bool journal_as_made(detail::Connection& connection)
{
    std::string made;
    each_row(connection, "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE", { kJournal },
        0, [&](sqlite3_stmt* statement) { made = text_of(statement, 0); });
    return made == journal_table_sql();
}

// How the journal of a table stands in the file.
struct JournalForm {
    int triggers = 0;         // how many of the table's three triggers are there
    std::string table;        // the journal table as made; empty when missing
    bool current() const { return table == journal_table_sql(); }
    bool kept() const { return triggers == 3 && !table.empty(); }
};

JournalForm form_of(detail::Connection& connection, std::string_view table)
{
    const std::string insert = trigger_name(table, kEvents[0]);
    const std::string update = trigger_name(table, kEvents[1]);
    const std::string remove = trigger_name(table, kEvents[2]);
    JournalForm form;
    each_row(connection,
        "SELECT (SELECT count(*) FROM sqlite_master WHERE type = 'trigger' AND name IN (?1, ?2, ?3) "
        "AND tbl_name = ?4 COLLATE NOCASE), (SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?5)",
        { insert, update, remove, table, kJournal }, 0, [&](sqlite3_stmt* statement) {
            form.triggers = sqlite3_column_int(statement, 0);
            form.table = text_of(statement, 1);
        });
    return form;
}

// The journal's last entry; none in an empty journal.
JournalPosition last_entry(detail::Connection& connection)
{
    JournalPosition last;
    each_row(connection, std::string("SELECT seq, mark FROM ") + kJournal + " ORDER BY seq DESC LIMIT 1", {}, 0,
        [&](sqlite3_stmt* statement) {
            last.entry = sqlite3_column_int64(statement, 0);
            last.mark = sqlite3_column_int64(statement, 1);
        });
    return last;
}

// Whether the journal, whose last entry is `last`, goes on from `since`
// as the history it was read in: the entry there still holds its mark,
// and none is missing after it.
bool goes_on_from(detail::Connection& connection, const JournalPosition& since, const JournalPosition& last)
{
    if (since == last)
        return true;
    if (since.entry <= 0 || since.entry >= last.entry || last.entry - since.entry > kFollowsAtMost)
        return false;
    std::optional<std::int64_t> mark;
    each_row(connection, std::string("SELECT mark FROM ") + kJournal + " WHERE seq = ?1", {}, since.entry,
        [&](sqlite3_stmt* statement) { mark = sqlite3_column_int64(statement, 0); });
    if (mark != since.mark)
        return false;
    return one_number(connection, std::string("SELECT count(*) FROM ") + kJournal + " WHERE seq > ?1", {}, since.entry)
        == last.entry - since.entry;
}

// Makes the journal where it is missing: its table, its index, its
// triggers and its opening entry.
void make_journal(detail::Connection& connection)
{
    const std::string journal = kJournal;
    connection.exec(journal_table_sql());
    connection.exec("CREATE INDEX " + std::string(kByTable) + " ON " + journal + " (tbl, seq)");
    connection.exec(let_go_sql());
    connection.exec(anew_sql());
    connection.exec(opening_entry_sql());
}

// The token older copies read: drawn anew with the journal, and made where
// it is missing.
void keep_file_token(detail::Connection& connection, bool anew)
{
    const std::string file = kJournalFile;
    connection.exec("CREATE TABLE IF NOT EXISTS " + file + " (token INTEGER NOT NULL)");
    if (anew)
        connection.exec("DELETE FROM " + file);
    connection.exec("INSERT INTO " + file + " (token) SELECT random() WHERE NOT EXISTS (SELECT 1 FROM " + file + ")");
}

// Makes the journal anew, as this build keeps it: every reader reads whole
// once.
void make_journal_anew(detail::Connection& connection)
{
    connection.exec(std::string("DROP TABLE IF EXISTS ") + kJournal); // its index and triggers go with it
    make_journal(connection);
    keep_file_token(connection, true);
}

// How far the journal is kept as this build keeps it.
struct JournalUpkeep {
    bool entries = false;  // its table as made here, its entries in order from 1
    bool triggers = false; // its letting go and making anew as made here
    bool index = false;
    bool token = false;    // the token older copies read
    bool clear = false;    // nothing else under its name or on it
    bool whole() const { return entries && triggers && index && token && clear; }
};

JournalUpkeep upkeep_of(detail::Connection& connection, const JournalForm& form)
{
    JournalUpkeep upkeep;
    bool tokenTable = false;
    each_row(connection,
        "SELECT (SELECT sql FROM sqlite_master WHERE type = 'trigger' AND name = ?1), "
        "(SELECT sql FROM sqlite_master WHERE type = 'trigger' AND name = ?2), "
        "(SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = ?3), "
        "(SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?4)",
        { kLetGo, kAnew, kByTable, kJournalFile }, 0, [&](sqlite3_stmt* statement) {
            upkeep.triggers = text_of(statement, 0) == let_go_sql() && text_of(statement, 1) == anew_sql();
            upkeep.index = sqlite3_column_int(statement, 2) > 0;
            tokenTable = sqlite3_column_int(statement, 3) > 0;
        });
    upkeep.token = tokenTable && one_number(connection, std::string("SELECT count(*) FROM ") + kJournalFile, {}) > 0;
    upkeep.clear = !in_journals_way(connection);
    if (form.current()) {
        const std::int64_t last = last_entry(connection).entry;
        upkeep.entries = last > 0 && last < kOutOfOrder;
    }
    return upkeep;
}

// Brings the journal to what this build keeps: made anew where its entries
// cannot be trusted (every reader then reads whole once), otherwise only
// what is missing made again.
void keep_journal(detail::Connection& connection, const JournalUpkeep& upkeep)
{
    if (!upkeep.clear)
        clear_journals_way(connection);
    if (!upkeep.entries) {
        make_journal_anew(connection);
        return;
    }
    if (!upkeep.triggers)
        for (const auto& [name, sql] : { std::pair { kLetGo, let_go_sql() }, std::pair { kAnew, anew_sql() } }) {
            connection.exec(std::string("DROP TRIGGER IF EXISTS ") + name);
            connection.exec(sql);
        }
    if (!upkeep.index)
        connection.exec("CREATE INDEX " + std::string(kByTable) + " ON " + kJournal + " (tbl, seq)");
    if (!upkeep.token)
        keep_file_token(connection, false);
}


bool has_column(detail::Connection& connection, std::string_view table, std::string_view column)
{
    return one_number(connection, "SELECT count(*) FROM pragma_table_info(?1) WHERE name = ?2 COLLATE NOCASE",
               { table, column })
        > 0;
}

// The statement a trigger runs for a row as it was (OLD) or became (NEW).
std::string entry_for(std::string_view table, std::string_view keyColumn, const char* row)
{
    const std::string key = keyColumn.empty() ? "NULL" : std::string(row) + "." + detail::quote_name(keyColumn);
    return std::string("INSERT INTO ") + kJournal + " (tbl, row_key) VALUES (" + literal(table) + ", " + key + ");";
}

void make_triggers(detail::Connection& connection, std::string_view table, std::string_view keyColumn)
{
    const std::string on = detail::quote_name(table);
    for (const char* event : kEvents)
        connection.exec("DROP TRIGGER IF EXISTS " + detail::quote_name(trigger_name(table, event)));
    connection.exec("CREATE TRIGGER " + detail::quote_name(trigger_name(table, "insert")) + " AFTER INSERT ON " + on
        + " BEGIN " + entry_for(table, keyColumn, "NEW") + " END");
    // A renamed row is journaled under both keys.
    std::string renamed;
    if (!keyColumn.empty()) {
        const std::string column = detail::quote_name(keyColumn);
        renamed = std::string("INSERT INTO ") + kJournal + " (tbl, row_key) SELECT " + literal(table) + ", NEW."
            + column + " WHERE NEW." + column + " IS NOT OLD." + column + ";";
    }
    connection.exec("CREATE TRIGGER " + detail::quote_name(trigger_name(table, "update")) + " AFTER UPDATE ON " + on
        + " BEGIN " + entry_for(table, keyColumn, "OLD") + " " + renamed + " END");
    connection.exec("CREATE TRIGGER " + detail::quote_name(trigger_name(table, "delete")) + " AFTER DELETE ON " + on
        + " BEGIN " + entry_for(table, keyColumn, "OLD") + " END");
    // Whatever changed while no trigger watched is unknown.
    connection.exec(std::string("INSERT INTO ") + kJournal + " (tbl, row_key) VALUES (" + literal(table) + ", NULL)");
}

// A row whose key changes in place is journaled once more as the one row
// renamed: two entries of a pseudo-table of their own, which no reader of
// the table asks for, the key it had and then the key it has, one right
// after the other. The comparison is the bytes': a change of letter case
// alone, which the key column's own collation holds equal, is a rename too.
std::string renamed_from(std::string_view table) { return std::string(table) + ":renamed from"; }
std::string renamed_to(std::string_view table) { return std::string(table) + ":renamed to"; }

std::string rename_trigger_name(std::string_view table) { return std::string("_keldor_renamed_") + std::string(table); }

std::string rename_trigger_sql(std::string_view table, std::string_view keyColumn)
{
    const std::string column = detail::quote_name(keyColumn);
    return "CREATE TRIGGER " + detail::quote_name(rename_trigger_name(table)) + " AFTER UPDATE OF " + column + " ON "
        + detail::quote_name(table) + " WHEN NEW." + column + " IS NOT OLD." + column + " COLLATE BINARY BEGIN INSERT INTO "
        + kJournal + " (tbl, row_key) VALUES (" + literal(renamed_from(table)) + ", OLD." + column + "); INSERT INTO "
        + kJournal + " (tbl, row_key) VALUES (" + literal(renamed_to(table)) + ", NEW." + column + "); END";
}

bool renames_kept(detail::Connection& connection, std::string_view table, std::string_view keyColumn)
{
    bool same = false;
    each_row(connection, "SELECT sql FROM sqlite_master WHERE type = 'trigger' AND name = ?1", { rename_trigger_name(table) },
        0, [&](sqlite3_stmt* statement) { same = text_of(statement, 0) == rename_trigger_sql(table, keyColumn); });
    return same;
}

void make_rename_trigger(detail::Connection& connection, std::string_view table, std::string_view keyColumn)
{
    connection.exec("DROP TRIGGER IF EXISTS " + detail::quote_name(rename_trigger_name(table)));
    connection.exec(rename_trigger_sql(table, keyColumn));
}

// The renamed rows journaled after `since`, in order: each "from" entry
// with the "to" entry numbered right after it.
std::vector<JournalEntries::Renamed> renamed_since(
    detail::Connection& connection, std::string_view table, std::int64_t since)
{
    const std::string from = renamed_from(table);
    std::vector<JournalEntries::Renamed> renamed;
    std::optional<std::pair<std::int64_t, std::string>> pending; // a "from" entry: its number and key
    each_row(connection,
        std::string("SELECT seq, tbl, row_key FROM ") + kJournal + " WHERE tbl IN (?1, ?2) AND seq > ?3 ORDER BY seq",
        { from, renamed_to(table) }, since, [&](sqlite3_stmt* statement) {
            const std::int64_t seq = sqlite3_column_int64(statement, 0);
            const bool isFrom = text_of(statement, 1) == from;
            const bool named = sqlite3_column_type(statement, 2) != SQLITE_NULL;
            if (!isFrom && pending && pending->first + 1 == seq && named)
                renamed.push_back({ std::move(pending->second), text_of(statement, 2) });
            pending.reset();
            if (isFrom && named)
                pending.emplace(seq, text_of(statement, 2));
        });
    return renamed;
}

// "no such table: main._keldor_changes", also as "error in trigger ...: "
// before it.
bool names_missing_journal(std::string_view message)
{
    for (const std::string& missing : { std::string("no such table: main.") + kJournal, std::string("no such table: ") + kJournal })
        if (message.size() >= missing.size() && message.substr(message.size() - missing.size()) == missing)
            return true;
    return false;
}

// Whether the journal is of the form that numbers its entries with a
// counter of the engine's, and that counter, or its last entry, stands at
// the end: every entry then fails for want of room.
bool counted_to_the_end(detail::Connection& connection)
{
    if (!has_object(connection, "table", "sqlite_sequence") || !has_object(connection, "table", kJournal))
        return false;
    return one_number(connection,
               std::string("SELECT max(coalesce((SELECT seq FROM sqlite_sequence WHERE name = ?1), 0), "
                           "coalesce((SELECT max(seq) FROM ")
                   + kJournal + "), 0))",
               { kJournal })
        >= kOutOfOrder;
}

}

namespace detail {

// A journal dropped under running copies is made again: its readers find
// their entries gone and read whole. One numbered to the end by an older
// form's counter is emptied and counted from 1 again. Whatever else stands
// under its name or on it goes first (a view there is made a journal).
bool mend_journal(Connection& connection, const EngineFailure& failure)
{
    const bool missing = (failure.code & 0xff) == SQLITE_ERROR && names_missing_journal(failure.message);
    const bool full = !missing && (failure.code & 0xff) == SQLITE_FULL && counted_to_the_end(connection);
    const bool named = !missing && !full && may_come_from_the_way_of(failure, kJournal);
    // A table of another shape under its name (made by hand) takes no entry.
    const bool misshapen = named && (failure.code & 0xff) == SQLITE_ERROR && has_object(connection, "table", kJournal)
        && !journal_as_made(connection);
    if (!missing && !full && !misshapen && !(named && in_journals_way(connection)))
        return false;
    MendTransaction mend(connection);
    clear_journals_way(connection);
    bool anew = true;
    if (misshapen) {
        make_journal_anew(connection);
    } else if (!has_object(connection, "table", kJournal)) {
        make_journal(connection);
    } else if (full) {
        const std::string journal = kJournal;
        connection.exec("DELETE FROM " + journal);
        connection.exec("UPDATE sqlite_sequence SET seq = 0 WHERE name = " + literal(journal));
        connection.exec(opening_entry_sql());
    } else {
        anew = false; // only what stood on it went: its entries are the history they were
    }
    if (anew && has_object(connection, "table", kJournalFile))
        connection.exec(std::string("UPDATE ") + kJournalFile + " SET token = random()");
    mend.commit();
    return true;
}

}

void JournalChanges(Database& db, std::string_view table, std::string_view keyColumn)
{
    detail::Connection& connection = connection_of(db);
    const JournalForm form = form_of(connection, table);
    const JournalUpkeep upkeep = upkeep_of(connection, form);
    const bool renames = keyColumn.empty() || renames_kept(connection, table, keyColumn);
    if (upkeep.whole() && form.triggers == 3 && renames)
        return;
    if (!connection.is_table(table))
        vb::raise(errc::kTableNotFound, "Cannot find table '" + std::string(table) + "'.", kSource);
    if (!keyColumn.empty() && !has_column(connection, table, keyColumn))
        vb::raise(errc::kItemNotFound, "Item not found in this collection.", kSource);
    detail::Savepoint savepoint(connection);
    if (!upkeep.whole())
        keep_journal(connection, upkeep);
    if (form.triggers != 3)
        make_triggers(connection, table, keyColumn);
    if (!renames)
        make_rename_trigger(connection, table, keyColumn);
    savepoint.release();
    connection.clear_cache();
}

JournalSetAside::JournalSetAside(Database& db, std::string_view table)
    : m_connection(db.connection())
    , m_table(table)
{
    detail::Connection& connection = connection_of(db);
    if (!db.InTransaction())
        return;
    std::vector<std::pair<std::string, std::string>> triggers; // name, statement
    each_row(connection,
        "SELECT name, sql FROM sqlite_master WHERE type = 'trigger' AND name IN (?1, ?2, ?3) "
        "AND tbl_name = ?4 COLLATE NOCASE",
        { trigger_name(table, kEvents[0]), trigger_name(table, kEvents[1]), trigger_name(table, kEvents[2]), table }, 0,
        [&](sqlite3_stmt* statement) { triggers.emplace_back(text_of(statement, 0), text_of(statement, 1)); });
    if (triggers.size() != kEvents.size())
        return;
    try {
        detail::Savepoint dropping(connection);
        for (const auto& [name, sql] : triggers)
            connection.exec("DROP TRIGGER " + detail::quote_name(name));
        dropping.release();
    } catch (const vb::Error&) {
        return; // the triggers stay, and journal the change
    }
    m_triggers = std::move(triggers);
}

void JournalSetAside::put_back()
{
    if (m_triggers.empty())
        return;
    detail::Connection& connection = *m_connection;
    detail::Savepoint making(connection);
    for (const auto& [name, sql] : m_triggers)
        connection.exec(sql);
    connection.exec(std::string("INSERT INTO ") + kJournal + " (tbl, row_key) VALUES (" + literal(m_table) + ", NULL)");
    making.release();
    m_triggers.clear();
    connection.clear_cache();
}

void ChangeManyRows(Database& db, std::string_view table, const std::function<void()>& change)
{
    std::optional<detail::Savepoint> whole;
    if (db.InTransaction())
        vb::skip_on_error([&] { whole.emplace(connection_of(db)); });
    if (!whole) {
        change();
        return;
    }
    JournalSetAside aside(db, table);
    change();
    try {
        aside.put_back();
        whole->release();
    } catch (const vb::Error&) {
        // Nothing of the change is left without its triggers: it runs again
        // with them.
        whole.reset();
        change();
    }
}

bool MakeJournalAgain(Database& db, const std::function<void()>& make)
{
    if (!db.IsOpen() || db.connection()->read_only)
        return false;
    detail::Connection& connection = *db.connection();
    sqlite3* raw = connection.db;
    const auto run = [raw](const char* sql) { return sqlite3_exec(raw, sql, nullptr, nullptr, nullptr) == SQLITE_OK; };
    const auto made = [&] {
        try {
            make();
            return true;
        } catch (const vb::Error&) {
            return false;
        }
    };
    if (sqlite3_txn_state(raw, "main") == SQLITE_TXN_WRITE) {
        const bool done = made();
        connection.clear_cache();
        return done;
    }
    const bool reading = sqlite3_get_autocommit(raw) == 0;
    if (reading && (connection.transaction_depth != 1 || !run("COMMIT")))
        return false;
    bool done = run("BEGIN IMMEDIATE");
    if (done) {
        done = made() && run("COMMIT");
        if (!done)
            run("ROLLBACK");
    }
    if (reading)
        run("BEGIN");
    connection.clear_cache();
    return done;
}

std::int64_t SchemaVersion(Database& db)
{
    return one_number(connection_of(db), "PRAGMA schema_version", {});
}

JournalEntries JournaledSince(Database& db, std::string_view table, const JournalPosition& since)
{
    detail::Connection& connection = connection_of(db);
    JournalEntries entries;
    const JournalForm form = form_of(connection, table);
    entries.kept = form.kept();
    // A journal without marks proves no position.
    if (!entries.kept || !form.current())
        return entries;
    const JournalPosition last = last_entry(connection);
    if (last.entry <= 0 || last.entry >= kOutOfOrder)
        return entries;
    entries.position = last;
    if (!goes_on_from(connection, since, last))
        return entries;
    bool named = true;
    if (since != last)
        each_row(connection,
            std::string("SELECT row_key FROM ") + kJournal + " WHERE tbl = ?1 AND seq > ?2 ORDER BY seq", { table },
            since.entry, [&](sqlite3_stmt* statement) {
                if (sqlite3_column_type(statement, 0) == SQLITE_NULL)
                    named = false;
                else if (named)
                    entries.keys.push_back(text_of(statement, 0));
            });
    entries.complete = named;
    if (!named)
        entries.keys.clear();
    else if (since != last)
        entries.renamed = renamed_since(connection, table, since.entry);
    return entries;
}

}
