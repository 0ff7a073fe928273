#pragma once

// The outbox's hidden tables, private to platform/dao.

#include <cstdint>

#include "platform/dao/Connection.h"

namespace dao {
class Database;
}

namespace dao::detail {

inline constexpr const char* kOutbox = "_keldor_outbox";
// Where each kind's later entries may find their work standing.
inline constexpr const char* kOutboxPlaces = "_keldor_outbox_places";
// The fates of entries that went undone.
inline constexpr const char* kOutboxFates = "_keldor_outbox_fates";
// Who drains now.
inline constexpr const char* kOutboxTurn = "_keldor_outbox_turn";
inline constexpr const char* kOutboxSource = "DAO.Database";
// An entry's place in the order: the number it was written with, or, for a
// row an earlier build wrote, its row number. Rows are numbered in the order
// they are written, by this build and the earlier one alike, as long as no
// row stands at the largest number (a hand's); the entries this build
// writes take their number one past the largest key, which is their row
// number as long as that holds, so one key orders both without any row
// written again.
inline constexpr const char* kOutboxKey = "coalesce(seq, id)";

Connection& outbox_connection(Database& db);

// Whether the file holds a table of the name (a view of it is none).
bool table_kept(Connection& connection, const char* name);
inline bool outbox_kept(Connection& connection) { return table_kept(connection, kOutbox); }

// ShapeOutbox inside a transaction the caller holds.
void shape_outbox(Connection& connection);

// The largest key (kOutboxKey), after every entry was given a plain number
// again where a hand wrote a key that is no whole number, or one so large
// that no later entry could follow it; 0 for no entry.
std::int64_t largest_outbox_key(Connection& connection);

// A random mark, never 0 (the mark of an earlier build's rows).
std::int64_t new_outbox_mark();

// The drains' commits are not waited for on the disk: what a fall of the
// machine loses is met again and found done. The connection's own setting
// is kept for its other work.
class UnflushedCommits {
public:
    explicit UnflushedCommits(Connection& connection);
    ~UnflushedCommits();
    UnflushedCommits(const UnflushedCommits&) = delete;
    UnflushedCommits& operator=(const UnflushedCommits&) = delete;

private:
    Connection& m_connection;
    std::int64_t m_kept { 2 };
};

}
