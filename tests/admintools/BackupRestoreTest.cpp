#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <map>

#include "AdminToolsFixture.h"
#include "WrappingVfs.h"
#include "admintools/BackupRestore.h"
#include "admintools/BackupWindow.h"
#include "admintools/frmBackup.h"
#include "platform/dao/DatabaseFiles.h"
#include "platform/vb/GuardedBlock.h"
#include "platform/vb/PathResolver.h"

namespace admintools::testing {

namespace {

class BackupRestoreTest : public AdminToolsFixture {
protected:
    BackupRestoreTest() { std::filesystem::create_directories(root / "backup"); }

    std::string data_folder() const { return folder("data"); }
    std::string backup_folder() const { return folder("backup"); }
    std::string backup_file() const { return (root / "backup" / "GEINFO.BAK").string(); }

    // What one run of the window left: its captions, whether it stayed
    // open and whether the program ended.
    struct Run {
        std::string active_caption;
        std::string backup_caption;
        bool stayed_open = false;
        bool ended = false;
    };

    // The window as the administration window opens it; while it is shown
    // modal the activity is chosen and performed, as a user would.
    Run perform(bool backup, const std::string& active, const std::string& backupFolder)
    {
        Run run;
        driver.on_modal("frmBackup", [&](forms::Form& form) {
            auto& w = static_cast<frmBackup&>(form);
            run.active_caption = w.Label4.caption();
            run.backup_caption = w.Label5.caption();
            (backup ? w.Option1 : w.Option2).set_value(true, forms::FireEvents::Yes);
            w.Command1.on_click();
            run.stayed_open = forms::is_loaded<frmBackup>();
            if (run.stayed_open)
                w.Command15.on_click();
        });
        try {
            ShowBackupRestore(active, backupFolder);
        } catch (const forms::ProgramEnded&) {
            run.ended = true;
        }
        return run;
    }

