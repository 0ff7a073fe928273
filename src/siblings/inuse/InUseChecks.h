#pragma once

#include <string>

namespace siblings {

// Whether a sibling add-in's database still uses a lookup value, asked
// before the value is deleted. Each answers false at once while the option
// USECONSTRAINTS is off. Otherwise it reads the siblings' files in a fixed
// order, skipping a sibling whose folder is blank; the first query that
// finds a row answers true and puts that sibling's tag ("(TK)" inventory,
// "(QD)" maintenance, "(ZT)" purchasing) into `inUseTag`, which keeps its
// text on a false answer. A file or query that cannot be read counts as a
// hit for some queries and as no hit for others (see the .cpp). The value
// is compared as given; nothing is reported, logged or retried.
bool IsUnitInUse(const std::string& value, std::string& inUseTag);
bool IsCurrencyInUse(const std::string& value, std::string& inUseTag);
bool IsCostCenterInUse(const std::string& value, std::string& inUseTag);
bool IsBuildingInUse(const std::string& value, std::string& inUseTag);

}
