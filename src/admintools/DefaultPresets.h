#pragma once

#include <array>

#include "platform/dao/Database.h"
#include "platform/forms/ComboBox.h"

namespace admintools {

class frmDefaults;

// The thirteen preset lists of the defaults window in the column order of
// the Defaults table (dClass ... dDepFreq).
std::array<forms::ComboBox*, 13> PresetLists(frmDefaults& w);

// Fills the thirteen lists: a blank entry, then the values of each lookup
// table (and 0% to 100% for the percentage). A failed try starts again from
// empty lists; after the last one KD331 is reported and the lists keep what
// that try added.
void FillDefaultsCombos(frmDefaults& w);

// Chooses the stored presets in the lists; a value no entry matches leaves
// its list without a choice. A failure to read the row reports KD332.
void LoadDefaultParameters(frmDefaults& w);

// Whether the window's last load read the Defaults row.
bool DefaultPresetsLoaded();

// Whether the Defaults row is still as the window last loaded it; run in
// the save's attempt, before the store.
bool DefaultPresetsAsLoaded(dao::Database& db);

// Whether each preset newly picked from a list is still in its lookup
// table (another copy may have removed it since the lists were filled);
// run in the save's attempt, before the store.
bool PickedPresetsStillListed(dao::Database& db, frmDefaults& w);

// Stores the lists' texts in the Defaults row, values bound, within the
// caller's attempt. A table without its row fails the store: a save that
// stored no presets must not say it did.
void StoreDefaultPresets(dao::Database& db, frmDefaults& w);

}
