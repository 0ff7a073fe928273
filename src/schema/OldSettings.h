#pragma once

namespace schema {

struct DataFiles;

// Moves the administration settings of the oldest layout (Controls in the
// equipment database, EKeys in the configuration database) into the one
// eSecurity row. Failures are skipped and never reported; the old tables are
// dropped only once all nine settings are stored, so a failure loses none.
void moveOldSettings(const DataFiles& files);

}
