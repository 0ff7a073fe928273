#include "stand-ins/hostlib/StandInFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <ctime>
#include <filesystem>

#include "platform/dao/Database.h"
#include "platform/vb/Error.h"
#include "platform/vb/Files.h"
#include "platform/vb/PathResolver.h"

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

void append_line(const std::string& path, std::string_view line) { append_lines(path, { std::string(line) }); }

void append_lines(const std::string& path, const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += '\n';
    }
    const std::string resolved = vb::resolve_path(path);
    const int fd = ::open(resolved.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        vb::raise(errno == ENOENT ? vb::errc::kPathNotFound : 75,
            errno == ENOENT ? "Path not found" : "Path/File access error");
    // One write for all the lines, so lines of two writers never interleave,
    // and one flush to disk, which is what a log line costs most.
    const auto written = ::write(fd, text.data(), text.size());
    const int write_error = written < 0 ? errno : 0;
    const int sync_error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    if (written != static_cast<ssize_t>(text.size()) || sync_error != 0)
        vb::raise_write_error(write_error != 0 ? write_error : sync_error, 75, "Path/File access error");
}

std::string field_text(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        if (c == '\t' || c == '\r' || c == '\n')
            c = ' ';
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
