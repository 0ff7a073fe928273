/*
 * Holds the one edit state the item commands share and derives the loaded item's key from it.
 */
#include "items/ItemEditState.h"

#include "mainwindow/layout/EditModeState.h"

namespace items {

ItemEditState& edit_state()
{
    static ItemEditState state;
    return state;
}

std::optional<std::string> LoadedItemId()
{
    const services::LoadedRow& loaded = edit_state().gLoadedItem;
    // COPY runs in mode "ADD" too, so a new item yields no key.
    if (mainwindow::edit_mode_state().gEditMode == "ADD" || !loaded.loaded())
        return std::nullopt;
    return loaded.key();
}

}
