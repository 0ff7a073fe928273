#pragma once

#include <string>
#include <vector>

namespace vb {
class Attempt;
}

namespace siblings {

// Removes a deleted item's rows from the sibling add-ins' files, in a fixed
// order: the inventory's associations, the maintenance add-in's work orders
// and tasks of kind 'EQUIPMENT' (gTasks.mdb, then GWOC.mdb), and the
// password store's entries whose decoded reference is the item. A sibling
// whose folder is blank is skipped. Each file's removal is one transaction;
// the first file that fails stops the removal, keeps what the files before
// it removed and gives the KD328 report. Returns normally either way.
void DeleteItemLinks(const std::string& id);

// The same removal for many items inside the caller's guarded block: each
// file is opened once and each password entry decoded once. A file's items
// go together in one savepoint; when one of them fails, that is rolled back
// and each item goes again in a savepoint of its own, so each item keeps
// exactly what a call of its own would have kept. The files commit when the
// caller's attempt completes and roll back when it fails.
//
// Answers the failure of each item whose removal stopped (its gLastError),
// in the order of `ids`, for ReportItemLinkFailures once the caller's
// attempt is over: a report's box must not wait while the files are held.
std::vector<std::string> DeleteItemLinks(vb::Attempt& attempt, const std::vector<std::string>& ids);

// The KD328 report of each failure, as a call per item would have given it.
void ReportItemLinkFailures(const std::vector<std::string>& failures);
}