    Run backup() { return perform(true, data_folder(), backup_folder()); }
    // A backup whose writes into the backup folder fail with `code`; the
    // window stays open to say so.
    void backup_failing_with(int code)
    {
        WrappingVfs vfs;
        vfs.hooks.write = [code](const std::string& path) {
            return path.find("/backup/") != std::string::npos ? code : SQLITE_OK;
        };
        EXPECT_TRUE(backup().stayed_open);
    }
    Run restore() { return perform(false, data_folder(), backup_folder()); }
};

TEST_F(BackupRestoreTest, BackupThenRestoreBringsTheSavedRowsBackAndEndsTheProgram)
{
    add_item({ .id = "KEPT-1" });
    EXPECT_FALSE(backup().stayed_open) << driver.last_box().text;
    EXPECT_EQ(rows_of(backup_file(), "SELECT e_ID FROM Equip"), (Rows { { "KEPT-1" } }));
    EXPECT_EQ(log_lines(), std::vector<std::string> { "Database backup performed." });
    EXPECT_EQ(box_titles(), std::vector<std::string> { "Success" });
    EXPECT_EQ(driver.last_box().text, "Backup has been completed.");
    add_item({ .id = "LATER-2" });
    driver.clear_boxes();
    services::state().keys.gBypassConfirm = true; // the restore's box shows all the same
    const Run run = restore();
    EXPECT_TRUE(run.ended);
    EXPECT_FALSE(run.stayed_open);
    EXPECT_TRUE(driver.ended());
    EXPECT_EQ(rows("SELECT e_ID FROM Equip"), (Rows { { "KEPT-1" } }));
    EXPECT_EQ(log_lines(), (std::vector<std::string> { "Database backup performed.", "Database restoration performed." }));
    EXPECT_EQ(box_titles(), std::vector<std::string> { "Success" });
    EXPECT_EQ(driver.last_box().text, "Restoration has been completed.\r\nYou will need to restart this application.");
    EXPECT_FALSE(std::filesystem::exists(equipment_db() + "-wal"));
    for (const auto& entry : std::filesystem::directory_iterator(root / "data"))
        EXPECT_EQ(entry.path().filename(), "gEInfo.mdb") << "left behind: " << entry.path();
}

// The copy is taken through the database, not the file: rows committed by a
// connection that is still open sit in its log, not yet in the file.
TEST_F(BackupRestoreTest, BackupOfAnOpenDatabaseHoldsTheChangesStillInItsLog)
{
    auto open = dao::OpenDatabase(equipment_db());
    open.Execute("INSERT INTO Equip (e_ID, e_Cat) VALUES ('IN-LOG', 'GENERAL')", dao::dbFailOnError);
    ASSERT_TRUE(std::filesystem::exists(equipment_db() + "-wal"));
    ASSERT_GT(std::filesystem::file_size(equipment_db() + "-wal"), 0u);

    backup();
    open.Close();
    EXPECT_EQ(rows_of(backup_file(), "SELECT e_ID FROM Equip"), (Rows { { "IN-LOG" } }));
}

// A backup name, or a live database, that is a link is written through: the
// file it names is replaced beside itself and the link stays, so the next
// backup or start-up finds the same file.
TEST_F(BackupRestoreTest, ALinkedBackupOrDatabaseIsReplacedWhereTheLinkPoints)
{
    namespace fs = std::filesystem;
    add_item({ .id = "KEPT-1" });
    const fs::path vault = root / "vault" / "equipment.bak";
    fs::create_directories(vault.parent_path());
    fs::create_symlink(vault, backup_file());
    EXPECT_FALSE(backup().stayed_open) << driver.last_box().text;
    EXPECT_TRUE(fs::is_symlink(backup_file()));
    EXPECT_EQ(rows_of(vault.string(), "SELECT e_ID FROM Equip"), (Rows { { "KEPT-1" } }));

    const fs::path live = root / "live" / "equipment.db";
    fs::create_directories(live.parent_path());
    dao::ReleaseWriteAheadLog(equipment_db()); // the file moves alone
    fs::rename(equipment_db(), live);
    fs::create_symlink(live, equipment_db());
    add_item({ .id = "LATER-2" });
    EXPECT_TRUE(restore().ended) << driver.last_box().text;
    EXPECT_TRUE(fs::is_symlink(equipment_db()));
    EXPECT_EQ(rows_of(live.string(), "SELECT e_ID FROM Equip"), (Rows { { "KEPT-1" } }));
    for (const fs::path& folder : { root / "vault", root / "live", root / "data", root / "backup" })
        for (const auto& entry : fs::directory_iterator(folder))
            for (const char* temporary : { ".NEW", ".RESTORE", "-wal", "-shm", "-journal" })
                EXPECT_EQ(entry.path().filename().string().find(temporary), std::string::npos)
                    << "left behind: " << entry.path();
}

TEST_F(BackupRestoreTest, SecondBackupReplacesTheFirstAndKeepsTheLiveFilesMode)
{
    ::chmod(equipment_db().c_str(), 0640);
    add_item({ .id = "FIRST" });
    backup();
    execute("UPDATE Equip SET e_ID = 'SECOND'");
    backup();
    EXPECT_EQ(rows_of(backup_file(), "SELECT e_ID FROM Equip"), (Rows { { "SECOND" } }));
    EXPECT_EQ(mode_of(backup_file()), 0640u);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(root / "backup"))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string> { "GEINFO.BAK" });
}

// Same folder for both, a drive-root style folder with its final "\", and
// a backup stored in lower case.
TEST_F(BackupRestoreTest, FoldersAsTheAdministrationWindowGivesThem)
{
    const Run run = perform(true, data_folder() + "\\", data_folder() + "\\");
    EXPECT_EQ(run.active_caption, data_folder());
    EXPECT_EQ(run.backup_caption, data_folder());
    EXPECT_TRUE(std::filesystem::exists(root / "data" / "GEINFO.BAK"));

    std::filesystem::rename(root / "data" / "GEINFO.BAK", root / "backup" / "geinfo.bak");
    EXPECT_EQ(FindBackupFile(backup_folder()), (root / "backup" / "geinfo.bak").string());
    EXPECT_TRUE(restore().ended);
}

