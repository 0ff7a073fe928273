#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/dao/Constants.h"

namespace dao {
class Database;
}

namespace standins {

// One column of an outside program's table. Text columns take the empty text.
struct Column {
    std::string name;
    int type { dao::dbText };
    long size { 255 };
};

struct Table {
    std::string name;
    std::vector<Column> columns;
};

// Creates a database file with the given empty tables; raises when the file
// exists or cannot be written.
void create_database(const std::string& path, const std::vector<Table>& tables);

// Appends one line to a text file (created when missing, see AppendedFile):
// the outside programs' alert and reminder lists. Raises Error 76 when the
// folder does not exist.
void append_line(const std::string& path, std::string_view line);

// A value made safe for one field of a tab-separated line: each tab and
// line end a space.
std::string field_text(std::string_view text);
// One character of it.
inline char field_char(char c) { return c == '\t' || c == '\r' || c == '\n' ? ' ' : c; }

// The local time as "yyyy-mm-dd hh:mm:ss".
std::string timestamp();

}
