#pragma once

#include <string>

namespace services {
class PickedCategories;
}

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

enum class TransferOutcome {
    Moved,
    Failed,          // reported as KD143: nothing was moved
    CategoryRemoved, // another copy removed FROM or TO: nothing was moved
};

// The move itself: every item of one category into the other, values bound,
// one transaction per try; KD143 after the last. Both categories must still
// be listed, checked in the same transaction, so that no item is moved into
// a category that is gone, and no move of a category that is gone is said
// to be done: `picked`, made of the two, keeps those found gone. Its log
// line is written as soon as it committed.
TransferOutcome TransferCategory(services::PickedCategories& picked, const std::string& from, const std::string& to);

// The transfer button: the refusals in order (FROM blank, TO blank, the
// same category), then the move as one transaction per try (KD143 after
// the last) with its log line, and only after its commit "Success" (unless
// bypassed), the windows closed and the chart shown again. A TO category
// another copy removed is named, leaves the lists, and the window stays for
// another choice; so is FROM.
void TransferButton(frmXFer& w);

}