// A backup in write-ahead-log mode, as a copy of the live file made by hand
// is, alone or with a log that still holds a row: the restore brings back
// every row, and the backup folder keeps the files it had, byte for byte,
// and gets none beside them.
TEST_F(BackupRestoreTest, ARestoreOnlyReadsTheBackupAndLeavesItsFolderAsItWas)
{
    add_item({ .id = "IN-FILE" });
    const std::string backup = (root / "backup" / "geinfo.bak").string();
    const auto folder_bytes = [&] { // each file's name and a digest of its bytes
        std::map<std::string, std::size_t> files;
        for (const auto& entry : std::filesystem::directory_iterator(root / "backup"))
            files[entry.path().filename().string()] = std::hash<std::string> {}(bytes_of(entry.path().string()));
        return files;
    };
    for (const bool with_log : { false, true }) {
        SCOPED_TRACE(with_log ? "with its log" : "alone");
        std::filesystem::remove_all(root / "backup");
        std::filesystem::create_directories(root / "backup");
        std::filesystem::copy_file(equipment_db(), backup);
        ASSERT_EQ(bytes_of(backup).at(18), 2) << "the live file is in write-ahead-log mode";
        if (with_log) {
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(backup.c_str(), &db), SQLITE_OK);
            sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            sqlite3_exec(db, "INSERT INTO Equip (e_ID, e_Cat) VALUES ('IN-LOG', 'GENERAL')", nullptr, nullptr, nullptr);
            sqlite3_close(db);
            std::filesystem::remove(backup + "-shm");
            ASSERT_GT(std::filesystem::file_size(backup + "-wal"), 0u);
        }
        const auto before = folder_bytes();
        driver.clear_boxes();

        EXPECT_TRUE(restore().ended) << driver.last_box().text;

        EXPECT_EQ(folder_bytes(), before);
        EXPECT_EQ(rows("SELECT e_ID FROM Equip ORDER BY e_ID"),
            with_log ? (Rows { { "IN-FILE" }, { "IN-LOG" } }) : Rows { { "IN-FILE" } });
        execute("DELETE FROM Equip WHERE e_ID = 'IN-LOG'");
    }
}

// Every refused or failed copy: a critical box with the reason, nothing
// logged, the live file as it was byte for byte, the window still open.
TEST_F(BackupRestoreTest, AFailedRestoreLeavesTheLiveFileAsItWas)
{
    add_item({ .id = "LIVE" });
    std::filesystem::create_directories(root / "elsewhere");
    {
        // A sound database that is not an equipment database.
        sqlite3* other = nullptr;
        sqlite3_open((root / "elsewhere" / "GEINFO.BAK").c_str(), &other);
        sqlite3_exec(other, "CREATE TABLE Unrelated (x)", nullptr, nullptr, nullptr);
        sqlite3_close(other);
    }
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* title;
    };
    const std::string good_backup = (root / "good.bak").string();
    std::filesystem::copy_file(equipment_db(), good_backup);
    const Case cases[] = {
        { "no backup", [] { }, "No Database Found" },
        { "not a database", [&] { write_bytes(backup_file(), "this is a text file, not a database\n"); },
            "Restore Failed" },
        { "damaged backup",
            [&] {
                std::string bytes = bytes_of(good_backup);
                for (std::size_t at = 4096; at < bytes.size(); at += 7)
                    bytes[at] = static_cast<char>(0xA5);
                write_bytes(backup_file(), bytes);
            },
            "Restore Failed" },
        { "another kind of database",
            [&] { std::filesystem::copy_file(root / "elsewhere" / "GEINFO.BAK", backup_file()); }, "Restore Failed" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(backup_file());
        c.arrange();
        const std::string before = bytes_of(equipment_db());
        driver.clear_boxes();
        const Run run = restore();
        EXPECT_FALSE(run.ended);
        EXPECT_TRUE(run.stayed_open);
        EXPECT_EQ(box_titles(), std::vector<std::string> { c.title });
        EXPECT_EQ(driver.last_box().icon, forms::vbCritical);
        EXPECT_EQ(bytes_of(equipment_db()), before);
        EXPECT_TRUE(log_lines().empty());
        EXPECT_FALSE(driver.ended());
    }
}

