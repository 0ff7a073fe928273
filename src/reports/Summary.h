#pragma once

namespace reports {

// The summary window, modal with the administration window's logo; only an
// administrator reaches it.
void ShowSummaryReport();

}
