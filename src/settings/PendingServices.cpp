#include "settings/PendingServices.h"

namespace settings::pending {

void LoadReportOptions() { }
void LoadReplacementTags() { }

void SetColourPreview(int, forms::Color) { }
void LoadStartupFilterLists() { }

}
