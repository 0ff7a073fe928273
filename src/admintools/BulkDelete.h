#pragma once

#include "services/ItemLinkChanges.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace services {
class PickedCategories;
}

namespace admintools {

class frmBulkDelete;

// Connects the bulk delete window's handlers; called once at start-up.
void ConnectBulkDeleteWindow();

// The administration window's "BULK DELETE": the main window's header
// picture into the window, which is then shown modally.
void ShowBulkDelete();

enum class BulkDeleteOutcome {
    Deleted,
    Failed,          // reported as KD143: every row is as it was
    CategoryRemoved, // another copy removed the category: nothing was deleted
};

// Deletes every item of a category with its attachments and template
// values, and makes their children in other categories top-level items, as
// one transaction per try (KD143 after the last), and writes its log line
// as soon as it committed; `deletedIds` holds the identifiers deleted. The
// category (`picked`) must still be listed, checked in the same
// transaction: the delete of a category another copy removed deletes
// nothing, and `picked` keeps it for the box. The removal of the siblings'
// rows that name the items commits with them, as an outbox entry for each
// sibling file (`links`, none where no sibling keeps such rows) whose work
// follows the commit (services::FinishItemLinks).
BulkDeleteOutcome DeleteCategoryItems(services::PickedCategories& picked, const std::string& category,
    std::vector<std::string>& deletedIds, services::ItemLinkEntries* links = nullptr);

// The delete button: the confirmation, the delete, the sibling links of
// the deleted items, then the closing steps. A category another copy
// removed is named, leaves the list, and the window stays for another choice.
void BulkDelete(frmBulkDelete& w);

}
