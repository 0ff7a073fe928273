/*
 * Carries values between SQLite and Variants: to_variant reads an SQLite value, set_result and
 * set_text_result hand back the result of an SQL function, and bind_variant fills a statement
 * parameter. SQLite has no storage type for Booleans or dates, so set_result marks them with a
 * subtype, which to_variant checks before it falls back to a plain number. Binding sets no such
 * mark: a Boolean goes in as -1 or 0 and a date as text.
 */
#include "platform/dao/SqliteValues.h"

#include <cstdint>
#include <cstring>
#include <limits>

#include "platform/vb/Conversions.h"

namespace dao::detail {

namespace {

// Whole numbers within 32 bits stay integers and larger ones become a Double: 2147483647 is kept
// as an int, 2147483648 turns into 2147483648.0. Beyond 2^53 a Double can no longer hold every
// whole number exactly.
vb::Variant integer_variant(sqlite3_int64 n)
{
    if (n >= std::numeric_limits<std::int32_t>::min() && n <= std::numeric_limits<std::int32_t>::max())
        return vb::Variant(static_cast<int>(n));
    return vb::Variant(static_cast<double>(n));
}

}

vb::Variant to_variant(sqlite3_value* value)
{
    switch (sqlite3_value_type(value)) {
    case SQLITE_NULL:
        return vb::Variant::null();
    case SQLITE_INTEGER:
        // Without this test the -1 that set_result stores for True would read back as a number.
        if (sqlite3_value_subtype(value) == kBooleanSubtype)
            return vb::Variant(sqlite3_value_int64(value) != 0);
        if (sqlite3_value_subtype(value) == kDateSubtype)
            return vb::Variant::date(static_cast<double>(sqlite3_value_int64(value)));
        return integer_variant(sqlite3_value_int64(value));
    case SQLITE_FLOAT:
        if (sqlite3_value_subtype(value) == kDateSubtype)
            return vb::Variant::date(sqlite3_value_double(value));
        return vb::Variant(sqlite3_value_double(value));
    default: {
        // Fetched before the byte count, because fetching may convert the value and the count must
        // describe the converted text. Blobs take this path too.
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
        return vb::Variant(std::string(text ? text : "", static_cast<std::size_t>(sqlite3_value_bytes(value))));
    }
    }
}

void set_result(sqlite3_context* context, const vb::Variant& value)
{
    switch (value.type()) {
    case vb::VarType::Empty:
    case vb::VarType::Null:
    case vb::VarType::Object:
        sqlite3_result_null(context);
        return;
    case vb::VarType::Boolean:
        // True is -1 in Visual Basic, so SQL that does arithmetic on the result sees the same
        // number.
        sqlite3_result_int(context, value.number() != 0 ? -1 : 0);
        sqlite3_result_subtype(context, kBooleanSubtype);
        return;
    case vb::VarType::Byte:
    case vb::VarType::Integer:
    case vb::VarType::Long:
        sqlite3_result_int64(context, static_cast<sqlite3_int64>(value.number()));
        return;
    case vb::VarType::Single:
    case vb::VarType::Double:
        sqlite3_result_double(context, value.number());
        return;
    case vb::VarType::Date:
        sqlite3_result_double(context, value.number());
        sqlite3_result_subtype(context, kDateSubtype);
        return;
    case vb::VarType::String:
        set_text_result(context, value.text());
        return;
    }
    sqlite3_result_null(context);
}

void set_text_result(sqlite3_context* context, std::string_view text)
{
    // A length of -1 marks the text as terminated; one with a NUL inside
    // needs its length.
    const bool nul_inside = std::memchr(text.data(), 0, text.size()) != nullptr;
    // The 64-bit call also takes text whose length does not fit an int.
    if (nul_inside || text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        sqlite3_result_text64(context, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    else
        sqlite3_result_text(context, text.data(), -1, SQLITE_TRANSIENT);
}

int bind_variant(sqlite3_stmt* statement, int index, const vb::Variant& value)
{
    switch (value.type()) {
    case vb::VarType::Empty:
    case vb::VarType::Null:
    case vb::VarType::Object:
        return sqlite3_bind_null(statement, index);
    case vb::VarType::Boolean:
        return sqlite3_bind_int(statement, index, value.number() != 0 ? -1 : 0);
    case vb::VarType::Byte:
    case vb::VarType::Integer:
    case vb::VarType::Long:
        return sqlite3_bind_int64(statement, index, static_cast<sqlite3_int64>(value.number()));
    case vb::VarType::Single:
    case vb::VarType::Double:
        return sqlite3_bind_double(statement, index, value.number());
    case vb::VarType::Date: {
        // Every column of the files is text: a date goes in as the text Jet
        // would store for it, the regional short date.
        const std::string text = vb::CStr(value);
        // The text is a local that ends with this function, so SQLite must copy it; the String
        // case below binds the caller's own text instead.
        return sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    case vb::VarType::String:
        return sqlite3_bind_text(
            statement, index, value.text().data(), static_cast<int>(value.text().size()), SQLITE_STATIC);
    }
    return sqlite3_bind_null(statement, index);
}

}
