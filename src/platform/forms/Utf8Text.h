#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Character positions in UTF-8 text, for selections and lengths that count
// characters. Private to the forms folder.
namespace forms::utf8 {

int length(std::string_view text);
// Byte offset of the character at `position` (clamped to the end).
std::size_t offset(std::string_view text, int position);
// The characters [start, start + count) of the text.
std::string mid(std::string_view text, int start, int count);
// A Windows-1252 character code (KeyAscii) as UTF-8.
std::string from_ansi(int code);
// The first character of the text as a Windows-1252 code (0 when it has none),
// and the number of bytes it took.
int to_ansi(std::string_view text, std::size_t& bytes);
// The first character of the text, as a code point in lower case (the
// letters of the Windows-1252 code page); 0 for an empty text. A typed
// character and a row's text are compared by these.
char32_t first_character_folded(std::string_view text);
// A Windows-1252 character code (KeyAscii) the same way.
char32_t ansi_character_folded(int code);

}
