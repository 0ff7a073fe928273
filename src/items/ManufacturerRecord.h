#pragma once

#include <string>

namespace items {

// The manufacturer details button (and F2 in the manufacturer list): asks
// the contacts add-in to show the record of the company in the
// manufacturer list. Without the contacts add-in it says so ("Invalid
// Link"); a company the add-in no longer holds gives "Missing Information".
void ShowManufacturerRecord();

// The same for a company name given by another window (upper-cased and
// trimmed by the caller).
void ShowCompanyRecord(const std::string& name);

}