TEST_F(BackupRestoreTest, RestoreIsRefusedWhileAnotherConnectionHoldsTheLiveFile)
{
    backup();
    auto holder = dao::OpenDatabase(equipment_db());
    holder.Execute("INSERT INTO Equip (e_ID, e_Cat) VALUES ('HELD', 'GENERAL')", dao::dbFailOnError);
    driver.clear_boxes();
    EXPECT_FALSE(restore().ended);
    EXPECT_EQ(box_titles(), std::vector<std::string> { "Restore Failed" });
    EXPECT_EQ(rows_of(equipment_db(), "SELECT e_ID FROM Equip"), (Rows { { "HELD" } }));
    holder.Close();
}

TEST_F(BackupRestoreTest, AFailureAtAnyWriteOfTheRestoreLeavesTheLiveFileByteForByte)
{
    add_item({ .id = "IN-BACKUP" });
    backup();
    execute("UPDATE Equip SET e_ID = 'LIVE-NOW'");
    const std::string before = bytes_of(equipment_db());
    bool completed = false;
    int failed_runs = 0;
    for (int failing = 1; failing < 200 && !completed; ++failing) {
        SCOPED_TRACE(failing);
        driver.clear_boxes();
        {
            WrappingVfs vfs;
            int writes = 0;
            vfs.hooks.write = [&](const std::string& path) {
                if (path.find("/data/") == std::string::npos)
                    return SQLITE_OK;
                return ++writes == failing ? SQLITE_IOERR_WRITE : SQLITE_OK;
            };
            completed = restore().ended;
        }
        if (!completed) {
            ++failed_runs;
            EXPECT_EQ(box_titles(), std::vector<std::string> { "Restore Failed" });
            ASSERT_EQ(bytes_of(equipment_db()), before);
        }
    }
    EXPECT_TRUE(completed);
    EXPECT_GT(failed_runs, 3);
    EXPECT_EQ(rows("SELECT e_ID FROM Equip"), (Rows { { "IN-BACKUP" } }));
    EXPECT_EQ(log_lines().back(), "Database restoration performed.");
}

