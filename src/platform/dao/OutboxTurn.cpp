/*
 * Passes the right to work off the outbox between drains through one row of the file, and writes a
 * drain's results under that right. A drain takes the turn, settles its batches while the row
 * still bears its token, and at the end leaves the turn, either only if nothing more waits or
 * whatever waits. Where these functions write, UnflushedCommits is set up before the Transaction:
 * SQLite refuses to change synchronous inside a transaction, and destruction in reverse order puts
 * the setting back once the transaction is over. For the same reason they cannot be called inside
 * a transaction already open on the connection.
 */
#include "platform/dao/OutboxTurn.h"

#include "platform/dao/Connection.h"
#include "platform/dao/Database.h"
#include "platform/dao/LayerStatement.h"
#include "platform/dao/OutboxTables.h"

namespace dao {

namespace {

using detail::kOutbox;
using detail::kOutboxFates;
using detail::kOutboxPlaces;
using detail::kOutboxSource;
using detail::kOutboxTurn;
using Statement = detail::LayerStatement;

// The fates of entries gone undone are kept this many days for their
// writers to ask: a writer asks right after its change, or not at all.
constexpr double kFateDays = 7;
// Fates are stamped in seconds of the clock, so the days kept are turned into seconds before they
// are compared: 7 days are 604800.
constexpr double kSecondsPerDay = 86400;

// Joins the parts of a statement. Table names come in this way because SQLite takes no parameter
// in their place; values are bound instead.
std::string sql(std::initializer_list<std::string_view> parts)
{
    std::string text;
    for (std::string_view part : parts)
        text += part;
    return text;
}

// The holder of the turn; "" for none.
struct Turn {
    std::string holder;
    std::string process;
    double until {};
};

// Reads slot 1, the one row the turn lives in. The table must exist, so callers shape it or ask
// table_kept first.
std::optional<Turn> turn_now(detail::Connection& connection)
{
    Statement read(connection, sql({ "SELECT holder, process, until FROM ", kOutboxTurn, " WHERE slot = 1" }), kOutboxSource);
    if (!read.step())
        return std::nullopt;
    return Turn { read.bytes(0), read.bytes(1), read.real(2) };
}

// Compares the token alone, not the time: a drain that ran past its time still holds the turn as
// long as no other has taken it.
bool holds_turn(detail::Connection& connection, const std::string& token)
{
    const std::optional<Turn> turn = turn_now(connection);
    return turn && turn->holder == token;
}

// Does not ask whose turn it is; the caller must have found it its own in the same transaction.
void lengthen_turn(detail::Connection& connection, double until)
{
    Statement(connection, sql({ "UPDATE ", kOutboxTurn, " SET until = ?1 WHERE slot = 1" }), kOutboxSource)
        .bind(1, until)
        .step();
}

void remove_entries(detail::Connection& connection, const std::vector<OutboxKey>& keys)
{
    if (keys.empty())
        return;
    // An earlier build's row has no mark, which coalesce reads as the 0 its key carries. Comparing
    // the mark as well as the row number spares a later entry that was given the same row number.
    Statement removal(connection, sql({ "DELETE FROM ", kOutbox, " WHERE id = ?1 AND coalesce(mark, 0) = ?2" }),
        kOutboxSource);
    for (const OutboxKey& key : keys) {
        removal.bind(1, key.id).bind(2, key.mark).step();
        // SQLite binds no new values to a statement that was stepped until it is reset.
        removal.reset();
    }
}

void drop_entries(detail::Connection& connection, const std::vector<OutboxSettlement::Dropped>& dropped, double now)
{
    if (dropped.empty())
        return;
    std::vector<OutboxKey> keys;
    for (const OutboxSettlement::Dropped& entry : dropped)
        keys.push_back(entry.key);
    remove_entries(connection, keys);
    // A time a hand wrote ahead goes too.
    Statement(connection, sql({ "DELETE FROM ", kOutboxFates, " WHERE NOT (at BETWEEN ?1 AND ?2)" }), kOutboxSource)
        .bind(1, now - kFateDays * kSecondsPerDay)
        .bind(2, now + kSecondsPerDay)
        .step();
    // Written after the old fates are cleared, in the transaction that removes the entries, so a
    // writer never finds its entry gone undone without the reason.
    Statement kept(connection, sql({ "INSERT INTO ", kOutboxFates, " (id, mark, reason, at) VALUES (?1, ?2, ?3, ?4)" }),
        kOutboxSource);
    for (const OutboxSettlement::Dropped& entry : dropped) {
        kept.bind(1, entry.key.id).bind(2, entry.key.mark).bind(3, std::string_view(entry.reason)).bind(4, now).step();
        kept.reset();
    }
}

void note_failures(detail::Connection& connection, const std::vector<OutboxSettlement::Failed>& failed,
    std::vector<OutboxKey>* newly_failed)
{
    if (failed.empty())
        return;
    // IS NOT also holds against a null failure. A first "disk full" therefore changes the row and
    // is reported as new; the same text met again matches no row, and changes() answers 0.
    Statement noted(connection,
        sql({ "UPDATE ", kOutbox, " SET failure = ?3 WHERE id = ?1 AND coalesce(mark, 0) = ?2 AND failure IS NOT ?3" }),
        kOutboxSource);
    for (const OutboxSettlement::Failed& entry : failed) {
        noted.bind(1, entry.key.id).bind(2, entry.key.mark).bind(3, std::string_view(entry.failure)).step();
        if (newly_failed && noted.changes() > 0)
            newly_failed->push_back(entry.key);
        noted.reset();
    }
}

// Never back: a drain that lags behind another's keeps no earlier place.
void keep_places(detail::Connection& connection, const std::vector<OutboxSettlement::KindPlace>& places)
{
    if (places.empty())
        return;
    // One row per kind, replaced only by a later position, compared by seq and then by id: with
    // (12, 12) kept, (10, 10) changes nothing and (12, 15) takes its place.
    Statement kept(connection,
        sql({ "INSERT INTO ", kOutboxPlaces,
            " (kind, place, seq, id) VALUES (?1, ?2, ?3, ?4) ON CONFLICT (kind) DO UPDATE SET place = excluded.place, "
            "seq = excluded.seq, id = excluded.id WHERE (excluded.seq, excluded.id) > (seq, id)" }),
        kOutboxSource);
    for (const OutboxSettlement::KindPlace& place : places) {
        kept.bind(1, std::string_view(place.kind))
            .bind_blob(2, place.place)
            .bind(3, place.after.seq)
            .bind(4, place.after.id)
            .step();
        kept.reset();
    }
}

}

OutboxTurnTaken TakeOutboxTurn(Database& db, const OutboxHolder& holder, double now, double until,
    const ProcessGone& process_gone)
{
    detail::Connection& connection = detail::outbox_connection(db);
    // No row is written here, so a holder answered Taken without an outbox has no turn that
    // SettleOutbox would accept.
    if (!detail::outbox_kept(connection))
        return OutboxTurnTaken::Taken;
    const detail::UnflushedCommits unflushed(connection);
    Transaction transaction(db);
    // Comes before the turn is read, as the turn's table may be missing or of another shape.
    detail::shape_outbox(connection);
    if (const std::optional<Turn> turn = turn_now(connection)) {
        // The holder's own token always passes, so a turn can be taken again. With now 1000 and
        // until 1060, another's turn is over at 1000 or earlier and also beyond 1120; between them
        // it holds unless its process is known to be gone. The process is asked about last, and
        // only if a function was given.
        const bool over = turn->holder == holder.token || !(turn->until > now)
            || turn->until > now + 2 * (until - now) // a time a hand wrote far ahead
            || (process_gone && process_gone(turn->process));
        if (!over)
            return OutboxTurnTaken::HeldByAnother;
    }
    // The slot is the primary key, so the new holder replaces the old row and there is never a
    // second turn.
    Statement(connection,
        sql({ "INSERT OR REPLACE INTO ", kOutboxTurn, " (slot, holder, process, until) VALUES (1, ?1, ?2, ?3)" }),
        kOutboxSource)
        .bind(1, std::string_view(holder.token))
        .bind(2, std::string_view(holder.process))
        .bind(3, until)
        .step();
    transaction.commit();
    return OutboxTurnTaken::Taken;
}

bool SettleOutbox(Database& db, const OutboxHolder& holder, double now, double until,
    const OutboxSettlement& settlement, std::vector<OutboxKey>* newly_failed)
{
    detail::Connection& connection = detail::outbox_connection(db);
    const detail::UnflushedCommits unflushed(connection);
    Transaction transaction(db);
    // Checked inside the transaction that writes the results, so the turn cannot pass to another
    // drain between the check and the writes. A missing table counts as a lost turn.
    if (!detail::table_kept(connection, kOutboxTurn) || !holds_turn(connection, holder.token))
        return false;
    lengthen_turn(connection, until);
    remove_entries(connection, settlement.done);
    drop_entries(connection, settlement.dropped, now);
    note_failures(connection, settlement.failed, newly_failed);
    keep_places(connection, settlement.places);
    // Posted in this same transaction, so what a dropped entry leaves behind is written together
    // with its removal or not at all.
    for (const OutboxSettlement::Posted& posted : settlement.posted)
        PostToOutbox(db, posted.kind, posted.body, posted.place);
    transaction.commit();
    return true;
}

std::optional<std::string> OutboxKindPlace(Database& db, std::string_view kind, const OutboxPosition& at)
{
    detail::Connection& connection = detail::outbox_connection(db);
    if (!detail::table_kept(connection, kOutboxPlaces))
        return std::nullopt;
    // Strictly before the entry: a place kept after (12, 12) serves the entry at (13, 13), but not
    // the one at (12, 12) itself, nor an earlier one met again.
    Statement read(connection,
        sql({ "SELECT place FROM ", kOutboxPlaces, " WHERE kind = ?1 AND (seq, id) < (?2, ?3)" }), kOutboxSource);
    if (!read.bind(1, kind).bind(2, at.seq).bind(3, at.id).step())
        return std::nullopt;
    return read.bytes(0);
}

bool LeaveOutboxTurnWhenDone(Database& db, const std::string& token, std::size_t left)
{
    detail::Connection& connection = detail::outbox_connection(db);
    if (!detail::outbox_kept(connection))
        return true;
    const detail::UnflushedCommits unflushed(connection);
    Transaction transaction(db);
    std::size_t waiting = 0;
    {
        // A key a hand wrote that is no whole number keeps its entry out of
        // every drain's sight, and out of the count.
        Statement counted(connection,
            sql({ "SELECT count(*) FROM ", kOutbox, " WHERE typeof(", detail::kOutboxKey, ") = 'integer'" }),
            kOutboxSource);
        waiting = counted.step() ? static_cast<std::size_t>(counted.number(0)) : 0;
    }
    // With 2 entries left and 3 counted, one came in while the drain ran, so the turn is kept for
    // another round. Counting and leaving in one transaction lets no entry slip in between the
    // two.
    if (waiting > left) {
        transaction.commit();
        return false;
    }
    // The token in the condition spares a turn that has meanwhile passed to another; the answer is
    // still true.
    if (detail::table_kept(connection, kOutboxTurn))
        Statement(connection, sql({ "DELETE FROM ", kOutboxTurn, " WHERE slot = 1 AND holder = ?1" }), kOutboxSource)
            .bind(1, std::string_view(token))
            .step();
    transaction.commit();
    return true;
}

void LeaveOutboxTurn(Database& db, const std::string& token)
{
    // A failure is swallowed here, and the row then stays until its time is past or its process is
    // found gone.
    vb::skip_on_error([&] {
        detail::Connection& connection = detail::outbox_connection(db);
        if (!detail::table_kept(connection, kOutboxTurn))
            return;
        const detail::UnflushedCommits unflushed(connection);
        Transaction transaction(db);
        Statement(connection, sql({ "DELETE FROM ", kOutboxTurn, " WHERE slot = 1 AND holder = ?1" }), kOutboxSource)
            .bind(1, std::string_view(token))
            .step();
        transaction.commit();
    });
}

}
