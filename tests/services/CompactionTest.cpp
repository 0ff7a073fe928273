/*
 * Tests the compaction of a site's equipment, settings and configuration databases, mostly through
 * main.RRP(), which returns 1 when the work was done and 0 when it was not. The fixture builds
 * real files and enters the data folder in eConfig, from which the run learns where to work.
 * Success is judged by row counts, file sizes, permissions and the absence of leftover files; a
 * run that stops must leave the database bytes or rows as they were. The last test calls
 * CompactOwnDatabase directly on a folder of its own.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "ServicesFixture.h"
#include "support/RowCount.h"
#include "services/Compaction.h"
#include "services/Databases.h"
#include "addin/clsMain.h"
#include "platform/dao/Database.h"
#include "schema/DatabaseBuilders.h"

namespace services::testing {

namespace {

namespace fs = std::filesystem;
using test_support::rows_in;

// Reads in binary mode so that nothing is translated and two results are equal only if the files
// are. A file that cannot be opened gives an empty text rather than an error.
std::string bytes_of(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class CompactionTest : public ServicesFixture {
protected:
    // The configuration must exist before ActiveDB can be pointed at the data folder. The member
    // main is constructed before this body runs, so at that moment there are no databases yet.
    CompactionTest()
    {
        data = folder("data");
        schema::BuildEquipmentDatabase(data + "/gEInfo.mdb");
        schema::BuildSettingsDatabase(data + "/gESecdf.mdb");
        schema::BuildConfigDatabase(program() + "/qMain.mdb");
        auto db = dao::OpenDatabase(program() + "/qMain.mdb");
        db.Execute("UPDATE eConfig SET ActiveDB = ?", 0, { data });
        db.Close();
        reports = rows_in(data + "/gEInfo.mdb", "SELECT * FROM Reports");
    }

    // Looks for SQLite's -wal and -shm files and for names ending in X before the extension, such
    // as gEInfoX.mdb. The comparison respects case, hence both spellings of the extension.
    // Subfolders are not searched.
    bool no_companions(const fs::path& folder_path) const
    {
        for (const auto& entry : fs::directory_iterator(folder_path)) {
            const auto name = entry.path().filename().string();
            if (name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("X.MDB")
                || name.ends_with("X.mdb"))
                return false;
        }
        return true;
    }

    std::string data;
    // Number of report rows before compaction, the baseline for checking that none were lost.
    long reports = 0;
    addin::clsMain main;
};

// The other accounts of a shared site keep their access to a compacted file.
TEST_F(CompactionTest, CompactedFilesKeepTheirModeAndGroup)
{
    const std::string files[] = { data + "/gEInfo.mdb", data + "/gESecdf.mdb", program() + "/qMain.mdb" };
    // A group other than the process's own, where the process may give one.
    const gid_t group = ::getegid() == 0 ? 100 : ::getegid();
    // Under a common umask a newly created file would not be writable for its group, so finding
    // 0664 afterwards shows that the mode was carried over. Passing -1 as the user changes the
    // group and leaves the owner alone.
    for (const std::string& file : files) {
        ASSERT_EQ(::chmod(file.c_str(), 0664), 0);
        ASSERT_EQ(::chown(file.c_str(), static_cast<uid_t>(-1), group), 0);
    }
    ASSERT_EQ(main.RRP(), 1);
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        struct stat info {};
        ASSERT_EQ(::stat(file.c_str(), &info), 0);
        // The mask removes the file type bits from st_mode and keeps the permission bits.
        EXPECT_EQ(info.st_mode & 07777, 0664u);
        EXPECT_EQ(info.st_gid, group);
    }
}

TEST_F(CompactionTest, CompactsTheThreeDatabasesInPlace)
{
    // Guards the comparison below: with no reports to begin with, an emptied table would pass as
    // unchanged.
    ASSERT_GT(reports, 0);
    EXPECT_EQ(main.RRP(), 1);
    EXPECT_EQ(rows_in(data + "/gEInfo.mdb", "SELECT * FROM Reports"), reports);
    EXPECT_EQ(rows_in(data + "/gESecdf.mdb", "SELECT * FROM eSecurity"), 1);
    EXPECT_EQ(rows_in(program() + "/qMain.mdb", "SELECT * FROM eConfig"), 1);
    EXPECT_TRUE(no_companions(data));
    EXPECT_TRUE(no_companions(program()));
}

// A database whose name is a link to a file elsewhere is compacted where
// the link points: the file it names is replaced beside itself, and the
// link stays, so the site keeps using the one file.
TEST_F(CompactionTest, ADatabaseNamedByALinkIsCompactedWhereTheLinkPoints)
{
    // The real file gets a different name and folder, so a replacement written beside the link
    // instead of beside its target would be noticed.
    const std::string elsewhere = folder("elsewhere") + "/equipment.db";
    fs::rename(data + "/gEInfo.mdb", elsewhere);
    fs::create_symlink(elsewhere, data + "/gEInfo.mdb");
    EXPECT_EQ(main.RRP(), 1);
    EXPECT_TRUE(fs::is_symlink(data + "/gEInfo.mdb"));
    EXPECT_EQ(rows_in(elsewhere, "SELECT * FROM Reports"), reports);
    EXPECT_TRUE(no_companions(data));
    EXPECT_TRUE(no_companions(folder("elsewhere")));
}

// Moves the configuration out of the program folder and sets gSitePath. The run must use the copy
// in the site folder and must not create a new one at the old place.
TEST_F(CompactionTest, WithASitePathTheConfigurationIsCompactedThere)
{
    fs::copy_file(program() + "/qMain.mdb", data + "/qMain.mdb");
    fs::remove(program() + "/qMain.mdb");
    state().paths.gSitePath = data;
    EXPECT_EQ(main.RRP(), 1);
    EXPECT_FALSE(fs::exists(program() + "/qMain.mdb"));
    EXPECT_EQ(rows_in(data + "/qMain.mdb", "SELECT * FROM eConfig"), 1);
}

TEST_F(CompactionTest, ALeftoverTemporaryFileStopsItAndIsKept)
{
    // Stands in the way of the run, which has to give up without overwriting it or changing the
    // database.
    std::ofstream(data + "/GEINFOX.MDB") << "left from an earlier run";
    const auto before = bytes_of(data + "/gEInfo.mdb");
    EXPECT_EQ(main.RRP(), 0);
    EXPECT_EQ(bytes_of(data + "/gEInfo.mdb"), before);
    EXPECT_EQ(bytes_of(data + "/GEINFOX.MDB"), "left from an earlier run");
    EXPECT_EQ(rows_in(data + "/gEInfo.mdb", "SELECT * FROM Reports"), reports);
}

// The file compacted is the file the program opens, gEInfo.mdb as spelt,
// also beside a file whose name differs from it only in case.
TEST_F(CompactionTest, TheFileOpenedIsCompactedNotItsNamesakeInCapitals)
{
    fs::copy_file(data + "/gEInfo.mdb", data + "/GEINFO.MDB");
    const auto namesake = bytes_of(data + "/GEINFO.MDB");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((data + "/gEInfo.mdb").c_str(), &db), SQLITE_OK);
    // Dropping the table returns its pages to the file's free list without shrinking the file, so
    // roughly 1 MiB of slack remains for compaction to reclaim. The checks use 1000000 bytes, a
    // little under the 1048576 written, to leave room for page overhead.
    ASSERT_EQ(sqlite3_exec(db,
                  "CREATE TABLE Filler (b BLOB); INSERT INTO Filler VALUES (zeroblob(1048576)); DROP TABLE Filler;",
                  nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);
    const auto grown = fs::file_size(data + "/gEInfo.mdb");
    ASSERT_GT(grown, fs::file_size(data + "/GEINFO.MDB") + 1000000);

    EXPECT_EQ(main.RRP(), 1);
    EXPECT_LT(fs::file_size(data + "/gEInfo.mdb"), grown - 1000000);
    EXPECT_EQ(rows_in(data + "/gEInfo.mdb", "SELECT * FROM Reports"), reports);
    EXPECT_EQ(bytes_of(data + "/GEINFO.MDB"), namesake);
    EXPECT_TRUE(no_companions(data));
}

TEST_F(CompactionTest, NoDataFolderTouchesNothing)
{
    // Without a row in eConfig there is no data folder to find. The byte copies are taken after
    // this change, so they describe the files as the run meets them.
    auto db = dao::OpenDatabase(program() + "/qMain.mdb");
    db.Execute("DELETE FROM eConfig");
    db.Close();
    const auto equipment = bytes_of(data + "/gEInfo.mdb");
    const auto config = bytes_of(program() + "/qMain.mdb");
    EXPECT_EQ(main.RRP(), 0);
    EXPECT_EQ(bytes_of(data + "/gEInfo.mdb"), equipment);
    EXPECT_EQ(bytes_of(program() + "/qMain.mdb"), config);
}

TEST_F(CompactionTest, AFileOpenElsewhereIsLeftAsItWas)
{
    // Keeps a connection open during the run. Reading a recordset first makes sure that the holder
    // has really used the file.
    auto holder = dao::OpenDatabase(data + "/gEInfo.mdb");
    auto rs = holder.OpenRecordset("SELECT * FROM Reports");
    rs.Close();
    EXPECT_EQ(main.RRP(), 0);
    EXPECT_FALSE(fs::exists(data + "/gEInfoX.mdb"));
    // The condition matches no row, so the statement exercises the connection without altering the
    // count checked at the end.
    holder.Execute("DELETE FROM Reports WHERE 1 = 0"); // the holder still works on the same file
    holder.Close();
    EXPECT_EQ(rows_in(data + "/gEInfo.mdb", "SELECT * FROM Reports"), reports);
}

TEST_F(CompactionTest, ChangesStillInTheWriteAheadLogSurvive)
{
    // A file as a crash leaves it: the last change only in its -wal file.
    const std::string crashed = folder("crashed");
    {
        auto db = dao::OpenDatabase(data + "/gEInfo.mdb");
        db.Close();
    }
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open((data + "/gEInfo.mdb").c_str(), &writer), SQLITE_OK);
    // Turning automatic checkpoints off keeps the delete in the -wal file, so the main file still
    // contains the reports.
    sqlite3_exec(writer, "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;", nullptr, nullptr, nullptr);
    ASSERT_EQ(sqlite3_exec(writer, "DELETE FROM Reports", nullptr, nullptr, nullptr), SQLITE_OK);
    // Both files are copied while the writer is open, because closing the last connection would
    // normally checkpoint the log and delete it.
    fs::copy_file(data + "/gEInfo.mdb", crashed + "/gEInfo.mdb");
    fs::copy_file(data + "/gEInfo.mdb-wal", crashed + "/gEInfo.mdb-wal");
    sqlite3_close(writer);

    CompactOwnDatabase(crashed, kEquipmentDbName);
    EXPECT_FALSE(fs::exists(crashed + "/gEInfo.mdb-wal"));
    EXPECT_TRUE(no_companions(crashed));
    // Zero rows means that the logged delete was applied; compacting the main file alone would
    // have brought the reports back.
    EXPECT_EQ(rows_in(crashed + "/gEInfo.mdb", "SELECT * FROM Reports"), 0);
}

}

}
