#pragma once

#include <string>

namespace items {

// What DELETE and REN do when the item they would change is no longer
// stored as this copy loaded it. Gone (another copy deleted it): it is let
// go of everywhere with the one box that says it does not exist. Still
// stored but changed, or renamed by another copy (every window then holds
// it under its new identifier): the box that says another user changed it, then
// its card is loaded again, so that the next command acts on the item as
// it is now. A lookup that failed has been reported (KD122) and changes
// nothing. True when the item is gone.
bool MeetItemChangedElsewhere(const std::string& id);

}
