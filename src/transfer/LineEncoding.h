#pragma once

// Signs that the bytes of an import line are not the Windows-1252 text the
// import reads them as. The line is given as read: each byte of the file
// turned into the character Windows-1252 gives it.

#include <string_view>

namespace transfer {

// Whether the line's bytes, taken as UTF-8, are well-formed UTF-8 text with
// characters beyond ASCII ("Ω" stored as the two bytes Windows-1252 reads as
// "Î©"): text written in UTF-8 into a Windows-1252 file.
bool HoldsUtf8Text(std::string_view line);

// The first byte of the line that Windows-1252 leaves undefined (81, 8D,
// 8F, 90 or 9D), read as the control character of that value; -1 when
// there is none.
int UndefinedByteOf(std::string_view line);

}
