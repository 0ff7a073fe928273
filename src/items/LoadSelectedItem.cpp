#include "items/LoadSelectedItem.h"

namespace items {

// The item records are not built yet: the detail fields stay as the listing
// rebuild left them (blank), which keeps the listing and its filters usable.
void LoadSelectedItem() { }

}
