#pragma once

#include <span>
#include <string_view>

namespace schema {

// The equipment files hold text only: sized text or memo.
enum class ColumnType { Text, Memo };

// One column as its table definition makes it. Size counts characters and is
// 0 for memo. DefaultValue holds the expression as written ("" is the empty
// text written as two double quotes); empty when the column has none.
struct ColumnShape {
    std::string_view name;
    ColumnType type;
    int size;
    bool allowZeroLength;
    std::string_view defaultValue {};
};

struct TableShape {
    std::string_view name;
    std::span<const ColumnShape> columns;
};

constexpr ColumnShape text(std::string_view name, int size, bool allowZeroLength)
{
    return { name, ColumnType::Text, size, allowZeroLength };
}

constexpr ColumnShape memo(std::string_view name, bool allowZeroLength)
{
    return { name, ColumnType::Memo, 0, allowZeroLength };
}

}
