#pragma once

// The rows of a recordset, kept compactly; private to platform/dao.

#include <cstdint>
#include <vector>

#include "platform/dao/Arena.h"
#include "platform/vb/Variant.h"

struct sqlite3_stmt;

namespace dao::detail {

// How a column's integers read back: as Long, or as the declared Boolean or
// Integer of a table field.
enum class ColumnKind : std::uint8_t { Plain, Boolean, Integer };

// The value a row set gives back for a column of the statement's current
// row: Long, Integer or Boolean as the column reads, a date or Boolean that a
// function made, a whole number beyond Long as a Double.
vb::Variant column_value(sqlite3_stmt* statement, int column, ColumnKind kind);

// Each row is one record in an arena: the type of each value, where each
// value ends, then the values' bytes. A Variant is made only when a value
// is read, so a large result costs little more memory than its text.
class RowSet {
public:
    explicit RowSet(int columns = 0)
        : m_columns(columns)
    {
    }

    int columns() const { return m_columns; }
    long size() const { return static_cast<long>(m_rows.size()); }

    // Appends the statement's current row.
    void append_row(sqlite3_stmt* statement, const std::vector<ColumnKind>& kinds);
    void append_row(const std::vector<vb::Variant>& values);
    void replace_row(long row, const std::vector<vb::Variant>& values);
    void truncate(long rows);

    vb::Variant value(long row, int column) const;

private:
    enum class ValueType : std::uint8_t { Null, Long, Integer, Boolean, Double, Date, Text };

    // The header of a record: types, then end offsets aligned to 4.
    std::size_t header_size() const;
    const char* record(const std::vector<ValueType>& types, const std::vector<const void*>& data,
        const std::vector<std::uint32_t>& sizes);
    const char* record_of(const std::vector<vb::Variant>& values);

    int m_columns;
    std::vector<const char*> m_rows;
    Arena m_arena;
    // Scratch space for building a record, kept to avoid an allocation per row.
    std::vector<ValueType> m_types;
    std::vector<const void*> m_data;
    std::vector<std::uint32_t> m_sizes;
    std::vector<std::uint64_t> m_numbers;
};

}
