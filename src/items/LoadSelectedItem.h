#pragma once

namespace items {

// Loads the item of the listing's selected entry into the detail fields;
// does nothing while no entry is selected.
void LoadSelectedItem();

}
