#pragma once

#include <string>
#include <vector>

#include "platform/dao/Database.h"
#include "platform/vb/Error.h"

namespace dao_test {

// A fresh folder under /tmp, removed with everything in it at the end.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

struct TextColumn {
    std::string name;
    long size; // 0 for memo
    bool allow_zero_length;
};

// Appends a table of text and memo fields through table definitions, as the
// schema code does.
void create_table(dao::Database& db, const std::string& name, const std::vector<TextColumn>& columns);

// Every value of column `column` of a query, in order, Null as "<null>".
std::vector<std::string> column_values(dao::Database& db, const std::string& sql, const std::string& column);

std::string file_bytes(const std::string& path);
void write_file(const std::string& path, const std::string& bytes);

// Calls `statement` and returns the error number it raised, 0 when none.
template<typename Statement>
long error_number(Statement&& statement)
{
    try {
        statement();
    } catch (const vb::Error& e) {
        return e.number();
    }
    return 0;
}

}
