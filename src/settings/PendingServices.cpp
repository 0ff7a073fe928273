#include "settings/PendingServices.h"

namespace settings::pending {

void LoadReportOptions() { }
void LoadReplacementTags() { }
void LoadReportTitles() { }

void SetReportGridFontSize(float) { }

void SetColourPreview(int, forms::Color) { }
void LoadStartupFilterLists() { }

}
