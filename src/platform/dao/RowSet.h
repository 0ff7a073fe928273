#pragma once

// The rows of a recordset, kept compactly; private to platform/dao.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/vb/Variant.h"

struct sqlite3_stmt;

namespace dao::detail {

// How a column's integers read back: as Long, or as the declared Boolean or
// Integer of a table field.
enum class ColumnKind : std::uint8_t { Plain, Boolean, Integer };

// Every value of every row in one array of small cells and one text arena,
// rather than a Variant (with its own string) per value: a scan of a large
// table then costs a few allocations instead of one per value.
class RowSet {
public:
    explicit RowSet(int columns = 0)
        : m_columns(columns)
    {
    }

    int columns() const { return m_columns; }
    long size() const { return m_columns == 0 ? 0 : static_cast<long>(m_cells.size() / static_cast<std::size_t>(m_columns)); }

    // Appends the statement's current row.
    void append_row(sqlite3_stmt* statement, const std::vector<ColumnKind>& kinds);
    void append_row(const std::vector<vb::Variant>& values);
    void replace_row(long row, const std::vector<vb::Variant>& values);
    void truncate(long rows);

    vb::Variant value(long row, int column) const;

private:
    enum class CellType : std::uint8_t { Null, Long, Integer, Boolean, Double, Date, Text };
    struct Cell {
        CellType type { CellType::Null };
        std::uint32_t size { 0 };
        std::uint64_t payload { 0 }; // number bits, or the text's offset in the arena
    };

    Cell cell_of(const vb::Variant& value);
    Cell text_cell(const char* text, std::size_t size);

    int m_columns;
    std::vector<Cell> m_cells;
    std::string m_text;
};

}
