/*
 * Describes each lookup list of the main window as a LookupFill (failure code, query, target lists
 * and entry rule) and leaves the reading and retrying to FillLookupLists. Two fillers also rebuild
 * a listing filter from the same rows and then choose its leading entry. The percentages are made
 * up here without a database, and the parent list is passed on to its owner.
 */
#include "lookups/Fillers.h"

#include "items/ParentItemList.h"
#include "listing/Filters.h"
#include "lookups/FillLookupLists.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/dao/Recordset.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"

#include <string>

namespace lookups {

namespace {

using detail::FillLookupLists;
using detail::trimmed;
using detail::trimmedUpper;

mainwindow::frmMain& window() { return mainwindow::main_window(); }

// One space, not an empty string: it is a real entry the user can choose to leave a field blank.
const std::string kBlank = " ";

// Choosing the leading entry is a change of the filter, so its Click runs
// (and rebuilds the listing while the window is shown and nothing is edited).
void choose_leading(forms::ComboBox& filter, const char* leadingEntry)
{
    // An error here, from the box or from its Click, is passed over, so the filler still returns
    // normally.
    vb::skip_on_error([&] { filter.set_text(leadingEntry, forms::FireEvents::Yes); });
}

}

void FillTemplateCombo()
{
    // Every fill through FillLookupLists has a code of its own, so a failure report tells which
    // list could not be read.
    FillLookupLists({ "KD134", "SELECT etName FROM eTemplate order by etName ASC",
        { { &window().Combo18, kBlank } }, trimmed("etName") });
}

void FillCategoryCombo()
{
    // No blank entry: refilling is how the category field loses its choice.
    FillLookupLists({ "KD106", "SELECT Class FROM Class order by Class ASC", { { &window().Combo2, {} } },
        trimmed("Class") });
}

void FillOpStatusCombo()
{
    auto& f = window();
    // One read serves the item's field and the listing filter. The filter's leading entry is
    // chosen only after a try completed, so its Click does not run on a list that failed to fill.
    if (FillLookupLists({ "KD107", "SELECT Op_Status FROM OpStatus order by Op_Status ASC",
            { { &f.Combo3, kBlank }, { &f.Combo22, listing::kAllOperatingStates } }, trimmed("Op_Status") }))
        choose_leading(f.Combo22, listing::kAllOperatingStates);
}

void FillCostCenterCombo()
{
    FillLookupLists({ "KD108", "SELECT Account FROM CostCenters order by Account ASC",
        { { &window().Combo10, kBlank } }, trimmed("Account") });
}

void FillDepPercentCombo()
{
    auto& list = window().Combo11;
    // Each step is guarded by itself, so one that fails does not keep the rest from running. In
    // full the list has 102 entries: the blank and 101 percentages.
    vb::skip_on_error([&] { list.clear(); });
    vb::skip_on_error([&] { list.add_item(kBlank); });
    for (int n = 0; n <= 100; ++n)
        vb::skip_on_error([&] { list.add_item(std::to_string(n) + "%"); });
}

void FillDepPeriodCombo()
{
    FillLookupLists({ "KD109", "SELECT Period FROM Dep order by Period ASC", { { &window().Combo8, kBlank } },
        trimmed("Period") });
}

void FillCurrencyCombo()
{
    FillLookupLists({ "KD110", "SELECT CurrType FROM Curr order by CurrType ASC",
        { { &window().Combo19, kBlank } }, trimmed("CurrType") });
}

void FillBuildingCombo()
{
    auto& f = window();
    // As with the operating states, the filter's choice waits for a completed fill.
    if (FillLookupLists({ "KD111", "SELECT Building FROM Building order by Building ASC",
            { { &f.Combo12, kBlank }, { &f.Combo21, listing::kAllBuildings } }, trimmed("Building") }))
        choose_leading(f.Combo21, listing::kAllBuildings);
}

void FillFloorCombo()
{
    FillLookupLists({ "KD112", "SELECT Floor FROM Floor order by Floor ASC", { { &window().Combo13, kBlank } },
        trimmed("Floor") });
}

void FillLineCombo()
{
    FillLookupLists({ "KD113", "SELECT Line FROM Line order by Line ASC", { { &window().Combo14, kBlank } },
        trimmed("Line") });
}

void FillStateCombo()
{
    // The upper case is applied to the entry after the query has sorted the rows; two rows that
    // differ only in case give the same entry twice.
    FillLookupLists({ "KD114", "SELECT State FROM State order by State ASC", { { &window().Combo15, kBlank } },
        trimmedUpper("State") });
}

void FillCountryCombo()
{
    FillLookupLists({ "KD115", "SELECT Country FROM Country order by Country ASC",
        { { &window().Combo16, kBlank } }, trimmedUpper("Country") });
}

// The parent list has an owner of its own, which also keeps it following
// the items this copy and others change.
void FillParentItemCombo() { items::FillParentItemList(); }

void FillUnitCombos()
{
    auto& f = window();
    // The four boxes are emptied together and each loses its text, so a caller that wants to keep
    // the texts must take them beforehand, as OpenLookupEditor does.
    FillLookupLists({ "KD116", "SELECT Unit FROM Units order by Unit ASC",
        { { &f.Combo4, kBlank }, { &f.Combo5, kBlank }, { &f.Combo6, kBlank }, { &f.Combo7, kBlank } },
        trimmed("Unit") });
}

}
