/*
 * Gathers the picked list values that a save must check against their lists, and afterwards passes
 * those found missing on to be let go of.
 */
#include "items/commands/ListedValues.h"

#include "lookups/LookupFields.h"
#include "mainwindow/layout/frmMain.h"
#include "services/PickedEntry.h"
#include "platform/vb/Strings.h"

namespace items {

std::vector<ListedValue> PickedListValues(mainwindow::frmMain& f, const services::LoadedRow& had)
{
    std::vector<ListedValue> picked;
    for (const lookups::LookupField& field : lookups::lookup_fields(f)) {
        const std::string value = services::PickedEntry(*field.combo);
        if (value.empty())
            continue;
        // A value the loaded row already holds is not checked, so an edit can keep it even after
        // its list has lost it.
        if (services::RowHolds(had, field.equipColumn, value))
            continue;
        // value serves the comparison, while the trimmed text is kept for messages.
        picked.push_back({ field.list, value, vb::Trim(field.combo->text()) });
    }
    return picked;
}

void ShowRemovedListValues(const std::vector<ListedValue>& removed)
{
    std::vector<services::RemovedLookup> values;
    for (const ListedValue& value : removed)
        values.push_back({ value.list, value.shown });
    // Every list lets them go, the fields that held them too, so that the
    // user picks others.
    services::LetGoOfRemovedLookups(values, "Nothing was saved.", "save again");
}

}
