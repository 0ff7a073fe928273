/*
 * Helpers shared by the DAO tests: a temporary folder tied to an object's lifetime, a builder for
 * text and memo tables, a reader that flattens one query column into strings, and whole-file
 * reading and writing in binary mode.
 */
#include "DaoTestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/vb/Error.h"

namespace dao_test {

TempFolder::TempFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "keldor-dao-XXXXXX").string();
    // mkdtemp overwrites the six X's in place, so pattern holds the real folder name afterwards.
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder");
    m_path = pattern;
}

TempFolder::~TempFolder()
{
    // The overload taking an error code reports failure without throwing, which a destructor must
    // not do.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

void create_table(dao::Database& db, const std::string& name, const std::vector<TextColumn>& columns)
{
    dao::TableDef table = db.CreateTableDef(name);
    for (const TextColumn& column : columns) {
        dao::Field field = column.size == 0 ? table.CreateField(column.name, dao::dbMemo)
                                            : table.CreateField(column.name, dao::dbText, column.size);
        table.Fields().Append(field);
        // Set after the append, so this also relies on field staying linked to the definition.
        field.SetAllowZeroLength(column.allow_zero_length);
    }
    db.TableDefs().Append(table);
}

std::vector<std::string> column_values(dao::Database& db, const std::string& sql, const std::string& column)
{
    std::vector<std::string> values;
    dao::Recordset rs = db.OpenRecordset(sql);
    while (!rs.Eof()) {
        const vb::Variant value = rs[column];
        // Null gets its own marker so that it cannot be mistaken for "".
        values.push_back(value.is_null() ? "<null>" : vb::text_of(value));
        rs.MoveNext();
    }
    rs.Close();
    return values;
}

std::string file_bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void write_file(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

}
