/*
 * Creates database files under a temporary name and inserts rows into them. buildFile owns the
 * connection and the transaction, so the fill function it is given should neither commit nor
 * close.
 */
#include "schema/FileBuilder.h"

#include <filesystem>
#include <system_error>

#include "platform/dao/Database.h"
#include "platform/vb/Error.h"

namespace schema {

namespace {

// The suffixes are those of SQLite's side files. Errors are ignored because this also runs during
// cleanup, where a new error would hide the first one.
void removeWithCompanions(const std::string& path)
{
    std::error_code ignored;
    for (const char* suffix : { "", "-wal", "-shm", "-journal" })
        std::filesystem::remove(path + suffix, ignored);
}

}

void buildFile(const std::string& path, const std::function<void(dao::Database&)>& fill)
{
    if (std::filesystem::exists(path))
        vb::raise(dao::errc::kDatabaseExists, "Database '" + path + "' already exists.", "Keldor");
    const std::string building = path + ".building";
    // Clears what an interrupted build may have left under the temporary name.
    removeWithCompanions(building);
    dao::Database db;
    try {
        db = dao::CreateDatabase(building);
        dao::Transaction tx(db);
        fill(db);
        tx.commit();
        db.Close();
    } catch (...) {
        // The transaction object is already gone here, as leaving the try block destroyed it.
        // Closing comes before removal because Windows may refuse to delete an open file.
        vb::skip_on_error([&] { db.Close(); });
        removeWithCompanions(building);
        throw;
    }
    std::error_code error;
    std::filesystem::rename(building, path, error);
    if (error) {
        removeWithCompanions(building);
        vb::raise(dao::errc::kCannotOpenFile, "Could not create '" + path + "': " + error.message(), "Keldor");
    }
}

void insertRow(dao::Database& db, std::string_view table,
    const std::vector<std::pair<std::string_view, std::string_view>>& values)
{
    // For columns Variable and Value of EKeys this makes "Insert into EKeys (Variable, Value)
    // values (?, ?)". Values are bound, so they need no quoting; table and column names go in as
    // they are and must be fixed names from the code.
    std::string columns;
    std::string marks;
    dao::Params params;
    for (const auto& [column, value] : values) {
        columns += (columns.empty() ? "" : ", ") + std::string(column);
        marks += marks.empty() ? "?" : ", ?";
        params.emplace_back(std::string(value));
    }
    db.Execute("Insert into " + std::string(table) + " (" + columns + ") values (" + marks + ")",
        dao::dbFailOnError, params);
}

}
