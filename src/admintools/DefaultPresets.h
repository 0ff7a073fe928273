#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/dao/Database.h"
#include "platform/forms/ComboBox.h"
#include "services/LookupLists.h"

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

// The presets newly picked from a list that are no longer in their lookup
// lists (another copy removed them since the lists were filled); run in the
// save's attempt, before the store.
std::vector<services::RemovedLookup> RemovedPresets(dao::Database& db, frmDefaults& w);

// The preset lists that hold lookup values (all but the percentage), each
// with its Defaults column.
struct PresetBox {
    services::LookupListBox box;
    const char* column;
};
std::vector<PresetBox> PresetLookupBoxes(frmDefaults& w);

// Whether the Defaults row as the window loaded it holds the value in the
// column: a preset kept as it is, though its value left the lists.
bool HeldPreset(const char* column, const std::string& value);

// Stores the lists' texts in the Defaults row, values bound, within the
// caller's attempt. A table without its row fails the store: a save that
// stored no presets must not say it did.
void StoreDefaultPresets(dao::Database& db, frmDefaults& w);

}
