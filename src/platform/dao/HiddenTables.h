#pragma once

// The tables the layer keeps in a file for itself: the change journal
// (ChangeJournal.h) and the outbox (Outbox.h). Anyone who can write the
// file can put something else under their names (a view, an index, a
// trigger) or on the tables (an index or a trigger of their own). Every
// change to the items writes to both, so whatever stands there would fail
// every change, or swallow what it writes: it goes, and the table is made
// as the layer keeps it.

#include <functional>
#include <initializer_list>
#include <string_view>

namespace dao {

class Database;

// Makes the outbox a table as the outbox keeps it, whatever stood under its
// name or on it: for the start, before anything reads or writes it. Raises
// as a failed statement would (a file opened read-only goes without).
void KeepOutbox(Database& db);

namespace detail {

struct Connection;
struct EngineFailure;

inline constexpr std::string_view kOutboxTable = "_keldor_outbox";

// Whether anything stands in the way of `table`: under its name (in any
// letter case) and not a table, or an index or a trigger on it not named in
// `own`.
bool in_the_way_of_table(Connection& connection, std::string_view table, std::initializer_list<std::string_view> own);

// Drops whatever stands in the way of `table`, inside the caller's
// transaction: true when anything went.
bool clear_way_for_table(Connection& connection, std::string_view table, std::initializer_list<std::string_view> own);

// Whether `failure` may come from something in the way of `table`: its
// message names the table, or a trigger refused the change (the layer's
// own triggers refuse nothing).
bool may_come_from_the_way_of(const EngineFailure& failure, std::string_view table);

// Mends the outbox where `failure` came from something in its way: true
// when anything went, and the outbox is a table again. Raises when mending
// failed.
bool mend_outbox(Connection& connection, const EngineFailure& failure);

// A group of the layer's own changes to its hidden tables. Where a
// statement that failed runs inside a transaction, the group joins it and
// goes with it; otherwise it is a transaction of its own. Rolled back
// unless committed.
class MendTransaction {
public:
    explicit MendTransaction(Connection& connection);
    ~MendTransaction();
    MendTransaction(const MendTransaction&) = delete;
    MendTransaction& operator=(const MendTransaction&) = delete;
    void commit();

private:
    Connection& m_connection;
    bool m_own;
    bool m_open { true };
};

}

}
