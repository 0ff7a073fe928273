/*
 * Keeps a queue of messages in a table of the database itself, so that a message is stored or
 * rolled back together with the data changes it belongs to. Posting shapes the table first and
 * then adds a row at the end of the order. Readers start by checking that the table is there and
 * otherwise answer as for an empty queue. A row is known by its number together with its mark,
 * while its place in the order is its sequence number, then its row number.
 */
#include "platform/dao/Outbox.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/dao/Connection.h"
#include "platform/dao/Database.h"
#include "platform/dao/LayerStatement.h"
#include "platform/dao/OutboxTables.h"

namespace dao {

namespace {

using detail::kOutbox;
using detail::kOutboxFates;
using detail::kOutboxSource;
using Statement = detail::LayerStatement;

// Lists entries strictly after the given position. Without a byte budget the bodies are not read
// and come back empty.
std::vector<OutboxEntry> entries_after(detail::Connection& connection, const std::optional<OutboxPosition>& after,
    std::size_t most, std::optional<std::size_t> body_bytes)
{
    std::vector<OutboxEntry> entries;
    if (!detail::outbox_kept(connection))
        return entries;
    // Keys a hand wrote that are no whole numbers are passed over, until a
    // write puts them in order again.
    const std::string key(detail::kOutboxKey);
    // The pair comparison lets a reader resume among equal sequence numbers: after (5, 12) come
    // (5, 13) and (6, 1), but not (5, 12) again. The type test is needed because SQLite sorts text
    // above every number, so such a key would pass both comparisons.
    Statement listed(connection,
        "SELECT id, coalesce(mark, 0), " + key + ", kind, place, coalesce(failure, ''), "
            + (body_bytes ? "length(body), body" : "0, NULL") + " FROM " + kOutbox + " WHERE " + key + " >= ?1 AND ("
            + key + ", id) > (?1, ?2) AND typeof(" + key + ") = 'integer' ORDER BY " + key + ", id LIMIT ?3",
        kOutboxSource);
    const OutboxPosition from = after.value_or(OutboxPosition { std::numeric_limits<std::int64_t>::min(), 0 });
    // A count above INT64_MAX would turn negative in the cast, and SQLite takes a negative LIMIT
    // as none.
    listed.bind(1, from.seq).bind(2, from.id).bind(3, static_cast<std::int64_t>(std::min<std::size_t>(most, INT64_MAX)));
    std::size_t bytes = 0;
    while (listed.step()) {
        bytes += static_cast<std::size_t>(listed.number(6));
        // The first entry is taken whatever its size, so a reader going on from the last position
        // always advances. With a budget of 100, bodies of 60, 30 and 20 bytes give two entries,
        // as the third brings the sum to 110.
        if (body_bytes && !entries.empty() && bytes > *body_bytes)
            break;
        entries.push_back({ { listed.number(0), listed.number(1) }, { listed.number(2), listed.number(0) },
            listed.bytes(3), listed.bytes(4), listed.bytes(5), body_bytes ? listed.bytes(7) : std::string() });
    }
    return entries;
}

}

void ShapeOutbox(Database& db)
{
    detail::Connection& connection = detail::outbox_connection(db);
    // Inside the caller's transaction the shaping is committed or undone with it; otherwise it
    // gets one of its own.
    if (db.InTransaction()) {
        detail::shape_outbox(connection);
        return;
    }
    Transaction transaction(db);
    detail::shape_outbox(connection);
    transaction.commit();
}

OutboxKey PostToOutbox(Database& db, std::string_view kind, std::string_view body, std::string_view place)
{
    detail::Connection& connection = detail::outbox_connection(db);
    if (!db.InTransaction())
        vb::raise(errc::kNoTransaction, "Commit or Rollback without BeginTrans.", kOutboxSource);
    detail::shape_outbox(connection);
    const std::int64_t largest = detail::largest_outbox_key(connection);
    // SQLite may give a deleted row's number to a later row; the mark keeps an old key from
    // matching that new message. The 0 is never used as a number.
    const OutboxKey key { 0, detail::new_outbox_mark() };
    // The row number is the file's own: no AUTOINCREMENT, whose counter
    // would fail every write once a row held the largest number.
    Statement(connection,
        std::string("INSERT INTO ") + kOutbox + " (kind, place, body, seq, mark) VALUES (?1, ?2, ?3, ?4, ?5)",
        kOutboxSource)
        .bind(1, kind)
        .bind_blob(2, place)
        .bind_blob(3, body)
        .bind(4, largest + 1)
        .bind(5, key.mark)
        .step();
    // Must be read before anything else inserts on this connection.
    return { sqlite3_last_insert_rowid(connection.db), key.mark };
}

std::vector<OutboxEntry> OutboxEntriesAfter(Database& db, const std::optional<OutboxPosition>& after, std::size_t most,
    std::optional<std::size_t> body_bytes)
{
    return entries_after(detail::outbox_connection(db), after, most, body_bytes);
}

std::vector<OutboxEntry> OutboxEntries(Database& db)
{
    detail::Connection& connection = detail::outbox_connection(db);
    return entries_after(connection, std::nullopt, SIZE_MAX, std::nullopt);
}

// Counts the rows whose keys are not whole numbers too, so it can exceed what the listing returns.
std::size_t OutboxSize(Database& db)
{
    detail::Connection& connection = detail::outbox_connection(db);
    if (!detail::outbox_kept(connection))
        return 0;
    Statement counted(connection, std::string("SELECT count(*) FROM ") + kOutbox, kOutboxSource);
    return counted.step() ? static_cast<std::size_t>(counted.number(0)) : 0;
}

bool OutboxHolds(Database& db, std::string_view kind)
{
    detail::Connection& connection = detail::outbox_connection(db);
    return detail::outbox_kept(connection)
        && Statement(connection, std::string("SELECT 1 FROM ") + kOutbox + " WHERE kind = ?1 LIMIT 1", kOutboxSource)
               .bind(1, kind)
               .step();
}

// Nothing means no row has both this number and mark; an empty body comes back as an empty string.
std::optional<std::string> OutboxBody(Database& db, const OutboxKey& key)
{
    detail::Connection& connection = detail::outbox_connection(db);
    if (!detail::outbox_kept(connection))
        return std::nullopt;
    Statement read(connection,
        std::string("SELECT body FROM ") + kOutbox + " WHERE id = ?1 AND coalesce(mark, 0) = ?2", kOutboxSource);
    if (!read.bind(1, key.id).bind(2, key.mark).step())
        return std::nullopt;
    return read.bytes(0);
}

// A row still in the queue is Waiting, even with a failure recorded. Done is what remains when
// neither table knows the key, so a key that was never posted also reads as Done.
OutboxFate OutboxFateOf(Database& db, const OutboxKey& key)
{
    detail::Connection& connection = detail::outbox_connection(db);
    if (!detail::outbox_kept(connection))
        return { OutboxFate::State::Done, {} };
    {
        Statement waiting(connection,
            std::string("SELECT coalesce(failure, '') FROM ") + kOutbox + " WHERE id = ?1 AND coalesce(mark, 0) = ?2",
            kOutboxSource);
        if (waiting.bind(1, key.id).bind(2, key.mark).step())
            return { OutboxFate::State::Waiting, waiting.bytes(0) };
    }
    if (detail::table_kept(connection, kOutboxFates)) {
        Statement dropped(connection,
            std::string("SELECT reason FROM ") + kOutboxFates + " WHERE id = ?1 AND mark = ?2", kOutboxSource);
        if (dropped.bind(1, key.id).bind(2, key.mark).step())
            return { OutboxFate::State::Dropped, dropped.bytes(0) };
    }
    return { OutboxFate::State::Done, {} };
}

}
