#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/dao/Field.h"

namespace dao {

namespace detail {
struct TableDefState;
struct Connection;
}

// A table definition: made by Database::CreateTableDef and filled with fields
// before it is appended to the database, or taken from TableDefs, in which
// case changes to its fields change the table at once.
class TableDef {
public:
    TableDef() = default;
    explicit TableDef(std::shared_ptr<detail::TableDefState> state);

    bool IsNothing() const { return !m_state; }

    std::string Name() const;
    dao::Fields Fields() const;
    Field Fields(std::string_view name) const;
    Field Fields(long index) const;

    // A new field, not yet part of any table: append it with Fields().Append.
    // Text fields take a size of 1 to 255 characters (255 when 0 is given);
    // AllowZeroLength starts False, as DAO starts it.
    Field CreateField(std::string_view name, int type, long size = 0) const;

    const std::shared_ptr<detail::TableDefState>& state() const { return m_state; }

private:
    std::shared_ptr<detail::TableDefState> m_state;
};

// The tables of a database (the layer's own bookkeeping tables are hidden).
class TableDefs {
public:
    explicit TableDefs(std::shared_ptr<detail::Connection> connection);

    long Count() const;
    bool Exists(std::string_view name) const;
    TableDef operator()(std::string_view name) const; // error 3265 when missing
    TableDef operator()(long index) const;            // 0-based, in name order

    // Creates the table with the definition's fields (error 3010 when a table
    // or saved query of that name exists).
    void Append(const TableDef& table);
    void Delete(std::string_view name); // drops the table

private:
    std::shared_ptr<detail::Connection> m_connection;
};

// The saved queries of a database; each is a view of the same name.
class QueryDefs {
public:
    explicit QueryDefs(std::shared_ptr<detail::Connection> connection);

    long Count() const;
    bool Exists(std::string_view name) const;
    void Delete(std::string_view name);

private:
    std::shared_ptr<detail::Connection> m_connection;
};

}
