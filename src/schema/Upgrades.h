#pragma once

#include <string_view>

namespace schema {

struct DataFiles;

// The upgrade steps of the equipment database, each named after the version
// that introduced it. A step opens the files it needs itself, reports its own
// failures and lets no error out.
void UpgradeV20(const DataFiles& files);
void UpgradeV23(const DataFiles& files);
void UpgradeV25(const DataFiles& files);
void UpgradeV27(const DataFiles& files);
void UpgradeV30(const DataFiles& files);
void UpgradeV35(const DataFiles& files);
void UpgradeV37(const DataFiles& files);
void UpgradeV38(const DataFiles& files);
void UpgradeV40(const DataFiles& files);
void UpgradeV45(const DataFiles& files);
void UpgradeV47(const DataFiles& files);
void UpgradeV50(const DataFiles& files);
void UpgradeV51(const DataFiles& files);

struct UpgradeStep {
    std::string_view name; // also its version marker's key
    void (*run)(const DataFiles& files);
};

// In the order the driver tests their markers and runs them.
inline constexpr UpgradeStep kUpgradeSteps[] = {
    { "V20", UpgradeV20 },
    { "V23", UpgradeV23 },
    { "V25", UpgradeV25 },
    { "V27", UpgradeV27 },
    { "V30", UpgradeV30 },
    { "V35", UpgradeV35 },
    { "V37", UpgradeV37 },
    { "V38", UpgradeV38 },
    { "V40", UpgradeV40 },
    { "V45", UpgradeV45 },
    { "V47", UpgradeV47 },
    { "V50", UpgradeV50 },
    { "V51", UpgradeV51 },
};

}
