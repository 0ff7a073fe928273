#pragma once

// Helpers of the platform layers (vb, forms, xlsx): walking UTF-8 text by code point and the
// letter case of the characters the Windows-1252 code page holds.

#include <cstddef>
#include <string>
#include <string_view>

namespace vb::utf8 {

// Decodes the code point at `pos` and moves `pos` past it. A malformed byte
// is taken as the code point of the same value, so no input is lost.
char32_t next(std::string_view text, std::size_t& pos);
void append(std::string& out, char32_t code_point);

// Byte offset of the code point with 0-based index `index` (text.size() past the end).
std::size_t offset_of(std::string_view text, long index);
long length(std::string_view text);

// Upper and lower case of the letters of the Windows-1252 code page (ASCII,
// Latin-1 and the few extra letters it holds); other characters are kept.
char32_t to_upper(char32_t c);
char32_t to_lower(char32_t c);

}
