#include "platform/dao/RowSet.h"

#include <sqlite3.h>

#include <cstring>
#include <limits>

#include "platform/dao/SqliteValues.h"

namespace dao::detail {

namespace {

std::uint64_t bits_of(double value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

double double_of(std::uint64_t bits)
{
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

}

RowSet::Cell RowSet::text_cell(const char* text, std::size_t size)
{
    Cell cell { CellType::Text, static_cast<std::uint32_t>(size), m_text.size() };
    m_text.append(text, size);
    return cell;
}

void RowSet::append_row(sqlite3_stmt* statement, const std::vector<ColumnKind>& kinds)
{
    for (int i = 0; i < m_columns; ++i) {
        switch (sqlite3_column_type(statement, i)) {
        case SQLITE_NULL:
            m_cells.push_back({});
            break;
        case SQLITE_INTEGER: {
            const sqlite3_int64 n = sqlite3_column_int64(statement, i);
            const unsigned int subtype = sqlite3_value_subtype(sqlite3_column_value(statement, i));
            const ColumnKind kind = kinds[static_cast<std::size_t>(i)];
            if (kind == ColumnKind::Boolean || subtype == kBooleanSubtype)
                m_cells.push_back({ CellType::Boolean, 0, n != 0 ? 1u : 0u });
            else if (subtype == kDateSubtype)
                m_cells.push_back({ CellType::Date, 0, bits_of(static_cast<double>(n)) });
            else if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max())
                m_cells.push_back({ CellType::Double, 0, bits_of(static_cast<double>(n)) });
            else
                m_cells.push_back({ kind == ColumnKind::Integer ? CellType::Integer : CellType::Long, 0,
                    static_cast<std::uint64_t>(n) });
            break;
        }
        case SQLITE_FLOAT: {
            const unsigned int subtype = sqlite3_value_subtype(sqlite3_column_value(statement, i));
            m_cells.push_back({ subtype == kDateSubtype ? CellType::Date : CellType::Double, 0,
                bits_of(sqlite3_column_double(statement, i)) });
            break;
        }
        default: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
            m_cells.push_back(text_cell(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(statement, i))));
            break;
        }
        }
    }
}

RowSet::Cell RowSet::cell_of(const vb::Variant& value)
{
    switch (value.type()) {
    case vb::VarType::Boolean:
        return { CellType::Boolean, 0, value.number() != 0 ? 1u : 0u };
    case vb::VarType::Byte:
    case vb::VarType::Integer:
        return { CellType::Integer, 0, static_cast<std::uint64_t>(static_cast<std::int64_t>(value.number())) };
    case vb::VarType::Long:
        return { CellType::Long, 0, static_cast<std::uint64_t>(static_cast<std::int64_t>(value.number())) };
    case vb::VarType::Single:
    case vb::VarType::Double:
        return { CellType::Double, 0, bits_of(value.number()) };
    case vb::VarType::Date:
        return { CellType::Date, 0, bits_of(value.number()) };
    case vb::VarType::String:
        return text_cell(value.text().data(), value.text().size());
    default:
        return {};
    }
}

void RowSet::append_row(const std::vector<vb::Variant>& values)
{
    for (int i = 0; i < m_columns; ++i)
        m_cells.push_back(cell_of(values[static_cast<std::size_t>(i)]));
}

void RowSet::replace_row(long row, const std::vector<vb::Variant>& values)
{
    const std::size_t first = static_cast<std::size_t>(row) * static_cast<std::size_t>(m_columns);
    for (int i = 0; i < m_columns; ++i)
        m_cells[first + static_cast<std::size_t>(i)] = cell_of(values[static_cast<std::size_t>(i)]);
}

void RowSet::truncate(long rows)
{
    if (rows < size())
        m_cells.resize(static_cast<std::size_t>(rows) * static_cast<std::size_t>(m_columns));
}

vb::Variant RowSet::value(long row, int column) const
{
    const Cell& cell = m_cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(m_columns) + static_cast<std::size_t>(column)];
    switch (cell.type) {
    case CellType::Null:
        return vb::Variant::null();
    case CellType::Long:
        return vb::Variant(static_cast<int>(static_cast<std::int64_t>(cell.payload)));
    case CellType::Integer:
        return vb::Variant::integer(static_cast<std::int16_t>(static_cast<std::int64_t>(cell.payload)));
    case CellType::Boolean:
        return vb::Variant(cell.payload != 0);
    case CellType::Double:
        return vb::Variant(double_of(cell.payload));
    case CellType::Date:
        return vb::Variant::date(double_of(cell.payload));
    case CellType::Text:
        return vb::Variant(m_text.substr(static_cast<std::size_t>(cell.payload), cell.size));
    }
    return vb::Variant::null();
}

}
