#pragma once

namespace schema {

struct DataFiles;

// Brings the equipment database to the current version once per start-up:
// runs, in version order, every upgrade step whose marker is missing, with
// the upgrade notice shown while they run. Reports its own failures.
void CheckVersions(const DataFiles& files);

}
