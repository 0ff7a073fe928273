#pragma once

namespace startup {

// Removes what writes killed before their end left behind, wherever the
// program wrote it; what a running copy of the program writes stays.
void RemoveWhatKilledWritesLeft();

}
