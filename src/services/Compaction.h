#pragma once

#include <cstdint>
#include <string>

namespace services {

// Compacts folder\base.MDB ("GEINFO", "GESECDF" or "QMAIN") through the
// temporary file folder\baseX.MDB, which is then renamed over the original:
// at every moment one complete database stands under the original name.
// Raises on failure; the original is then as it was. A temporary file left
// over from an earlier run is not touched and makes the compaction fail,
// because it may be the only copy of a database an older procedure left.
// The file must not be open anywhere: an open one fails with error 3045.
void CompactOwnDatabase(const std::string& folder, const std::string& base);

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
