#pragma once

#include <string>

namespace schema {

struct DataFiles;

// New database files, each built complete under a temporary name and then
// given its name. Each raises when its file exists or cannot be built.

// The equipment database at its current version: the delivered tables and
// saved queries, the tables of the upgrade steps, every version marker, the
// seeded option rows, the 32 built-in reports, the empty defaults row and the
// built-in categories and operating statuses. No upgrade step runs on it.
void BuildEquipmentDatabase(const std::string& path);

// The settings database: eSecurity with its one delivered row.
void BuildSettingsDatabase(const std::string& path);

// The configuration database: eConfig with both folders at "$APP".
void BuildConfigDatabase(const std::string& path);

// The three files of a new site, each built only when it is missing.
void CreateSiteDatabases(const DataFiles& files);

// Files of the oldest supported layout, as the first upgrade step finds them:
// Equip with the fifteen columns that step drops and without the four it
// adds, the cost centre at its old width, OpStatus without its class, no
// Keys, and the old tables Controls (one row), MFG and venLink; the
// configuration database with EKeys beside eConfig.
void BuildLegacyEquipmentDatabase(const std::string& path);
void BuildLegacyConfigDatabase(const std::string& path);

}
