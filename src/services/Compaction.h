#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace services {

// Compacts one own database, folder\file with the file named as its
// openers name it (kEquipmentDbName, kSettingsDbName or kConfigDbName of
// services/Databases.h), through a temporary copy beside it (its name with
// an "X" before the extension, "gEInfoX.mdb"), which is then renamed over
// the original: at every moment one complete database stands under the
// original name. Raises on
// failure; the original is then as it was. A temporary file left over from
// an earlier run, in any letter case, is not touched and makes the
// compaction fail, because it may be the only copy of a database an older
// procedure left. The file must not be open anywhere: an open one fails
// with error 3045.
void CompactOwnDatabase(const std::string& folder, std::string_view file);

// Puts `replacement` (a complete database file beside `target`, both paths
// already resolved) in the place of `target` by a rename, the way a
// compaction publishes its copy: the target is first taken for this process
// alone (error 3045 while another connection holds it) and its write-ahead
// log checkpointed and removed, so no stale log meets the new file; the new
// file takes the target's mode and group; a missing target is simply
// created. Raises on failure; the target is
// then as it was and the replacement is left for the caller.
void ReplaceDatabaseFile(const std::string& replacement, const std::string& target);

// Compacts the three own databases; 1 when all three were done, 0 when any
// step failed (the later ones are then not reached).
std::int16_t RRP();

}
