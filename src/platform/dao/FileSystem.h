#pragma once

// What the layer asks of the file system; private to platform/dao.

#include <cstddef>
#include <string>
#include <string_view>

namespace dao::detail {

// NFS, SMB and CIFS: SQLite's WAL needs shared memory that these file
// systems cannot share between machines, so files there use the rollback
// journal.
bool is_network_file_system_type(long type);
bool on_network_file_system(const std::string& path);

// Checks, without opening it, that `resolved` may be a database file:
// raises 3024 when missing, 3044 for a folder and 3051 when unreadable.
// `shown` is the path as the caller gave it, for the message. The file is
// not opened here: closing any handle of a file drops every lock this
// process holds on it, and another program could then remove the log that
// connections of this process still use.
void check_database_file(const std::string& resolved, const std::string& shown);

// Whether the first bytes of a file are those of an SQLite file.
bool is_database_header(std::string_view firstBytes);
inline constexpr std::size_t kDatabaseHeaderSize = 16;

bool file_exists(const std::string& path);

// The URI that names a file for SQLite ("file:" and the path, with the
// characters a URI gives a meaning escaped); options follow after "?".
std::string file_uri(const std::string& path);

// Flushes a file, or a folder's entries, to disk; false on failure.
bool sync_path(const std::string& path);

std::string folder_of(const std::string& path);

}
