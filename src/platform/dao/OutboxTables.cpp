#include "platform/dao/OutboxTables.h"

#include <sqlite3.h>

#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dao/Database.h"
#include "platform/dao/LayerStatement.h"
#include "platform/dao/SqlNames.h"

namespace dao::detail {

namespace {

constexpr const char* kOutboxOrder = "_keldor_outbox_order";
// What the order index holds: an entry's number, or an earlier build's row
// number where it wrote none.
// Past this number the entries are numbered anew from 1: no later entry
// could otherwise follow.
constexpr std::int64_t kLargestToFollow = std::int64_t { 1 } << 62;

using Statement = LayerStatement;

struct Column {
    const char* name;
    const char* declaration; // as ALTER TABLE adds it; none for a column the table cannot do without
};

// A table of the outbox: its columns, the first of them its row number
// where `numbered` says so.
struct TableShape {
    const char* name;
    const char* create;
    std::vector<Column> columns;
    bool numbered;
};

const TableShape kTables[] = {
    { kOutbox,
        "(id INTEGER PRIMARY KEY, kind TEXT NOT NULL, place BLOB NOT NULL, body BLOB NOT NULL, seq INTEGER, mark "
        "INTEGER, failure TEXT)",
        { { "id", nullptr }, { "kind", nullptr }, { "place", nullptr }, { "body", nullptr },
            { "seq", "seq INTEGER" }, { "mark", "mark INTEGER" }, { "failure", "failure TEXT" } },
        true },
    { kOutboxPlaces, "(kind TEXT PRIMARY KEY NOT NULL, place BLOB NOT NULL, seq INTEGER NOT NULL, id INTEGER NOT NULL)",
        { { "kind", nullptr }, { "place", nullptr }, { "seq", nullptr }, { "id", nullptr } }, false },
    { kOutboxFates, "(id INTEGER NOT NULL, mark INTEGER NOT NULL, reason TEXT NOT NULL, at REAL NOT NULL)",
        { { "id", nullptr }, { "mark", nullptr }, { "reason", nullptr }, { "at", nullptr } }, false },
    { kOutboxTurn, "(slot INTEGER PRIMARY KEY, holder TEXT NOT NULL, process TEXT NOT NULL, until REAL NOT NULL)",
        { { "slot", nullptr }, { "holder", nullptr }, { "process", nullptr }, { "until", nullptr } }, true },
};

// What stands under a name of tables, views and indexes (one name space,
// without regard to case): its type, its name as spelt and the table an
// index is on; "" for nothing.
struct Standing {
    std::string type;
    std::string name;
    std::string table;
};

Standing standing_under(Connection& connection, std::string_view name)
{
    Statement read(connection,
        "SELECT type, name, tbl_name FROM sqlite_master WHERE type IN ('table', 'view', 'index') AND name = ?1 "
        "COLLATE NOCASE",
        kOutboxSource);
    read.bind(1, name);
    if (!read.step())
        return {};
    return { read.bytes(0), read.bytes(1), read.bytes(2) };
}

// A table of another shape is kept under another name: what a hand put
// there goes nowhere.
void put_aside(Connection& connection, const std::string& name)
{
    std::string aside;
    for (int tried = 0;; ++tried) {
        aside = name + "_kept_" + std::to_string(tried);
        if (standing_under(connection, aside).type.empty())
            break;
    }
    connection.exec("ALTER TABLE " + quote_name(name) + " RENAME TO " + quote_name(aside));
}

void take_away(Connection& connection, const Standing& standing)
{
    if (standing.type == "view")
        connection.exec("DROP VIEW " + quote_name(standing.name));
    else if (standing.type == "index")
        connection.exec("DROP INDEX " + quote_name(standing.name));
    else if (standing.type == "table")
        put_aside(connection, standing.name);
}

struct ColumnInfo {
    std::string name;
    std::string type;
    int key {}; // its place in the primary key, 0 for none
};

std::vector<ColumnInfo> columns_of(Connection& connection, std::string_view table)
{
    std::vector<ColumnInfo> columns;
    Statement read(connection, "SELECT name, type, pk FROM pragma_table_info(?1)", kOutboxSource);
    read.bind(1, table);
    while (read.step())
        columns.push_back({ read.bytes(0), read.bytes(1), static_cast<int>(read.number(2)) });
    return columns;
}

// Whether the table can hold the shape's rows once the columns it may lack
// are added: every column it cannot do without, and, where the shape is
// numbered, its first column the row number itself.
bool holds_shape(const std::vector<ColumnInfo>& columns, const TableShape& shape)
{
    for (const Column& column : shape.columns) {
        if (column.declaration)
            continue;
        bool found = false;
        for (const ColumnInfo& info : columns)
            found = found || same_name(info.name, column.name);
        if (!found)
            return false;
    }
    if (!shape.numbered)
        return true;
    int keys = 0;
    bool numbered = false;
    for (const ColumnInfo& info : columns) {
        keys += info.key > 0 ? 1 : 0;
        numbered = numbered || (info.key == 1 && same_name(info.name, shape.columns.front().name) && same_name(info.type, "INTEGER"));
    }
    return keys == 1 && numbered;
}

void shape_table(Connection& connection, const TableShape& shape)
{
    const Standing standing = standing_under(connection, shape.name);
    if (standing.type == "table") {
        const std::vector<ColumnInfo> columns = columns_of(connection, standing.name);
        if (holds_shape(columns, shape)) {
            for (const Column& column : shape.columns) {
                bool found = false;
                for (const ColumnInfo& info : columns)
                    found = found || same_name(info.name, column.name);
                if (!found)
                    connection.exec("ALTER TABLE " + quote_name(standing.name) + " ADD COLUMN " + column.declaration);
            }
            return;
        }
    }
    take_away(connection, standing);
    connection.exec(std::string("CREATE TABLE ") + shape.name + " " + shape.create);
}

std::string order_index_sql()
{
    return std::string("CREATE INDEX ") + kOutboxOrder + " ON " + kOutbox + " (" + kOutboxKey + ")";
}

void shape_order(Connection& connection)
{
    const Standing standing = standing_under(connection, kOutboxOrder);
    if (standing.type == "index" && same_name(standing.table, kOutbox)
        && Statement(connection, "SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ?1 AND sql = ?2", kOutboxSource)
               .bind(1, std::string_view(standing.name))
               .bind(2, order_index_sql())
               .step())
        return;
    take_away(connection, standing);
    connection.exec(order_index_sql());
}

// Triggers a hand put on the tables could fail or undo their writes.
void take_away_triggers(Connection& connection)
{
    std::vector<std::string> triggers;
    {
        Statement read(connection,
            "SELECT name FROM sqlite_master WHERE type = 'trigger' AND (tbl_name = ?1 COLLATE NOCASE OR tbl_name = ?2 "
            "COLLATE NOCASE OR tbl_name = ?3 COLLATE NOCASE OR tbl_name = ?4 COLLATE NOCASE)",
            kOutboxSource);
        read.bind(1, std::string_view(kOutbox))
            .bind(2, std::string_view(kOutboxPlaces))
            .bind(3, std::string_view(kOutboxFates))
            .bind(4, std::string_view(kOutboxTurn));
        while (read.step())
            triggers.push_back(read.bytes(0));
    }
    for (const std::string& trigger : triggers)
        connection.exec("DROP TRIGGER " + quote_name(trigger));
}

void renumber_all(Connection& connection)
{
    connection.exec(std::string("WITH ordered AS (SELECT id AS row, row_number() OVER (ORDER BY ") + kOutboxKey
        + ", id) AS n FROM " + kOutbox + ") UPDATE " + kOutbox + " SET seq = ordered.n FROM ordered WHERE " + kOutbox
        + ".id = ordered.row");
}

}

Connection& outbox_connection(Database& db)
{
    if (!db.IsOpen())
        vb::raise(errc::kObjectClosed, "Object invalid or no longer set.", kOutboxSource);
    return *db.connection();
}

bool table_kept(Connection& connection, const char* name)
{
    return standing_under(connection, name).type == "table";
}

void shape_outbox(Connection& connection)
{
    take_away_triggers(connection);
    for (const TableShape& shape : kTables)
        shape_table(connection, shape);
    shape_order(connection);
}

std::int64_t largest_outbox_key(Connection& connection)
{
    const std::string largest = std::string("SELECT typeof(k), k FROM (SELECT max(") + kOutboxKey + ") AS k FROM " + kOutbox + ")";
    {
        // A text or a blob stands above every number.
        Statement top(connection, largest, kOutboxSource);
        if (!top.step() || top.is_null(1))
            return 0;
        if (top.bytes(0) == "integer" && top.number(1) < kLargestToFollow)
            return top.number(1);
    }
    renumber_all(connection);
    Statement top(connection, largest, kOutboxSource);
    return top.step() ? top.number(1) : 0;
}

std::int64_t new_outbox_mark()
{
    std::int64_t mark = 0;
    while (mark == 0) {
        sqlite3_randomness(sizeof mark, &mark);
        mark &= std::numeric_limits<std::int64_t>::max();
    }
    return mark;
}

UnflushedCommits::UnflushedCommits(Connection& connection)
    : m_connection(connection)
{
    Statement asked(connection, "PRAGMA synchronous", kOutboxSource);
    m_kept = asked.step() ? asked.number(0) : 2;
    connection.exec("PRAGMA synchronous = NORMAL");
}

UnflushedCommits::~UnflushedCommits()
{
    sqlite3_exec(m_connection.db, ("PRAGMA synchronous = " + std::to_string(m_kept)).c_str(), nullptr, nullptr, nullptr);
}

}
