/*
 * Stores each row as one packed block in an arena and turns single values back into Variants on
 * demand. A block holds one type byte per column, padded to a multiple of 4, then the end offset
 * of each value, then the values themselves. A row comes from a statement or from a vector of
 * Variants; both ways fill the same working vectors and leave the packing to record, so those
 * vectors hold only the row being built. The set itself keeps just a pointer per row.
 */
#include "platform/dao/RowSet.h"

#include <sqlite3.h>

#include <cstring>
#include <limits>

#include "platform/dao/SqliteValues.h"

namespace dao::detail {

namespace {

// Keeps the exact bit pattern, so that doubles and integers can share one 8-byte slot; a cast
// would convert instead and turn 2.5 into 2. double_of is the way back.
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

std::size_t RowSet::header_size() const
{
    const std::size_t columns = static_cast<std::size_t>(m_columns);
    // For 5 columns the type bytes take 5, rounded up to 8, and the offsets 20, so the values
    // begin at byte 28.
    return (columns + 3) / 4 * 4 + columns * sizeof(std::uint32_t);
}

// Packs one row. A Long, a Null and the text "AB" have sizes 8, 0 and 2: the types take 4 bytes
// with padding, the ends are 8, 8 and 10, and the block is 16 + 10 = 26 bytes.
const char* RowSet::record(
    const std::vector<ValueType>& types, const std::vector<const void*>& data, const std::vector<std::uint32_t>& sizes)
{
    const std::size_t columns = static_cast<std::size_t>(m_columns);
    std::size_t total = header_size();
    for (std::uint32_t size : sizes)
        total += size;
    char* place = m_arena.allocate(total);
    // Copies one byte per column, so ValueType must stay one byte wide.
    std::memcpy(place, types.data(), columns);
    char* ends = place + (columns + 3) / 4 * 4;
    char* bytes = place + header_size();
    std::uint32_t end = 0;
    for (std::size_t i = 0; i < columns; ++i) {
        // A Null has no data pointer, and memcpy must not be given one even for zero bytes. Its
        // end still gets written, equal to the one before it.
        if (sizes[i])
            std::memcpy(bytes + end, data[i], sizes[i]);
        end += sizes[i];
        std::memcpy(ends + i * sizeof end, &end, sizeof end);
    }
    return place;
}

void RowSet::append_row(sqlite3_stmt* statement, const std::vector<ColumnKind>& kinds)
{
    const std::size_t columns = static_cast<std::size_t>(m_columns);
    // Each column starts as a Null of size 0, so a branch that leaves early needs to set nothing
    // more.
    m_types.assign(columns, ValueType::Null);
    m_data.assign(columns, nullptr);
    m_sizes.assign(columns, 0);
    m_numbers.assign(columns, 0);
    for (std::size_t i = 0; i < columns; ++i) {
        // One look-up of the column, then its value read directly: the
        // connection is never shared between threads, and the column
        // functions would each look it up again.
        sqlite3_value* value = sqlite3_column_value(statement, static_cast<int>(i));
        switch (sqlite3_value_type(value)) {
        case SQLITE_NULL:
            continue;
        case SQLITE_INTEGER: {
            const sqlite3_int64 n = sqlite3_value_int64(value);
            const unsigned int subtype = sqlite3_value_subtype(value);
            // A column declared BOOLEAN or a value carrying the boolean subtype becomes a Boolean,
            // and any number but 0 is stored as 1.
            if (kinds[i] == ColumnKind::Boolean || subtype == kBooleanSubtype) {
                m_types[i] = ValueType::Boolean;
                m_numbers[i] = n != 0 ? 1 : 0;
            } else if (subtype == kDateSubtype) {
                m_types[i] = ValueType::Date;
                // Dates are kept as doubles, even when they arrive as whole numbers, because
                // value() reads the slot as a double's bits.
                m_numbers[i] = bits_of(static_cast<double>(n));
            } else if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max()) {
                // A Long has 32 bits, so 3000000000, above the limit of 2147483647, is kept as a
                // Double.
                m_types[i] = ValueType::Double;
                m_numbers[i] = bits_of(static_cast<double>(n));
            } else {
                m_types[i] = kinds[i] == ColumnKind::Integer ? ValueType::Integer : ValueType::Long;
                // A negative number survives the unsigned slot, since value() casts it back to a
                // signed 64-bit number first.
                m_numbers[i] = static_cast<std::uint64_t>(n);
            }
            break;
        }
        case SQLITE_FLOAT: {
            const unsigned int subtype = sqlite3_value_subtype(value);
            m_types[i] = subtype == kDateSubtype ? ValueType::Date : ValueType::Double;
            m_numbers[i] = bits_of(sqlite3_value_double(value));
            break;
        }
        default:
            m_types[i] = ValueType::Text;
            // The text is asked for before its size, because that call may convert the value and
            // the size must be that of the converted form. A blob takes this path too.
            m_data[i] = sqlite3_value_text(value);
            m_sizes[i] = static_cast<std::uint32_t>(sqlite3_value_bytes(value));
            continue;
        }
        // Shared by the number types only; Null and text have left the switch with continue.
        m_data[i] = &m_numbers[i];
        m_sizes[i] = sizeof(std::uint64_t);
    }
    // The block copies the text, which SQLite keeps only until the next step.
    m_rows.push_back(record(m_types, m_data, m_sizes));
}

// Packs a row of Variants, which must hold at least one value per column of the set. Byte is
// widened to Integer, Single to Double, and a type not named here is stored as Null.
const char* RowSet::record_of(const std::vector<vb::Variant>& values)
{
    const std::size_t columns = static_cast<std::size_t>(m_columns);
    m_types.assign(columns, ValueType::Null);
    m_data.assign(columns, nullptr);
    m_sizes.assign(columns, 0);
    m_numbers.assign(columns, 0);
    for (std::size_t i = 0; i < columns; ++i) {
        const vb::Variant& value = values[i];
        switch (value.type()) {
        case vb::VarType::Boolean:
            m_types[i] = ValueType::Boolean;
            m_numbers[i] = value.number() != 0 ? 1 : 0;
            break;
        case vb::VarType::Byte:
        case vb::VarType::Integer:
            m_types[i] = ValueType::Integer;
            m_numbers[i] = static_cast<std::uint64_t>(static_cast<std::int64_t>(value.number()));
            break;
        case vb::VarType::Long:
            m_types[i] = ValueType::Long;
            m_numbers[i] = static_cast<std::uint64_t>(static_cast<std::int64_t>(value.number()));
            break;
        case vb::VarType::Single:
        case vb::VarType::Double:
            m_types[i] = ValueType::Double;
            m_numbers[i] = bits_of(value.number());
            break;
        case vb::VarType::Date:
            m_types[i] = ValueType::Date;
            m_numbers[i] = bits_of(value.number());
            break;
        case vb::VarType::String:
            m_types[i] = ValueType::Text;
            m_data[i] = value.text().data();
            m_sizes[i] = static_cast<std::uint32_t>(value.text().size());
            continue;
        default:
            continue;
        }
        m_data[i] = &m_numbers[i];
        m_sizes[i] = sizeof(std::uint64_t);
    }
    return record(m_types, m_data, m_sizes);
}

void RowSet::append_row(const std::vector<vb::Variant>& values)
{
    m_rows.push_back(record_of(values));
}

void RowSet::replace_row(long row, const std::vector<vb::Variant>& values)
{
    // The old record stays in the arena unused; rows are rarely edited.
    m_rows[static_cast<std::size_t>(row)] = record_of(values);
}

void RowSet::truncate(long rows)
{
    // Only drops pointers; a count above the present size changes nothing, and the blocks stay in
    // the arena.
    if (rows < size())
        m_rows.resize(static_cast<std::size_t>(rows));
}

vb::Variant RowSet::value(long row, int column) const
{
    const char* place = m_rows[static_cast<std::size_t>(row)];
    const std::size_t c = static_cast<std::size_t>(column);
    const auto type = static_cast<ValueType>(place[c]);
    const char* ends = place + (static_cast<std::size_t>(m_columns) + 3) / 4 * 4;
    std::uint32_t start = 0;
    std::uint32_t end = 0;
    // Only ends are stored, so a value starts where the one before it ends, and the first at 0.
    // With ends 8, 8 and 10, column 2 runs from 8 to 10 and is 2 bytes long.
    if (c > 0)
        std::memcpy(&start, ends + (c - 1) * sizeof start, sizeof start);
    std::memcpy(&end, ends + c * sizeof end, sizeof end);
    const char* bytes = place + header_size() + start;
    std::uint64_t number = 0;
    // Copied rather than read through a pointer, as a value may start at an address that isn't a
    // multiple of 8.
    if (type != ValueType::Text && type != ValueType::Null)
        std::memcpy(&number, bytes, sizeof number);
    switch (type) {
    case ValueType::Null:
        return vb::Variant::null();
    case ValueType::Long:
        return vb::Variant(static_cast<int>(static_cast<std::int64_t>(number)));
    case ValueType::Integer:
        return vb::Variant::integer(static_cast<std::int16_t>(static_cast<std::int64_t>(number)));
    case ValueType::Boolean:
        return vb::Variant(number != 0);
    case ValueType::Double:
        return vb::Variant(double_of(number));
    case ValueType::Date:
        return vb::Variant::date(double_of(number));
    case ValueType::Text:
        // Built from the length, so a zero character within the text doesn't cut it short.
        return vb::Variant(std::string(bytes, end - start));
    }
    return vb::Variant::null();
}

// Reads a value straight from a statement for rows that are never stored, and applies the declared
// kind as append_row does, so that a reader and a recordset see the same type.
vb::Variant column_value(sqlite3_stmt* statement, int column, ColumnKind kind)
{
    sqlite3_value* value = sqlite3_column_value(statement, column);
    if (sqlite3_value_type(value) == SQLITE_INTEGER) {
        // What the table's field is decides over the plain number.
        const sqlite3_int64 n = sqlite3_value_int64(value);
        if (kind == ColumnKind::Boolean)
            return vb::Variant(n != 0);
        // A subtype or a number beyond 32 bits outweighs the declared SMALLINT: 7 becomes an
        // Integer, while 3000000000 is left to to_variant.
        if (kind == ColumnKind::Integer && sqlite3_value_subtype(value) == 0
            && n >= std::numeric_limits<std::int32_t>::min() && n <= std::numeric_limits<std::int32_t>::max())
            return vb::Variant::integer(static_cast<std::int16_t>(n));
    }
    return to_variant(value);
}

}
