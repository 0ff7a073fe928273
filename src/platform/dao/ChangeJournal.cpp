#include "platform/dao/ChangeJournal.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <array>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "platform/dao/Connection.h"
#include "platform/dao/Database.h"
#include "platform/dao/SqlNames.h"

namespace dao {

namespace {

constexpr const char* kJournal = "_keldor_changes";
// One row: a number drawn when the journal was made, telling one file's
// journal from another's.
constexpr const char* kJournalFile = "_keldor_changes_file";
constexpr const char* kSource = "DAO.Database";
constexpr std::array<const char*, 3> kEvents { "insert", "update", "delete" };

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

// One statement with text parameters, handing each row to `row`.
template<class Row>
void each_row(detail::Connection& connection, const char* sql, std::initializer_list<std::string_view> texts,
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

std::int64_t one_number(detail::Connection& connection, const char* sql,
    std::initializer_list<std::string_view> texts, std::int64_t number = 0)
{
    std::int64_t value = 0;
    each_row(connection, sql, texts, number, [&](sqlite3_stmt* statement) { value = sqlite3_column_int64(statement, 0); });
    return value;
}

// Whether the journal and all three triggers of the table are in the file.
bool journal_kept(detail::Connection& connection, std::string_view table)
{
    const std::string insert = trigger_name(table, kEvents[0]);
    const std::string update = trigger_name(table, kEvents[1]);
    const std::string remove = trigger_name(table, kEvents[2]);
    return one_number(connection,
               "SELECT count(*) FROM sqlite_master WHERE (type = 'trigger' AND name IN (?1, ?2, ?3) "
               "AND tbl_name = ?4 COLLATE NOCASE) OR (type = 'table' AND name IN (?5, ?6))",
               { insert, update, remove, table, kJournal, kJournalFile })
        == 5;
}

void keep_journal(detail::Connection& connection)
{
    const std::string journal = kJournal;
    connection.exec("CREATE TABLE IF NOT EXISTS " + journal
        + " (seq INTEGER PRIMARY KEY AUTOINCREMENT, tbl TEXT NOT NULL, row_key TEXT)");
    connection.exec("CREATE INDEX IF NOT EXISTS " + journal + "_by_table ON " + journal + " (tbl, seq)");
    connection.exec(std::string("CREATE TABLE IF NOT EXISTS ") + kJournalFile + " (token INTEGER NOT NULL)");
    connection.exec(std::string("INSERT INTO ") + kJournalFile + " (token) SELECT random() WHERE NOT EXISTS (SELECT 1 FROM "
        + kJournalFile + ")");
    // The oldest entries go a batch at a time, so most changes write one row.
    connection.exec("CREATE TRIGGER IF NOT EXISTS " + journal + "_let_go AFTER INSERT ON " + journal
        + " WHEN NEW.seq % 512 = 0 BEGIN DELETE FROM " + journal + " WHERE seq <= NEW.seq - "
        + std::to_string(kJournalKeeps) + "; END");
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

// The file on disk and its journal: another file, or one put in the
// file's place (a restored backup, a copy), has another, even where the
// system gives it the inode of one gone.
std::uint64_t file_identity(detail::Connection& connection)
{
    auto identity = static_cast<std::uint64_t>(
        one_number(connection, "SELECT coalesce(max(token), 0) FROM _keldor_changes_file", {}));
    const char* name = sqlite3_db_filename(connection.db, "main");
    if (!name || !*name)
        return identity;
    identity ^= std::hash<std::string_view> {}(name);
    struct stat status { };
    if (::stat(name, &status) == 0)
        identity ^= (static_cast<std::uint64_t>(status.st_dev) << 40) ^ (static_cast<std::uint64_t>(status.st_ino) * 31);
    return identity;
}

}

void JournalChanges(Database& db, std::string_view table, std::string_view keyColumn)
{
    detail::Connection& connection = connection_of(db);
    if (journal_kept(connection, table))
        return;
    if (!connection.is_table(table))
        vb::raise(errc::kTableNotFound, "Cannot find table '" + std::string(table) + "'.", kSource);
    if (!keyColumn.empty() && !has_column(connection, table, keyColumn))
        vb::raise(errc::kItemNotFound, "Item not found in this collection.", kSource);
    detail::Savepoint savepoint(connection);
    keep_journal(connection);
    make_triggers(connection, table, keyColumn);
    savepoint.release();
    connection.clear_cache();
}

void ChangeManyRows(Database& db, std::string_view table, const std::function<void()>& change)
{
    detail::Connection& connection = connection_of(db);
    std::vector<std::pair<std::string, std::string>> triggers; // name, statement
    if (db.InTransaction())
        each_row(connection,
            "SELECT name, sql FROM sqlite_master WHERE type = 'trigger' AND name IN (?1, ?2, ?3) "
            "AND tbl_name = ?4 COLLATE NOCASE",
            { trigger_name(table, kEvents[0]), trigger_name(table, kEvents[1]), trigger_name(table, kEvents[2]), table }, 0,
            [&](sqlite3_stmt* statement) {
                triggers.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)),
                    reinterpret_cast<const char*>(sqlite3_column_text(statement, 1)));
            });
    if (triggers.size() != kEvents.size()) {
        change();
        return;
    }
    std::optional<detail::Savepoint> set_aside;
    try {
        set_aside.emplace(connection);
        for (const auto& [name, sql] : triggers)
            connection.exec("DROP TRIGGER " + detail::quote_name(name));
    } catch (const vb::Error&) {
        set_aside.reset(); // the triggers stay, and journal the change
        change();
        return;
    }
    change();
    try {
        for (const auto& [name, sql] : triggers)
            connection.exec(sql);
        connection.exec(std::string("INSERT INTO ") + kJournal + " (tbl, row_key) VALUES (" + literal(table) + ", NULL)");
        set_aside->release();
    } catch (const vb::Error&) {
        // Nothing of the change is left without its triggers: it runs again
        // with them.
        set_aside.reset();
        change();
        return;
    }
    connection.clear_cache();
}

JournalEntries JournaledSince(Database& db, std::string_view table, const JournalPosition& since)
{
    detail::Connection& connection = connection_of(db);
    JournalEntries entries;
    entries.kept = journal_kept(connection, table);
    if (!entries.kept)
        return entries;
    entries.position.file = file_identity(connection);
    entries.position.entry = one_number(connection,
        "SELECT coalesce(max(seq), 0) FROM _keldor_changes WHERE tbl = ?1", { table });
    if (entries.position == since) {
        entries.complete = true;
        return entries;
    }
    // Entries are numbered without gaps: one missing below the oldest kept
    // was let go of.
    const std::int64_t oldest = one_number(connection, "SELECT coalesce(min(seq), 1) FROM _keldor_changes", {});
    if (since.entry == 0 || since.file != entries.position.file || since.entry > entries.position.entry
        || since.entry + 1 < oldest)
        return entries;
    bool named = true;
    each_row(connection, "SELECT row_key FROM _keldor_changes WHERE tbl = ?1 AND seq > ?2 ORDER BY seq", { table },
        since.entry, [&](sqlite3_stmt* statement) {
            const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            if (!key)
                named = false;
            else if (named)
                entries.keys.emplace_back(key, static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)));
        });
    entries.complete = named;
    if (!named)
        entries.keys.clear();
    return entries;
}

}
