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

// A value made safe for one field of a tab-separated line that people read
// in a terminal or a pager: each control character a space (the tab and
// the line ends, the escape that starts a terminal's commands, the bell,
// the null that makes the file binary, DEL, and the controls of UTF-8's
// second block, U+0080 to U+009F), whoever wrote the text.
std::string field_text(std::string_view text);

// The local time as "yyyy-mm-dd hh:mm:ss".
std::string timestamp();

}
