#pragma once

#include <string>

namespace admintools {

class frmXFer;

// Connects the transfer window's handlers; called once at start-up.
void ConnectTransferWindow();

// Fills both category lists of the transfer window (loading it); KD160
// after the last try.
void LoadTransferCategories();

// The chart's transfer button: the lists filled, the header picture set,
// the window shown modally.
void ShowCategoryTransfer();

// The move itself: every item of one category into the other, values bound,
// one transaction per try; KD143 after the last. Its log line is written as
// soon as it committed. True when it committed.
bool TransferCategory(const std::string& from, const std::string& to);

// The transfer button: the refusals in order (FROM blank, TO blank, the
// same category), then the move as one transaction per try (KD143 after
// the last) with its log line, and only after its commit "Success" (unless
// bypassed), the windows closed and the chart shown again.
void TransferButton(frmXFer& w);

}
