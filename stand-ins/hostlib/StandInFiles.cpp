#include "stand-ins/hostlib/StandInFiles.h"

#include <chrono>
#include <ctime>
#include <filesystem>

#include "platform/dao/Database.h"
#include "platform/vb/Error.h"
#include "stand-ins/hostlib/AppendedFile.h"

namespace standins {

void create_database(const std::string& path, const std::vector<Table>& tables)
{
    auto db = dao::CreateDatabase(path);
    try {
        for (const auto& table : tables) {
            auto def = db.CreateTableDef(table.name);
            for (const auto& column : table.columns)
                def.Fields().Append(def.CreateField(column.name, column.type, column.type == dao::dbText ? column.size : 0));
            db.TableDefs().Append(def);
            for (const auto& column : table.columns) {
                if (column.type == dao::dbText || column.type == dao::dbMemo)
                    db.TableDefs()(table.name).Fields(column.name).SetAllowZeroLength(true);
            }
        }
        db.Close();
    } catch (...) {
        vb::skip_on_error([&] { db.Close(); });
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        throw;
    }
}

void append_line(const std::string& path, std::string_view line)
{
    std::string text(line);
    text += '\n';
    AppendedFile(path).append(text);
}

std::string field_text(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = field_char(c);
    return out;
}

std::string timestamp()
{
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local {};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

}
