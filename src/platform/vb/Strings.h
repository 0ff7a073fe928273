#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vb {

// String functions on UTF-8 text. Positions and lengths count characters
// (code points), 1-based where the name is a VB one.

std::string Trim(std::string_view text);  // blanks (U+0020) only
std::string_view TrimmedView(std::string_view text); // Trim's text, within `text`
std::string LTrim(std::string_view text);
std::string RTrim(std::string_view text);
std::string UCase(std::string_view text);
std::string LCase(std::string_view text);
std::string Left(std::string_view text, long length);
std::string Right(std::string_view text, long length);
std::string Mid(std::string_view text, long start);              // start is 1-based
std::string Mid(std::string_view text, long start, long length);
long Len(std::string_view text);

// The texts UCase makes `upper` (an upper-cased text) from, letter case of
// A to Z aside (what the engine's comparison folds): each letter of the
// code page outside ASCII in either of its cases; `upper` comes first. Where
// more than `most` of its letters outside ASCII have two cases, only the
// first `most` vary, and each text ends right after the last of them: the
// beginnings such texts have (`whole` false).
struct UpperSpellings {
    std::vector<std::string> texts;
    bool whole = true;
};
UpperSpellings SpellingsOfUpper(std::string_view upper, int most);
// 1-based position of `find` in `text` at or after `start`; 0 when missing.
// With `ignore_case` the comparison is as vbTextCompare.
long InStr(std::string_view text, std::string_view find, long start = 1, bool ignore_case = false);
std::string Replace(std::string_view text, std::string_view find, std::string_view with);
std::string Space(long count);
std::string String(long count, std::string_view character);

// Windows-1252 code page: Chr(153) is "™", Asc("·") is 183.
std::string Chr(int code);
int Asc(std::string_view text);

// Case-insensitive equality and ordering as text comparison does it.
bool equals_ignore_case(std::string_view a, std::string_view b);
int compare_ignore_case(std::string_view a, std::string_view b);

// Windows-1252 bytes <-> UTF-8. The five bytes the code page leaves undefined
// map to the control characters of the same value, so a file read and written
// again keeps every byte. A character with no byte goes out as the nearest
// one the code page has: the narrow no-break space as the no-break space,
// the minus sign as "-", any other as '?'.
std::string cp1252_to_utf8(std::string_view bytes);
std::string utf8_to_cp1252(std::string_view text);
// The same bytes added to the end of `out`, for writers that gather a file.
void append_as_cp1252(std::string& out, std::string_view text);

// Whether every character of a text has a byte in Windows-1252.
bool fits_cp1252(std::string_view text);

// The byte offset of the first character with no Windows-1252 byte; npos
// when every character has one. For writers that must refuse, not replace.
std::size_t find_outside_cp1252(std::string_view text);

}
