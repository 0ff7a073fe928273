/*
 * Checks how database files are created, opened, closed and compacted, using real files in a
 * temporary folder that each such test makes for itself. new_database_with_keys() supplies a small
 * database, and error_number() turns an expected failure into the number to compare. Tests that
 * read a file's bytes or open it under other conditions close its database first, so that no open
 * connection disturbs the result. The last test runs its reads in child processes with fewer
 * rights, which report back only through their exit status.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>

#include "DaoTestSupport.h"
#include "platform/dao/Database.h"
#include "platform/dao/FileSystem.h"
#include "platform/vb/Error.h"
#include "platform/vb/PathResolver.h"

using dao_test::error_number;
using dao_test::TempFolder;

namespace {

std::string journal_mode_of(const std::string& path)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &statement, nullptr);
    std::string mode;
    if (sqlite3_step(statement) == SQLITE_ROW)
        mode = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return mode;
}

// Returns the database still open, holding the single row V20/YES. Callers that need only the file
// close the returned object at once.
dao::Database new_database_with_keys(const std::string& path)
{
    dao::Database db = dao::CreateDatabase(path);
    dao_test::create_table(db, "Keys", { { "Key", 30, true }, { "Val", 40, true } });
    db.Execute("Insert into Keys(Key,Val) values ('V20','YES')", dao::dbFailOnError);
    return db;
}

}

TEST(DaoTest, OpenDatabaseNeverCreatesAMissingFile)
{
    TempFolder folder;
    const std::string path = folder.file("gEInfo.mdb");
    // FAIL() returns from the test, so a wrongly successful open never reaches the checks after
    // the handler.
    try {
        dao::OpenDatabase(path, false, false, "MS Access;PWD=secret");
        FAIL() << "opened a missing file";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), 3024);
        EXPECT_EQ(e.description(), "Could not find file '" + path + "'.");
    }
    // SQLite's plain open creates a missing file, so the error alone would not prove that nothing
    // was made.
    EXPECT_FALSE(std::filesystem::exists(path));
    // A folder given as the database gets a different number from a missing file.
    EXPECT_EQ(error_number([&] { dao::OpenDatabase(folder.path()); }), 3044);
}

TEST(DaoTest, AnErrorNamesTheFileAsFoundOnDisk)
{
    // A path stored the Windows way, upper-cased: the text names the folder
    // that exists, in its own case and with "/", and the missing file as asked.
    TempFolder folder;
    std::filesystem::create_directories(folder.file("Site Data"));
    std::string upper = folder.path();
    // The cast to unsigned char matters because toupper is undefined for negative values, which a
    // plain char can hold.
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    try {
        dao::OpenDatabase(upper + "\\SITE DATA\\GEINFO.MDB");
        FAIL() << "opened a missing file";
    } catch (const vb::Error& e) {
        // "SITE DATA" is matched to the folder "Site Data" and takes its spelling; GEINFO.MDB
        // matches nothing and stays as asked.
        EXPECT_EQ(e.description(), "Could not find file '" + folder.file("Site Data") + "/GEINFO.MDB'.");
    }
}

TEST(DaoTest, CreateDatabaseMakesAFileOpenDatabaseOpensAgain)
{
    TempFolder folder;
    const std::string path = folder.file("qMain.mdb");
    new_database_with_keys(path).Close();
    // Creating over an existing file is refused, and the open below shows that its row survived.
    EXPECT_EQ(error_number([&] { dao::CreateDatabase(path); }), 3204);

    dao::Database db = dao::OpenDatabase(path, false, false, "MS Access;PWD=anything");
    EXPECT_EQ(db.Name(), path);
    EXPECT_EQ(dao_test::column_values(db, "SELECT * from Keys where Key = 'V20'", "Val"),
        std::vector<std::string> { "YES" });
    // a local file runs with the write-ahead log, so readers never wait
    EXPECT_EQ(journal_mode_of(path), "wal");
}

TEST(DaoTest, PathIsResolvedWithoutRegardToCase)
{
    TempFolder folder;
    std::filesystem::create_directory(folder.file("data"));
    new_database_with_keys(folder.file("data/gEInfo.mdb")).Close();
    // stored paths are upper-cased and joined with "\"
    const std::string stored = folder.path() + "\\DATA\\GEINFO.MDB";
    dao::Database db = dao::OpenDatabase(stored);
    EXPECT_TRUE(db.IsOpen());
    // Name() gives back the path as the caller wrote it, not the spelling found on disk.
    EXPECT_EQ(db.Name(), stored);
}

// An older path in capitals that fits two folders whose names differ only
// in case opens neither database, and the error names the path.
TEST(DaoTest, APathThatFitsTwoFoldersOpensNeither)
{
    TempFolder folder;
    // The two folders can exist side by side only on a file system that tells case apart.
    for (const char* twin : { "data", "DATA" }) {
        std::filesystem::create_directory(folder.file(twin));
        new_database_with_keys(folder.file(std::string(twin) + "/gEInfo.mdb")).Close();
    }
    // The folder part is spelt exactly like one twin, but GEINFO.MDB is in neither folder under
    // that spelling. An exact match on the folder alone therefore doesn't settle the choice.
    const std::string stored = folder.path() + "\\DATA\\GEINFO.MDB";
    try {
        dao::OpenDatabase(stored);
        FAIL() << "opened one of two databases";
    } catch (const vb::Error& e) {
        // The number is the one for a missing file; only the text tells the two situations apart.
        EXPECT_EQ(e.number(), 3024);
        EXPECT_EQ(e.description(), vb::ambiguous_path_text({ stored }));
    }
    EXPECT_TRUE(dao::OpenDatabase(folder.path() + "\\DATA\\gEInfo.mdb").IsOpen()); // as spelt: that one
}

TEST(DaoTest, AFileThatIsNoDatabaseFailsToOpenAndIsLeftUntouched)
{
    TempFolder folder;
    const std::string real = folder.file("real.mdb");
    new_database_with_keys(real).Close();
    const std::string database = dao_test::file_bytes(real);
    // The first 100 bytes, SQLite's file header, stay intact and everything after them is
    // overwritten. The file still looks like a database at its start, so a check of the header
    // alone would accept it.
    std::string damaged_pages = database;
    for (std::size_t i = 100; i < damaged_pages.size(); ++i)
        damaged_pages[i] = static_cast<char>(i * 7);

    struct Case {
        const char* name;
        std::string bytes;
    };
    // SQLite itself takes an empty file for a new, empty database, so the layer has to refuse that
    // case on its own. The jet-like text starts with a zero byte, so its length of 20 is given
    // explicitly; without it the string would end up empty.
    const Case cases[] = {
        { "empty", "" },
        { "text", "EQUIPMENT LISTING\r\nPUMP-1,Pump\r\n" },
        { "jet-like", std::string("\0\1\0\0Standard Jet DB\0", 20) + std::string(4000, 'x') },
        { "header only", database.substr(0, 100) },
        { "damaged pages", damaged_pages },
    };
    for (const Case& c : cases) {
        const std::string path = folder.file(std::string(c.name) + ".mdb");
        dao_test::write_file(path, c.bytes);
        const long number = error_number([&] { dao::OpenDatabase(path); });
        EXPECT_EQ(number, 3343) << c.name;
        // A refused file must keep its bytes, and the next checks make sure that no log or journal
        // appears beside it.
        EXPECT_EQ(dao_test::file_bytes(path), c.bytes) << c.name;
        EXPECT_FALSE(std::filesystem::exists(path + "-wal")) << c.name;
        EXPECT_FALSE(std::filesystem::exists(path + "-journal")) << c.name;
    }
}

TEST(DaoTest, CloseOfAClosedObjectDoesNothing)
{
    TempFolder folder;
    dao::Database db = new_database_with_keys(folder.file("a.mdb"));
    dao::Recordset rs = db.OpenRecordset("Keys");
    rs.Close();
    rs.Close();
    // Closing twice is harmless, but using a closed recordset or database raises 3420. An object
    // that never held a database gives 91 instead, as the end of this test shows.
    EXPECT_EQ(error_number([&] { rs.MoveNext(); }), 3420);
    db.Close();
    db.Close();
    EXPECT_FALSE(db.IsOpen());
    EXPECT_EQ(error_number([&] { db.Execute("Delete * from Keys"); }), 3420);

    dao::Database nothing;
    nothing.Close();
    dao::Recordset no_recordset;
    no_recordset.Close();
    EXPECT_EQ(error_number([&] { nothing.Execute("Delete * from Keys"); }), 91);
}

TEST(DaoTest, ReadOnlyDatabaseRefusesChanges)
{
    TempFolder folder;
    const std::string path = folder.file("a.mdb");
    new_database_with_keys(path).Close();
    dao::Database db = dao::OpenDatabase(path, false, true);
    // The open itself succeeds; the refusal comes with the change, and the row is still there
    // afterwards.
    EXPECT_EQ(error_number([&] { db.Execute("Delete * from Keys"); }), 3027);
    EXPECT_EQ(dao_test::column_values(db, "Keys", "Key").size(), 1u);
}

TEST(DaoTest, ExclusiveOpenKeepsOthersOut)
{
    TempFolder folder;
    const std::string path = folder.file("a.mdb");
    new_database_with_keys(path).Close();
    // The refused open may wait for the lock, so the wait is cut to 50 ms. The setting is not tied
    // to one database, hence the reset to 1000 ms at the end for the tests that follow.
    dao::set_busy_timeout(std::chrono::milliseconds(50));
    dao::Database only = dao::OpenDatabase(path, true);
    EXPECT_EQ(error_number([&] { dao::OpenDatabase(path); }), 3045);
    only.Close();
    // Closing the exclusive database must release the file for others.
    EXPECT_TRUE(dao::OpenDatabase(path).IsOpen());
    dao::set_busy_timeout(std::chrono::milliseconds(1000));
}

TEST(DaoTest, CompactDatabaseWritesACopyAndRefusesAnExistingTarget)
{
    TempFolder folder;
    const std::string source = folder.file("gEInfo.mdb");
    const std::string target = folder.file("compact.mdb");
    {
        dao::Database db = new_database_with_keys(source);
        // Saved with the database, so that reading "qryKeys" from the copy shows that compaction
        // carries queries over as well as tables.
        db.CreateQueryDef("qryKeys", "Select Key from Keys order by Key");
    }
    dao::CompactDatabase(source, target);

    dao::Database copy = dao::OpenDatabase(target);
    EXPECT_EQ(dao_test::column_values(copy, "qryKeys", "Key"), std::vector<std::string> { "V20" });
    // the copy keeps the field rules
    copy.Execute("Insert into Keys(Key,Val) values ('" + std::string(31, 'K') + "','x')");
    // The key has 31 characters and the field allows 30. Without dbFailOnError the insert raises
    // no error, so the count of 0 is what shows the refusal.
    EXPECT_EQ(copy.RecordsAffected(), 0);
    EXPECT_EQ(copy.TableDefs()("Keys").Fields("Key").Size(), 30);
    copy.Close();

    // Taken after the copy is closed, so later differences could come only from the compactions
    // below.
    const std::string before = dao_test::file_bytes(target);
    EXPECT_EQ(error_number([&] { dao::CompactDatabase(source, target); }), 3204);
    EXPECT_EQ(dao_test::file_bytes(target), before);
    // A name that differs only in case names another file, written beside.
    dao::CompactDatabase(source, folder.file("Compact.mdb"));
    EXPECT_EQ(dao_test::file_bytes(target), before);
    dao::Database beside = dao::OpenDatabase(folder.file("Compact.mdb"));
    EXPECT_EQ(dao_test::column_values(beside, "qryKeys", "Key"), std::vector<std::string> { "V20" });
    beside.Close();
    // A missing source must fail without leaving an empty target behind.
    EXPECT_EQ(error_number([&] { dao::CompactDatabase(folder.file("missing.mdb"), folder.file("new.mdb")); }), 3024);
    EXPECT_FALSE(std::filesystem::exists(folder.file("new.mdb")));
    // Covers the successful and the refused runs above: neither may leave a working file in the
    // folder.
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        EXPECT_EQ(entry.path().filename().string().find(".keldor-compact"), std::string::npos);
}

TEST(DaoTest, NetworkFileSystemsAreKnownByTheirType)
{
    struct Case {
        long type;
        bool network;
    };
    const Case cases[] = {
        { 0x6969, true },       // NFS
        { 0x517B, true },       // SMB
        { 0xFF534D42, true },   // CIFS
        { 0xFE534D42, true },   // SMB2
        { 0xEF53, false },      // ext4
        { 0x01021994, false },  // tmpfs
        { 0x9123683E, false },  // btrfs
    };
    // Tests the classification by number alone, so no network share has to be mounted. The type is
    // printed in hex to match the table.
    for (const Case& c : cases)
        EXPECT_EQ(dao::detail::is_network_file_system_type(c.type), c.network) << std::hex << c.type;
}

namespace {

// Runs `work` in a child process as an account without write rights on
// `folder` (an unprivileged one when the tests run as root, since root may
// write anywhere); the child's exit status is work's answer.
bool as_reader_of(const std::string& folder, const std::function<bool()>& work)
{
    ::chmod(folder.c_str(), 0755);
    // The rights are given up in a child because a process that has dropped root cannot take it
    // back. Only the exit status returns, so `work` must answer with its bool; an EXPECT failing
    // inside it would be recorded in the child alone.
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The group goes first, since after setuid the process may no longer change it. Status 2
        // counts as failure, so the test cannot pass with root's rights still in place.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(2);
        if (::geteuid() != 0)
            ::chmod(folder.c_str(), 0555); // our own folder: take our rights away
        // An exception must not leave this branch, or the child would carry on running the
        // parent's test code. _exit likewise skips destructors, among them that of the parent's
        // temporary folder.
        bool answer = false;
        try {
            answer = work();
        } catch (...) {
            answer = false;
        }
        ::_exit(answer ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::chmod(folder.c_str(), 0755);
    // A child killed by a signal has not exited normally and counts as a failure.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}

// A shared data folder given read-only: browsing works and a change fails
// with the read-only error, instead of every read failing.
TEST(DaoTest, FileInAFolderWithoutWriteRightsOpensForReading)
{
    TempFolder folder;
    const std::string path = folder.file("a.mdb");
    new_database_with_keys(path).Close();
    ::chmod(path.c_str(), 0644);
    // The database was closed beforehand, and the reader can create no log files in this folder,
    // so the open has to manage without them.
    EXPECT_TRUE(as_reader_of(folder.path(), [&] {
        dao::Database db = dao::OpenDatabase(path);
        return dao_test::column_values(db, "Keys", "Key").size() == 1u;
    }));
    // The open must succeed here too; only the deletion is refused, with the same number as for a
    // database opened read-only.
    EXPECT_TRUE(as_reader_of(folder.path(), [&] {
        dao::Database db = dao::OpenDatabase(path);
        return error_number([&] { db.Execute("Delete * from Keys"); }) == 3027;
    }));
    // While a writer holds the file its log is read too.
    dao::Database writer = dao::OpenDatabase(path);
    // With the writer still open, the deletion can sit in the log while the main file still holds
    // V20. The reader finds no rows only if it takes the log into account, which is why the writer
    // is closed last.
    writer.Execute("Delete * from Keys");
    ::chmod((path + "-shm").c_str(), 0644);
    ::chmod((path + "-wal").c_str(), 0644);
    EXPECT_TRUE(as_reader_of(folder.path(), [&] {
        dao::Database db = dao::OpenDatabase(path);
        return dao_test::column_values(db, "Keys", "Key").empty();
    }));
    writer.Close();
}
