// Looking at a file before it is opened: a sound database is no fault in
// any state another connection may leave it in, and looking makes nothing
// beside the file, not even for a file whose header asks for a log.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "DaoTestSupport.h"
#include "platform/dao/Database.h"
#include "platform/dao/FileFault.h"

using dao_test::TempFolder;

namespace {

namespace fs = std::filesystem;

// A database of some pages, in the log mode the layer gives it.
dao::Database new_database(const std::string& path, int rows)
{
    dao::Database db = dao::CreateDatabase(path);
    dao_test::create_table(db, "Equip", { { "e_ID", 30, true }, { "e_Desc", 255, true } });
    dao::Transaction tx(db);
    for (int i = 0; i < rows; ++i)
        db.Execute("INSERT INTO Equip VALUES (?, ?)", dao::dbFailOnError,
            { "EQ-" + std::to_string(i), std::string(200, 'x') });
    tx.commit();
    return db;
}

void run(sqlite3* db, const char* sql) { ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql; }

std::vector<std::string> files_in(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}

TEST(DaoFileFaultTest, ASoundDatabaseIsNoFaultWhateverAnotherConnectionDoesWithIt)
{
    struct Case {
        const char* what;
        // Leaves the file as another connection has it while it is looked
        // at; the connection stays open until the look is done.
        std::function<sqlite3*(const std::string&)> hold;
    };
    const auto writer = [](const std::string& path) {
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        sqlite3_busy_timeout(db, 2000);
        return db;
    };
    const std::vector<Case> cases = {
        { "closed", [](const std::string&) -> sqlite3* { return nullptr; } },
        { "its newest pages only in its log",
            [&](const std::string& path) {
                sqlite3* db = writer(path);
                run(db, "PRAGMA wal_autocheckpoint = 0");
                run(db, "INSERT INTO Equip SELECT e_ID || '-2', e_Desc FROM Equip");
                return db;
            } },
        { "in a writer's open transaction",
            [&](const std::string& path) {
                sqlite3* db = writer(path);
                run(db, "BEGIN IMMEDIATE");
                run(db, "INSERT INTO Equip SELECT e_ID || '-3', e_Desc FROM Equip");
                return db;
            } },
        { "in rollback-journal mode",
            [&](const std::string& path) {
                sqlite3* db = writer(path);
                run(db, "PRAGMA journal_mode = DELETE");
                return db;
            } },
    };
    for (const Case& c : cases) {
        TempFolder folder;
        const std::string path = folder.file("gEInfo.mdb");
        new_database(path, 300).Close();
        sqlite3* held = c.hold(path);
        const std::vector<std::string> beside = files_in(folder.path());
        const dao::FileInspection found = dao::InspectDatabaseFile(path);
        EXPECT_EQ(found.fault, dao::FileFault::None) << c.what << ": " << found.detail;
        EXPECT_EQ(files_in(folder.path()), beside) << c.what;
        sqlite3_close(held);
    }
}

TEST(DaoFileFaultTest, LookingAtADamagedFileMakesNothingBesideIt)
{
    TempFolder folder;
    const std::string path = folder.file("gESecdf.mdb");
    new_database(path, 50).Close();
    std::string bytes = dao_test::file_bytes(path);
    ASSERT_EQ(bytes[18], 2) << "made in write-ahead-log mode";
    for (std::size_t i = 100; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 37);
    dao_test::write_file(path, bytes);

    const dao::FileInspection found = dao::InspectDatabaseFile(path);
    EXPECT_EQ(found.fault, dao::FileFault::Damaged);
    EXPECT_EQ(files_in(folder.path()), std::vector<std::string> { "gESecdf.mdb" });
    EXPECT_EQ(dao_test::file_bytes(path), bytes);
}
