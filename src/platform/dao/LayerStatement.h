#pragma once

// A statement the layer writes itself over its own hidden tables, run
// straight through SQLite; private to platform/dao.

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dao/Connection.h"

namespace dao::detail {

// One statement, finalized with the object; raises as the layer's other
// statements do, with `source` as the raising object.
class LayerStatement {
public:
    LayerStatement(Connection& connection, const std::string& sql, const char* source)
        : m_connection(connection)
        , m_statement(connection.prepare(sql, source))
        , m_source(source)
    {
    }
    ~LayerStatement() { sqlite3_finalize(m_statement); }
    LayerStatement(const LayerStatement&) = delete;
    LayerStatement& operator=(const LayerStatement&) = delete;

    LayerStatement& bind(int at, std::string_view text)
    {
        sqlite3_bind_text(m_statement, at, text.empty() ? "" : text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    LayerStatement& bind_blob(int at, std::string_view bytes)
    {
        // An empty view may hold no address, which would bind a Null.
        if (bytes.empty())
            sqlite3_bind_zeroblob(m_statement, at, 0);
        else
            sqlite3_bind_blob64(m_statement, at, bytes.data(), bytes.size(), SQLITE_TRANSIENT);
        return *this;
    }
    LayerStatement& bind(int at, std::int64_t number)
    {
        sqlite3_bind_int64(m_statement, at, number);
        return *this;
    }
    LayerStatement& bind(int at, double number)
    {
        sqlite3_bind_double(m_statement, at, number);
        return *this;
    }
    // Whether a row came; raises on a failure.
    bool step()
    {
        const int stepped = sqlite3_step(m_statement);
        if (stepped != SQLITE_ROW && stepped != SQLITE_DONE)
            m_connection.raise_last_error(stepped, m_source);
        return stepped == SQLITE_ROW;
    }
    // Runs the statement again with other values bound.
    void reset()
    {
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
    }
    bool is_null(int column) const { return sqlite3_column_type(m_statement, column) == SQLITE_NULL; }
    std::int64_t number(int column) const { return sqlite3_column_int64(m_statement, column); }
    double real(int column) const { return sqlite3_column_double(m_statement, column); }
    // A text or blob column as bytes; a Null (a row written by hand) as none.
    std::string bytes(int column) const
    {
        const void* data = sqlite3_column_blob(m_statement, column);
        const int size = sqlite3_column_bytes(m_statement, column);
        return data ? std::string(static_cast<const char*>(data), static_cast<std::size_t>(size)) : std::string();
    }
    // How many rows the last step changed.
    int changes() const { return sqlite3_changes(m_connection.db); }

private:
    Connection& m_connection;
    sqlite3_stmt* m_statement;
    const char* m_source;
};

}