// A database is restored onto a plain file, or through a link onto the
// file it names; a device under its name, or at the end of its link, is
// refused with the restore's failure box and stays what it is.
TEST_F(BackupRestoreTest, ARestoreReplacesOnlyAPlainFileAndKeepsADevice)
{
    namespace fs = std::filesystem;
    enum class Name { File, LinkToFile, Device, LinkToDevice };
    const struct {
        const char* label;
        Name name;
    } kinds[] = {
        { "a plain file", Name::File },
        { "a link to a plain file", Name::LinkToFile },
        { "a device", Name::Device },
        { "a link to a device", Name::LinkToDevice },
    };
    add_item({ .id = "IN-BACKUP" });
    backup();
    dao::ReleaseWriteAheadLog(equipment_db()); // the file moves alone
    const std::string live = equipment_db();
    const fs::path elsewhere = root / "elsewhere";
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.label);
        fs::remove_all(elsewhere);
        fs::create_directories(elsewhere);
        const fs::path real = elsewhere / (kind.name == Name::LinkToFile ? "equipment.db" : "always-full");
        const std::string database = bytes_of(backup_file());
        fs::remove(live);
        switch (kind.name) {
        case Name::File:
            write_bytes(live, database);
            break;
        case Name::LinkToFile:
            write_bytes(real.string(), database);
            fs::create_symlink(real, live);
            break;
        case Name::Device:
        case Name::LinkToDevice: {
            // What /dev/full is, made here: the real one is never offered.
            const std::string device = kind.name == Name::Device ? live : real.string();
            if (::mknod(device.c_str(), S_IFCHR | 0666, ::makedev(1, 7)) != 0)
                GTEST_SKIP() << "this process may not make a device";
            if (kind.name == Name::LinkToDevice)
                fs::create_symlink(real, live);
            break;
        }
        }
        if (kind.name == Name::File || kind.name == Name::LinkToFile)
            execute("UPDATE Equip SET e_ID = 'LIVE-NOW'");
        driver.clear_boxes();
        const std::size_t logged = log_lines().size();

        const Run run = restore();

        const bool is_device = kind.name == Name::Device || kind.name == Name::LinkToDevice;
        EXPECT_EQ(fs::is_symlink(live), kind.name == Name::LinkToFile || kind.name == Name::LinkToDevice);
        if (!is_device) {
            EXPECT_TRUE(run.ended) << driver.last_box().text;
            EXPECT_EQ(box_titles(), std::vector<std::string> { "Success" });
            EXPECT_EQ(rows("SELECT e_ID FROM Equip"), (Rows { { "IN-BACKUP" } }));
            EXPECT_EQ(fs::is_regular_file(fs::symlink_status(kind.name == Name::File ? fs::path(live) : real)), true);
        } else {
            EXPECT_FALSE(run.ended);
            EXPECT_TRUE(run.stayed_open);
            EXPECT_EQ(box_titles(), std::vector<std::string> { "Restore Failed" });
            EXPECT_EQ(driver.last_box().icon, forms::vbCritical);
            EXPECT_TRUE(driver.last_box().text.starts_with("Restoring your database could not be performed.\r\n\r\n"))
                << driver.last_box().text;
            EXPECT_NE(driver.last_box().text.find("is not a plain file"), std::string::npos) << driver.last_box().text;
            EXPECT_EQ(fs::symlink_status(kind.name == Name::Device ? fs::path(live) : real).type(),
                fs::file_type::character);
            EXPECT_EQ(log_lines().size(), logged);
        }
        for (const fs::path& folder : { root / "data", elsewhere })
            for (const auto& entry : fs::directory_iterator(folder))
                for (const char* temporary : { ".RESTORE", ".keldor-", "-wal", "-shm", "-journal" })
                    EXPECT_EQ(entry.path().filename().string().find(temporary), std::string::npos)
                        << "left behind: " << entry.path();
    }
    fs::remove(live);
    write_bytes(live, bytes_of(backup_file()));
}

TEST_F(BackupRestoreTest, AFailedBackupKeepsTheEarlierBackup)
{
    add_item({ .id = "EARLIER" });
    backup();
    const std::string earlier = bytes_of(backup_file());
    execute("UPDATE Equip SET e_ID = 'NEWER'");
    driver.clear_boxes();
    backup_failing_with(SQLITE_IOERR_WRITE);
    EXPECT_EQ(box_titles(), std::vector<std::string> { "Backup Failed" });
    EXPECT_EQ(bytes_of(backup_file()), earlier);
    EXPECT_EQ(log_lines(), std::vector<std::string> { "Database backup performed." });

    driver.clear_boxes();
    EXPECT_TRUE(perform(true, data_folder(), folder("no-such-folder")).stayed_open);
    EXPECT_EQ(box_titles(), std::vector<std::string> { "Backup Failed" });
    EXPECT_NE(driver.last_box().text.find("no-such-folder"), std::string::npos);
}

TEST_F(BackupRestoreTest, ABackupOnAFullDiskSaysTheDiskIsFull)
{
    add_item({ .id = "EARLIER" });
    backup();
    const std::string earlier = bytes_of(backup_file());
    driver.clear_boxes();
    backup_failing_with(SQLITE_FULL);
    EXPECT_EQ(box_titles(), std::vector<std::string> { "Backup Failed" });
    EXPECT_EQ(driver.last_box().text, "Backing up your database could not be performed.\r\n\r\nDisk full");
    EXPECT_EQ(vb::retry_state().gLastError, "frmBackup: 61: Disk full");
    EXPECT_EQ(bytes_of(backup_file()), earlier);
}

