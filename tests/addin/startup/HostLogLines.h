#pragma once

// The site's host log and the equipment database's outbox as the tests of
// starts read them, and the host library that stops where a test tells it.

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "services/SiteSecrets.h"
#include "stand-ins/hostlib/clsMivo.h"

namespace startup::testing {

namespace fs = std::filesystem;

// The host library as the console provides it, which calls `at_log`, when
// set, as lines are about to be written to the log, and `after_log` once
// they are.
class StoppedAtTheLog : public standins::clsMivo {
public:
    using standins::clsMivo::clsMivo;
    static inline std::function<void()> at_log;
    static inline std::function<void()> after_log;
    com::LogPlace writeLogLinesOnce(const std::vector<std::string>& lines, const std::string& userName, double when,
        const std::optional<com::LogPlace>& from) override
    {
        if (at_log)
            at_log();
        const com::LogPlace after = standins::clsMivo::writeLogLinesOnce(lines, userName, when, from);
        if (after_log)
            after_log();
        return after;
    }
    com::LogPlace writeLogWorksOnce(const std::vector<com::LogWork>& works, const std::optional<com::LogPlace>& after) override
    {
        if (at_log)
            at_log();
        const com::LogPlace place = standins::clsMivo::writeLogWorksOnce(works, after);
        if (after_log)
            after_log();
        return place;
    }
};

// The texts of the site's host log, without the " (Keldor)" tail.
inline std::vector<std::string> host_log_texts(const fs::path& log)
{
    std::vector<std::string> texts;
    std::ifstream in(log / standins::kHostLogFile);
    for (std::string line; std::getline(in, line);) {
        std::string text = line.substr(line.rfind('\t') + 1);
        if (text.ends_with(" (Keldor)"))
            text.resize(text.size() - std::string(" (Keldor)").size());
        texts.push_back(text);
    }
    return texts;
}

// The lines of the site's host log that are not whole: three fields apart
// by tabs, the first the time.
inline std::vector<std::string> broken_log_lines(const fs::path& log)
{
    std::vector<std::string> broken;
    std::ifstream in(log / standins::kHostLogFile);
    for (std::string line; std::getline(in, line);)
        if (std::count(line.begin(), line.end(), '\t') != 2 || line.find('\t') != std::string("yyyy-mm-dd hh:mm:ss").size())
            broken.push_back(line);
    return broken;
}

// A line another copy of the program writes to the site's log.
inline void another_copy_logs(const fs::path& log, const std::string& text)
{
    standins::clsMivo library(services::HostAccessValue());
    library.BSLMS(services::HostAccessValue());
    library.MivoPath(log.string());
    library.writeLog(text + " (Keldor)", "Bob Other");
}

// The texts of the first column of a query of the layer's hidden tables,
// read past the program; none where the table is not there.
inline std::vector<std::string> hidden_texts(const fs::path& database, const char* sql)
{
    std::vector<std::string> texts;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK)
            while (sqlite3_step(statement) == SQLITE_ROW)
                texts.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return texts;
}

// The kinds of the entries that wait in the equipment database's outbox.
inline std::vector<std::string> outbox_in(const fs::path& database)
{
    return hidden_texts(database, "SELECT kind FROM _keldor_outbox ORDER BY id");
}

}
