#pragma once

#include "services/ItemLinkChanges.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace admintools {

class frmBulkDelete;

// Connects the bulk delete window's handlers; called once at start-up.
void ConnectBulkDeleteWindow();

// The administration window's "BULK DELETE": the main window's header
// picture into the window, which is then shown modally.
void ShowBulkDelete();

// Deletes every item of a category with its attachments and template
// values, and makes their children in other categories top-level items, as
// one transaction per try (KD143 after the last), and writes its
// log line as soon as it committed; returns the identifiers deleted, or
// nothing when the delete failed and every row is as it was. The removal
// of the siblings' rows that name the items commits with them, as an
// outbox entry for each sibling file (`links`, none where no sibling keeps
// such rows) whose work follows the commit (services::FinishItemLinks).
bool DeleteCategoryItems(const std::string& category, std::vector<std::string>& deletedIds,
    services::ItemLinkEntries* links = nullptr);

// The delete button: the confirmation, the delete, the sibling links of
// the deleted items, then the closing steps.
void BulkDelete(frmBulkDelete& w);

}
