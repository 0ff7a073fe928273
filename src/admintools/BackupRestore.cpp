#include "admintools/BackupRestore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <future>

#include "platform/dao/Database.h"
#include "platform/dao/DatabaseFiles.h"
#include "platform/vb/Error.h"
#include "platform/vb/Files.h"
#include "platform/vb/FileMode.h"
#include "platform/vb/PathResolver.h"
#include "platform/vb/ReplacingFile.h"
#include "platform/vb/Strings.h"
#include "services/Compaction.h"
#include "services/Databases.h"

namespace admintools {

namespace {

namespace fs = std::filesystem;

constexpr const char* kSource = "frmBackup";

void remove_quietly(const std::string& path)
{
    std::error_code ignored;
    for (const char* side : { "", "-journal", "-wal", "-shm" })
        fs::remove(path + side, ignored);
}

void require_folder(const std::string& file)
{
    std::error_code ignored;
    const fs::path folder = fs::path(file).parent_path();
    if (!folder.empty() && !fs::is_directory(folder, ignored))
        vb::raise(76, "Path not found: '" + folder.string() + "'.", kSource);
}

// A copy is only put in place once it reads back as a sound database that
// holds the equipment tables. The restore checks every page; the backup,
// written just now from a sound file, the structure only.
void check_copy(const std::string& copy, bool full_check)
{
    const dao::FileCheck check = dao::CheckFile(copy, full_check, { "Equip", "Class", "TemplateValue" });
    switch (check.verdict) {
    case dao::FileCheck::Verdict::Sound:
        return;
    case dao::FileCheck::Verdict::Unreadable:
        vb::raise(3343, "The copy cannot be read (" + check.reason + ").", kSource);
    case dao::FileCheck::Verdict::Damaged:
        vb::raise(3343, "The copy is damaged (" + check.reason + ").", kSource);
    case dao::FileCheck::Verdict::MissingTables:
        vb::raise(3343, "The file is not an equipment database.", kSource);
    }
}

// Flushes a file to disk; answers 0 or the system's error number. Runs on a
// thread of its own, so it reports rather than raises.
int flush_file(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return errno;
    const int flushed = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return flushed;
}

// The copy goes to disk while it is read back and checked: the two take
// about as long as each other, and the copy is put in place only when both
// succeeded.
void flush_and_check(const std::string& copy, bool full_check)
{
    auto flushed = std::async(std::launch::async, flush_file, copy);
    check_copy(copy, full_check);
    if (const int error = flushed.get(); error != 0)
        vb::raise_write_error(error, 75, "Cannot write '" + copy + "' (" + std::strerror(error) + ").", kSource);
}

// The copy takes the live file's mode and group: the backup holds the same
// data and the same accounts of the site reach it. A backup name that is no
// plain file (a device, a pipe) is written in place, as every file the
// program writes is, rather than replaced by a file.
void publish_backup(const std::string& copy, const std::string& original, const std::string& target)
{
    if (vb::IsWrittenInPlace(target)) {
        vb::copy_file(copy, target);
        remove_quietly(copy);
        return;
    }
    const int fd = ::open(copy.c_str(), O_RDONLY);
    if (fd >= 0) {
        vb::keep_mode_and_group(original, fd);
        ::close(fd);
    }
    std::error_code error;
    fs::rename(copy, target, error);
    if (error)
        vb::raise_write_error(error.value(), 75, "Path/File access error: '" + target + "' (" + error.message() + ").",
            kSource);
    dao::SyncFolderOf(target);
}

// The backup is only read, never opened with the database engine: opened,
// a backup in write-ahead-log mode (a copy of a live file is one) gets a log
// and an index beside it, which a reader cannot take away again. Its bytes
// are copied beside the live file instead, with the log it may have, and
// the copy is made to stand alone there.
void copy_backup(const std::string& backupFile, vb::ReplacingFile& copy)
{
    vb::copy_file_into(backupFile, copy);
    std::error_code ignored;
    if (fs::is_regular_file(backupFile + "-wal", ignored))
        vb::copy_file(backupFile + "-wal", copy.temporary() + "-wal");
    dao::ReleaseWriteAheadLog(copy.temporary());
}

// A database is a plain file. A device or a pipe under its name would be
// replaced by the copy, and lost; a link to a file is followed before this.
void require_plain_file(const std::string& file)
{
    if (vb::IsWrittenInPlace(file))
        vb::raise(75, "Path/File access error: '" + file + "' is not a plain file.", kSource);
}

}

std::string DatabaseFileIn(const std::string& activeFolder)
{
    return activeFolder + "\\" + std::string(services::kEquipmentDbName);
}

std::string BackupFileIn(const std::string& backupFolder) { return backupFolder + "\\GEINFO.BAK"; }

void BackupDatabase(const std::string& activeFolder, const std::string& backupFolder)
{
    const std::string source = vb::resolve_unambiguous(DatabaseFileIn(activeFolder));
    // A backup name that is a link is written through: the file it names is
    // replaced, beside itself, and the link stays.
    const std::string target = vb::FileNamedBy(vb::resolve_write_path(BackupFileIn(backupFolder)));
    std::error_code ignored;
    if (!fs::is_regular_file(source, ignored))
        vb::raise(3024, "Could not find file '" + source + "'.", kSource);
    require_folder(target);

    // The copy reads through the database engine, so changes still in the
    // live file's log are part of it; it is flushed before it gets its name.
    // It is the temporary of a replacing write, held while the backup runs
    // and never committed: the backup's publication renames it, and a start
    // after a killed backup removes it, where it would otherwise take the
    // room of a whole database until the next backup into that folder.
    // An earlier version's copy went under the plain name, and stays until
    // a backup into the same folder.
    remove_quietly(target + ".NEW");
    vb::ReplacingFile copy(target + ".NEW");
    try {
        dao::BackupToFile(source, copy.temporary(), kSource);
        flush_and_check(copy.temporary(), false);
        publish_backup(copy.temporary(), source, target);
    } catch (...) {
        remove_quietly(copy.temporary());
        throw;
    }
}

std::string FindBackupFile(const std::string& backupFolder)
{
    const vb::FoundPath found = vb::find_path(BackupFileIn(backupFolder));
    std::error_code not_a_file;
    if (found.ambiguous || !fs::is_regular_file(found.path, not_a_file))
        return {};
    return found.path;
}

void RestoreDatabase(const std::string& activeFolder, const std::string& backupFile)
{
    // The live file a link names is the one replaced, beside itself.
    const std::string live = vb::FileNamedBy(vb::resolve_unambiguous(DatabaseFileIn(activeFolder)));
    require_folder(live);
    require_plain_file(live);

    // The backup is copied beside the live file and checked there; only a
    // sound copy takes the live file's place. The copy is the temporary of
    // a replacing write, held while the restore runs and never committed:
    // the live file's replacement renames it, and a start after a killed
    // restore removes it.
    RemoveLeftOverRestoreCopy(live);
    vb::ReplacingFile copy(live + ".RESTORE");
    try {
        copy_backup(backupFile, copy);
        flush_and_check(copy.temporary(), true);
        services::ReplaceDatabaseFile(copy.temporary(), live);
    } catch (...) {
        remove_quietly(copy.temporary());
        throw;
    }
}

void RemoveLeftOverRestoreCopy(const std::string& live) { remove_quietly(live + ".RESTORE"); }

}
