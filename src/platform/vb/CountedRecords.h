#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vb {

// Texts kept one after another in one file or field, each as its length in
// digits, ":", its bytes and a line end, so that a text may hold any byte
// and a record cut short is told from a whole one.

// Appends `text` as one record; answers where in `records` its bytes begin.
std::size_t add_counted_record(std::string& records, std::string_view text);

// The record `rest` begins with, which it then no longer holds; none when
// `rest` begins with no whole record (and `rest` is left as it was).
std::optional<std::string_view> next_counted_record(std::string_view& rest);

}
