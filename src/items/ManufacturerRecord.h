#pragma once

namespace items {

// The manufacturer details button (and F2 in the manufacturer list): asks
// the contacts add-in to show the record of the company in the
// manufacturer list. Without the contacts add-in it says so ("Invalid
// Link"); a company the add-in no longer holds gives "Missing Information".
void ShowManufacturerRecord();

}