// A folder keeps its own spelling: in capitals it would name its twin that
// differs only in case. A backup name that fits two files, neither spelt
// GEINFO.BAK, is not restored, and the box names it; a backup is written as
// GEINFO.BAK beside them, and a restore then takes that one.
TEST_F(BackupRestoreTest, FoldersKeepTheirSpellingAndABackupNameThatFitsTwoIsNotRestored)
{
    add_item({ .id = "KEPT" });
    const std::string chosen = folder("Backups");
    std::filesystem::create_directories(chosen);
    std::filesystem::create_directories(folder("BACKUPS"));
    const Run run = perform(true, data_folder(), chosen);
    EXPECT_EQ(run.backup_caption, chosen);
    EXPECT_EQ(rows_of(chosen + "/GEINFO.BAK", "SELECT e_ID FROM Equip"), (Rows { { "KEPT" } }));
    EXPECT_FALSE(std::filesystem::exists(folder("BACKUPS") + "/GEINFO.BAK"));

    std::filesystem::rename(chosen + "/GEINFO.BAK", chosen + "/geinfo.bak");
    std::filesystem::copy_file(chosen + "/geinfo.bak", chosen + "/Geinfo.Bak");
    EXPECT_EQ(FindBackupFile(chosen), "");
    const std::string live = bytes_of(equipment_db());
    driver.clear_boxes();
    const Run refused = perform(false, data_folder(), chosen);
    EXPECT_TRUE(refused.stayed_open);
    EXPECT_FALSE(refused.ended);
    EXPECT_EQ(box_titles(), std::vector<std::string> { "Ambiguous Path" });
    // The box names the file the way the disk shows it, with no "\" in it.
    EXPECT_EQ(driver.last_box().text, vb::ambiguous_path_text({ chosen + "/GEINFO.BAK" }));
    EXPECT_NE(driver.last_box().text.find("\"" + chosen + "/GEINFO.BAK\""), std::string::npos);
    EXPECT_EQ(bytes_of(equipment_db()), live);
    EXPECT_EQ(log_lines(), std::vector<std::string> { "Database backup performed." });

    execute("UPDATE Equip SET e_ID = 'NEWER'");
    const std::string twin = bytes_of(chosen + "/geinfo.bak");
    driver.clear_boxes();
    EXPECT_FALSE(perform(true, data_folder(), chosen).stayed_open) << driver.last_box().text;
    EXPECT_EQ(rows_of(chosen + "/GEINFO.BAK", "SELECT e_ID FROM Equip"), (Rows { { "NEWER" } }));
    EXPECT_EQ(bytes_of(chosen + "/geinfo.bak"), twin);
    EXPECT_EQ(bytes_of(chosen + "/Geinfo.Bak"), twin);
    EXPECT_EQ(FindBackupFile(chosen), chosen + "/GEINFO.BAK");
}

// A backup folder holding one backup in another letter case: the new
// backup is GEINFO.BAK beside it, and the older file keeps its contents.
TEST_F(BackupRestoreTest, ABackupLeavesAnOlderOneInAnotherCaseAsItWas)
{
    add_item({ .id = "OLDER" });
    backup();
    std::filesystem::rename(backup_file(), root / "backup" / "geinfo.bak");
    const std::string older = bytes_of((root / "backup" / "geinfo.bak").string());
    execute("UPDATE Equip SET e_ID = 'NEWER'");

    EXPECT_FALSE(backup().stayed_open) << driver.last_box().text;
    EXPECT_EQ(rows_of(backup_file(), "SELECT e_ID FROM Equip"), (Rows { { "NEWER" } }));
    EXPECT_EQ(bytes_of((root / "backup" / "geinfo.bak").string()), older);
    EXPECT_EQ(FindBackupFile(backup_folder()), backup_file());
}

}

}
