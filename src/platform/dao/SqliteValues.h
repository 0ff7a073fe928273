#pragma once

// Variants in and out of SQLite; private to platform/dao.

#include <sqlite3.h>

#include <string_view>

#include "platform/vb/Variant.h"

namespace dao::detail {

// Subtypes our SQL functions put on their results, so that a date or a
// Boolean stays one when another function or the recordset reads it.
inline constexpr unsigned int kDateSubtype = 'D';
inline constexpr unsigned int kBooleanSubtype = 'B';

vb::Variant to_variant(sqlite3_value* value);
void set_result(sqlite3_context* context, const vb::Variant& value);
// A text result, copied. `text` must be followed by a NUL byte, as the
// text of a std::string is: SQLite then keeps the terminator, so a function
// reading the result as text need not copy it again to add one.
void set_text_result(sqlite3_context* context, std::string_view text);
// Text values are bound without a copy: `value` must outlive the step.
int bind_variant(sqlite3_stmt* statement, int index, const vb::Variant& value);

}
