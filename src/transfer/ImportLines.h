#pragma once

// What the import makes of a middle-dot line: its fields and the checks that
// refuse a line the file format cannot carry faithfully.

#include <string>
#include <string_view>
#include <vector>

namespace transfer {

enum class ImportMode { Items, Templates };

// The fields of an item line (45) or a template-value line (4), trimmed and
// upper-cased, but for the moving instructions, notes and image path of an
// item line, which are only trimmed: a path in capitals would name another
// file, or several, on a disk that tells case apart.
std::vector<std::string> ImportFields(std::string_view line, ImportMode mode);

// The identifier of a line as ImportFields gives it (the first field of an
// item line, the second of a template-value line), without cutting the rest.
std::string ImportIdentifier(std::string_view line, ImportMode mode);

// Why a line must not be stored although the existence checks passed it, or
// "" when it may: a wrong count of separators (a "·" or a lone CR inside a
// value makes one), an empty identifier, a colon in an identifier (the
// listing reads an identifier up to its first colon), a NUL character, a
// line break, any other control character but tab, a line of a UTF-8
// file (every middle dot read as "Â·"), UTF-8 text in a line of a
// Windows-1252 file, or a byte Windows-1252 does not define.
std::string RefusalOf(std::string_view line, ImportMode mode);

// The status entry of a refused line.
std::string RefusalEntry(long line_number, const std::string& reason);

}
