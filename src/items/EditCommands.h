#pragma once

namespace items {

// ADD: a blank item, preset from the defaults for new items, open for typing.
void AddItem();
// COPY: a new item with every value of the shown one but its identifier.
// Does nothing while no item is shown or no entry is selected.
void CopyItem();
// EDIT: the shown item open for change, its identifier locked. Does nothing
// while no item is shown or no entry is selected.
void EditItem();
// ABORT: drops the changes and shows the stored item again, or no item when
// no entry is selected, the listing first taking in what other copies
// changed while it was locked.
void AbortEdit();

// Presets the lists of a new item from the one row of Defaults; a value
// that is none of its list's entries leaves that list as it is. One try,
// nothing reported.
void ApplyItemDefaults();

}
