#pragma once

// What the layer asks of the file system; private to platform/dao.

#include <string>

namespace dao::detail {

// NFS, SMB and CIFS: SQLite's WAL needs shared memory that these file
// systems cannot share between machines, so files there use the rollback
// journal.
bool is_network_file_system_type(long type);
bool on_network_file_system(const std::string& path);

// Checks, without changing it, that `resolved` is a database file: raises
// 3024 when missing, 3044 for a folder, 3051 when unreadable and 3343 when
// it is not an SQLite file (an empty file included). `shown` is the path
// as the caller gave it, for the message.
void check_database_file(const std::string& resolved, const std::string& shown);

bool file_exists(const std::string& path);

// Flushes a file, or a folder's entries, to disk; false on failure.
bool sync_path(const std::string& path);

std::string folder_of(const std::string& path);

}
