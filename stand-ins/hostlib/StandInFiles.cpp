/*
 * Creates empty database files and writes the tab-separated text lists that go with them. Text
 * from callers passes through field_text before it is joined into a line, because append_line adds
 * the line end but does not look at the content.
 */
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
    // Stays outside the try: when it raises because the file exists, the remove below must not
    // reach that file.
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
        // A second error from closing must not replace the first, which is rethrown once the
        // half-made file is gone.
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
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        const auto c = static_cast<unsigned char>(text[at]);
        if (c < 0x20 || c == 0x7F) {
            out += ' ';
            // The mask keeps the top three bits, so 0x85 matches and 0xA0, the no-break space,
            // does not. Both bytes become one space.
            continue;
        }
        // U+0080 to U+009F: 0xC2 then 0x80 to 0x9F.
        if (c == 0xC2 && at + 1 < text.size() && (static_cast<unsigned char>(text[at + 1]) & 0xE0) == 0x80) {
            out += ' ';
            ++at;
            continue;
        }
        out += static_cast<char>(c);
    }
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
