#pragma once

#include <string>

namespace admintools {

// The one backup of the equipment database: folder\GEINFO.MDB copied to
// backupFolder\GEINFO.BAK, and back. Folders are stored the Windows way, as
// the backup window shows them; paths go through the path resolver.
//
// Neither ever removes a file before its replacement is complete: the copy
// is written under a temporary name beside its target, flushed, checked and
// then renamed over the target, which keeps its mode and group. A failure
// raises vb::Error with the reason and leaves the target as it was.

// The folders keep their own spelling; the database is named as every
// other opener names it, so both find the same file.
std::string DatabaseFileIn(const std::string& activeFolder); // "...\gEInfo.mdb"
std::string BackupFileIn(const std::string& backupFolder);   // "...\GEINFO.BAK"

// A consistent copy of the live file, also while it is open and changes
// still sit in its write-ahead log. It is written as GEINFO.BAK exactly,
// never onto a file whose name differs only in case, which FindBackupFile
// then prefers.
void BackupDatabase(const std::string& activeFolder, const std::string& backupFolder);

// The backup file as the backup folder holds it (its name compared without
// regard to case; ordinary files only), or "" when there is none or when
// several differ only in case and none is spelt GEINFO.BAK.
std::string FindBackupFile(const std::string& backupFolder);

// Replaces the live file by the backup found in the backup folder, after
// checking that the backup is a sound equipment database. Refused while
// another connection holds the live file. The backup and its folder are
// only read: nothing is written beside the backup.
void RestoreDatabase(const std::string& activeFolder, const std::string& backupFile);

// Removes the copy that a restore killed before its end left beside the
// live file `live` (a resolved path) under the copy's plain name, as
// earlier versions named it.
void RemoveLeftOverRestoreCopy(const std::string& live);

}
