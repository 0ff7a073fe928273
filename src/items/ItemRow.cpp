/*
 * Turns the detail fields into the row that the save writes. read_details walks the table of
 * equip_columns and stored_form picks each value's source, so names and values stay in step by
 * index.
 */
#include "items/ItemRow.h"

#include "services/SharedState.h"
#include "items/EquipRecord.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/vb/Dates.h"
#include "platform/vb/Strings.h"

namespace items {

namespace {

std::string stored_form(const EquipColumn& column, const std::string& today)
{
    switch (column.stored) {
    case Stored::Upper:
        return vb::UCase(vb::Trim(control_text(*column.control)));
    case Stored::AsTyped:
        return vb::Trim(control_text(*column.control));
    // The visible date is in the host's format; its twin is month first whatever the region.
    case Stored::Twin:
        return vb::UCase(vb::Trim(column.twin->text()));
    // Passed in, so the caller decides the date and the label's text is not read.
    case Stored::Today:
        return today;
    case Stored::Saver:
        return vb::UCase(services::state().account.gUserName);
    case Stored::Parent:
        return parent_identifier(control_text(*column.control));
    }
    return {};
}

}

ItemRow read_details(mainwindow::frmMain& f, const std::string& today)
{
    ItemRow row;
    for (const EquipColumn& column : equip_columns(f)) {
        row.columns.emplace_back(column.name);
        row.values.emplace_back(stored_form(column, today));
    }
    return row;
}

// A column the row lacks is ignored, not added.
void set_value(ItemRow& row, const std::string& column, const std::string& value)
{
    for (std::size_t i = 0; i < row.columns.size() && i < row.values.size(); ++i)
        if (vb::UCase(row.columns[i]) == vb::UCase(column))
            row.values[i] = vb::Variant(value);
}

std::string save_date()
{
    return vb::month_first_text(vb::Date());
}

std::string parent_identifier(const std::string& entry)
{
    // "P1 : PUMP" is cut to "P1 " and trimmed to "P1"; without a colon, find gives npos and substr
    // keeps everything.
    return vb::Trim(entry.substr(0, entry.find(':')));
}

}
