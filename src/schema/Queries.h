#pragma once

#include <string_view>

// Saved queries of the equipment database. Each lists one lookup table's
// values in its first column, one row per value, in the order the lookup
// editor shows them.
namespace schema::queries {

struct QueryShape {
    std::string_view name;
    std::string_view sql;
};

inline constexpr QueryShape kTemplates {
    "qryTemplates", "Select etName as Template from eTemplate order by etName asc"
};

inline constexpr QueryShape kDelivered[] = {
    { "qryCurr", "Select CurrType from Curr order by CurrType asc" },
    { "qryPeriod", "Select Period from Dep order by Period asc" },
    { "qryUnits", "Select Unit from Units order by Unit asc" },
    { "qryClass", "Select Class from Class order by Class asc" },
    { "qryOpStatus", "Select Op_Status from OpStatus order by Op_Status asc" },
    { "qryCostCenters", "Select Account from CostCenters order by Account asc" },
    { "qryBuilding", "Select Building from Building order by Building asc" },
    { "qryFloor", "Select Floor from Floor order by Floor asc" },
    { "qryLine", "Select Line from Line order by Line asc" },
    { "qryState", "Select State from State order by State asc" },
    { "qryCountry", "Select Country from Country order by Country asc" },
};

}
