/*
 * Calls to either function return at once and change nothing.
 */
#include "settings/PendingServices.h"

namespace settings::pending {

void SetColourPreview(int, forms::Color) { }
void LoadStartupFilterLists() { }

}
