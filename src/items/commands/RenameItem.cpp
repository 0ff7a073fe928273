#include "items/commands/RenameItem.h"
#include "items/commands/ReselectInTree.h"

#include "services/ItemLinkChanges.h"
#include "services/LoadedRow.h"
#include "items/ItemEditState.h"
#include "items/LoadWarnings.h"
#include "services/SharedState.h"
#include "services/ItemRegistry.h"
#include "items/RenameFiles.h"
#include "items/commands/ItemChangedElsewhere.h"
#include "items/frmRename.h"
#include "listing/RefreshListing.h"
#include "lookups/Fillers.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/forms/Driver.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Error.h"
#include "platform/vb/GuardedBlock.h"
#include "platform/vb/Strings.h"

#include <string>

namespace items {

namespace {

using mainwindow::frmMain;

const vb::FailureReport kRenameReport { "KD327", "Update Failed", "Error renaming item or associated objects." };

struct RenameNames {
    std::string typed;     // as typed, its apostrophes stored as backticks
    std::string newId;     // typed, upper-cased and trimmed
    std::string currentId;
    std::string newEntry;  // the item's listing entry after the rename
};

RenameNames names_of(const frmRename& w, const frmMain& f)
{
    RenameNames n;
    n.typed = vb::Replace(w.Text2.text(), "'", "`");
    n.newId = vb::UCase(vb::Trim(n.typed));
    n.currentId = vb::UCase(vb::Trim(w.Text1.text()));
    n.newEntry = vb::Trim(n.newId + ": " + vb::Trim(f.Text2.text()));
    return n;
}

void refuse(frmRename& w, const std::string& text, const std::string& title)
{
    forms::MsgBox(text, forms::vbCritical | forms::vbOKOnly, title);
    vb::skip_on_error([&] { w.Text2.set_focus(); });
}

void refuse_taken(frmRename& w)
{
    refuse(w, "Cannot rename the item. The new equipment ID already exists!", "Duplicate Detected");
}

// Checks the new identifier as SAVE checks an identifier; a colon can reach
// the field by pasting even though it cannot be typed. The item's own
// identifier is taken, but in other letter case ("a2" as "A2") it is free
// for the item: its rows are then stored as the program stores identifiers.
bool accepted(frmRename& w, const RenameNames& n, const std::string& stored)
{
    if (n.newId.find(':') != std::string::npos) {
        refuse(w, "Equipment ID field cannot contain a COLON (:) character.", "Invalid Character");
        return false;
    }
    if (n.newId == vb::Trim(stored)) {
        refuse_taken(w);
        return false;
    }
    switch (services::LookUpItemIdBesides(n.newId, stored)) {
    case services::ItemIdLookup::Free:
        break;
    case services::ItemIdLookup::Failed:
        return false; // reported as KD122; no duplicate claimed
    case services::ItemIdLookup::Taken:
        refuse_taken(w);
        return false;
    }
    return true;
}

// The new identifier is named as parent by the item or by an item above it
// (one that names a removed item of that identifier): renamed, the item
// would be its own parent or ancestor, a loop no tree can show.
void refuse_parent_loop(frmRename& w, const RenameNames& n, const std::string& loopsAt)
{
    const std::string outcome = " Nothing was renamed. Type another equipment ID and rename again.";
    if (loopsAt == n.currentId)
        refuse(w,
            n.currentId + " names " + n.newId + " as its parent item, so renamed to " + n.newId
                + " it would be its own parent." + outcome,
            "Invalid Relationship");
    else
        refuse(w,
            "The item " + loopsAt + " above " + n.currentId + " in the hierarchy names " + n.newId
                + " as its parent item, so renamed to " + n.newId + " the item would be its own ancestor." + outcome,
            "Invalid Relationship");
}

// The siblings' rows that name the item take the new identifier after the
// commit. Where a file cannot be changed now, the item keeps its new
// identifier, the rows follow at a later run, and the user is told with the
// rename's own report; answers whether the rows are renamed.
bool rename_sibling_rows(const services::ItemLinkEntries& links)
{
    const auto failure = services::FinishItemLinks(links);
    if (!failure)
        return true;
    vb::record_last_error(*failure);
    vb::ErrorReport(kRenameReport);
    return false;
}

// What follows a completed rename; each step reports its own failure. No
// box says it succeeded where a part of it is still to come.
void finish(frmRename& w, const RenameNames& n, const services::ItemRows& item, bool whole)
{
    frmMain& f = mainwindow::main_window();
    services::AnnounceItemRenamed(item, n.newId);
    lookups::FillParentItemCombo();
    if (whole && !services::state().keys.gBypassConfirm)
        forms::MsgBox("Item successfully renamed.", forms::vbInformation | forms::vbOKOnly, "Success");
    vb::skip_on_error([&] { w.unload(); });
    items::HeldLoadWarnings loadWarnings; // the renamed item's, not the first one's the rebuild loads
    listing::RefreshChangedRows();
    vb::skip_on_error([&] { f.List1.set_text(n.newEntry, forms::FireEvents::Yes); });
    loadWarnings.show();
    ReselectInTree(f, ExpandAgain::No);
}

}

void RenameItem()
{
    frmRename& w = forms::instance<frmRename>();
    const RenameNames n = names_of(w, mainwindow::main_window());
    // The item renamed is the one loaded into the main window, as it was
    // loaded; the window shows its identifier.
    const services::LoadedRow loaded = edit_state().gLoadedItem;
    if (!accepted(w, n, loaded.key()))
        return;
    if (!loaded.loaded() || vb::UCase(loaded.key()) != n.currentId)
        return;
    RenameOutcome outcome;
    const bool renamed = vb::RetryLoop(kRenameReport, vb::AttemptLimit::OneTry,
        [&](vb::Attempt& attempt) { outcome = RenameInFiles(attempt, loaded, n.newId); });
    if (!renamed)
        return;
    switch (outcome.kind) {
    case RenameOutcome::Kind::Renamed:
        finish(w, n, outcome.item, rename_sibling_rows(outcome.links));
        break;
    case RenameOutcome::Kind::Taken:
        refuse_taken(w);
        break;
    case RenameOutcome::Kind::ParentLoop:
        refuse_parent_loop(w, n, outcome.loopsAt);
        break;
    case RenameOutcome::Kind::ChangedElsewhere:
        if (MeetItemChangedElsewhere(n.currentId))
            vb::skip_on_error([&] { w.unload(); }); // it names an item that is gone
        break;
    }
}

}
