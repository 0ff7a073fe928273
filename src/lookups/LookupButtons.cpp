/*
 * Opens the lookup editor from the main window and brings its outcome back to the combo box.
 * kButtons ties each button to its box, its kind and the query the editor shows, and
 * ConnectLookupButtons attaches the clicks and F2. OpenLookupEditor sets up the editor, fills the
 * shared LookupRequest, shows the editor modally and then reads the request again. The order
 * matters: the request and the texts of the boxes must be taken before the editor is shown, since
 * its reload empties boxes.
 */
#include "lookups/LookupButtons.h"

#include "lookups/LookupButtonTable.h"
#include "lookups/LookupKinds.h"
#include "lookups/LookupRequest.h"
#include "lookups/frmLookup.h"

#include "services/windows/BrowseKey.h"
#include "services/Databases.h"
#include "platform/forms/Types.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Error.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lookups {

namespace {

using mainwindow::frmMain;

constexpr forms::Twips kValueColumnWidth = 8500;

// The click handlers keep references to these entries, which live as long as the program. The kind
// is also the key find_lookup_kind searches by, so the two must be spelled alike.
const LookupButton kButtons[] = {
    { "Command11", "Combo19", "CurrType", "qryCurr", "Enter a new Currency:", 50 },
    { "Command13", "Combo8", "DepPeriod", "qryPeriod", "Enter a new Depreciation Period:", 20 },
    { "Command15", "Combo4", "Units", "qryUnits", "Enter a new Unit:", 15 },
    { "Command16", "Combo5", "Units", "qryUnits", "Enter a new Unit:", 15 },
    { "Command17", "Combo6", "Units", "qryUnits", "Enter a new Unit:", 15 },
    { "Command18", "Combo7", "Units", "qryUnits", "Enter a new Unit:", 15 },
    { "Command23", "Combo2", "Category", "qryClass", "Enter a new Category (Class):", 25 },
    { "Command24", "Combo3", "OpStatus", "qryOpStatus", "Enter a new Operating State:", 50 },
    { "Command28", "Combo10", "CostCenter", "qryCostCenters", "Enter a new Cost Center:", 40 },
    { "Command34", "Combo12", "Building", "qryBuilding", "Enter a new Building:", 50 },
    { "Command35", "Combo13", "Floor", "qryFloor", "Enter a new Floor:", 50 },
    { "Command36", "Combo14", "Line", "qryLine", "Enter a new Line:", 50 },
    { "Command37", "Combo15", "State", "qryState", "Enter a new State / Province:", 50 },
    { "Command38", "Combo16", "Country", "qryCountry", "Enter a new Country:", 50 },
    { "Command41", "Combo18", "Template", "qryTemplates", "Enter a new Template name:", 25 },
};

// Width, height, depth, weight.
constexpr std::string_view kUnitCombos[] = { "Combo4", "Combo5", "Combo6", "Combo7" };


// Each step is guarded alone, so a failure leaves the others to run. The database and the record
// source are set before the refresh that reads them.
void ConfigureEditor(const LookupButton& button)
{
    auto& w = forms::instance<frmLookup>(); // loads the editor when needed
    vb::skip_on_error([&] { w.Data1.set_database_name(services::EquipmentDbPath()); });
    vb::skip_on_error([&] { w.Data1.set_record_source(button.query); });
    vb::skip_on_error([&] { w.Data1.refresh(); });
    vb::skip_on_error([&] { w.Label2.set_caption(button.prompt); });
    vb::skip_on_error([&] { w.Text1.set_max_length(button.maxLength); });
    vb::skip_on_error([&] { w.MSFlexGrid1.set_col_width(0, kValueColumnWidth); });
}

// Hands the editor its kind and SQL statements. The result is emptied because OpenLookupEditor
// takes any text found there afterwards as the value chosen, and one left from an earlier opening
// would be put in the wrong box.
void FillRequest(const LookupButton& button)
{
    LookupRequest& request = lookup_request();
    request.gLookupKind = button.kind;
    if (const LookupKind* kind = find_lookup_kind(button.kind)) {
        request.gLookupInsertSql = kind->insertSql;
        request.gLookupDeleteSql = kind->deleteSql;
        request.gLookupInUseSql = kind->inUseSql;
    }
    request.gLookupResult = "";
}

// The name must belong to a combo box of the form; a control of another type makes the cast throw
// std::bad_cast.
forms::ComboBox& combo_named(frmMain& f, std::string_view name)
{
    return dynamic_cast<forms::ComboBox&>(*f.find(name));
}

bool is_unit_combo(std::string_view combo)
{
    for (std::string_view unit : kUnitCombos)
        if (unit == combo)
            return true;
    return false;
}

// The texts of the other unit boxes, which the editor's reload empties.
std::vector<std::pair<forms::ComboBox*, std::string>> OtherUnitTexts(frmMain& f, const LookupButton& button)
{
    std::vector<std::pair<forms::ComboBox*, std::string>> texts;
    // Only the unit boxes share a list. For Command16, whose box is Combo5, the texts of Combo4,
    // Combo6 and Combo7 are kept; for a button such as Command34 nothing is.
    if (!is_unit_combo(button.combo))
        return texts;
    for (std::string_view unit : kUnitCombos)
        if (unit != button.combo)
            texts.emplace_back(&combo_named(f, unit), combo_named(f, unit).text());
    return texts;
}

// Sets the text with its events, so the box's handlers run. A text the list does not hold raises
// vb::Error, which the callers pass over or handle.
void PutBack(forms::ComboBox& combo, const std::string& text)
{
    combo.set_text(text, forms::FireEvents::Yes);
}

}

// The span views the static table, so it stays valid after the call.
std::span<const LookupButton> lookup_buttons() { return kButtons; }

forms::CommandButton& button_of(frmMain& f, const LookupButton& button)
{
    return dynamic_cast<forms::CommandButton&>(*f.find(button.button));
}

forms::ComboBox& combo_of(frmMain& f, const LookupButton& button) { return combo_named(f, button.combo); }

void OpenLookupEditor(const LookupButton& button)
{
    frmMain& f = mainwindow::main_window();
    forms::ComboBox& combo = combo_of(f, button);
    ConfigureEditor(button);
    FillRequest(button);
    LookupRequest& request = lookup_request();
    // Read before the editor is shown, while the box still has its text.
    vb::skip_on_error([&] { request.gLookupPrevText = combo.text(); });
    const auto otherUnits = OtherUnitTexts(f, button);

    // Modal, so the lines below run once the editor is done. If showing it fails, the result is
    // still empty and the earlier text is put back.
    vb::skip_on_error([&] { forms::instance<frmLookup>().show(forms::Modal::Yes); });

    // A text that is no longer in the list is left alone.
    for (const auto& [unit, text] : otherUnits)
        vb::skip_on_error([unit = unit, &text = text] { PutBack(*unit, text); });
    // A value from the editor wins over the earlier text, and the function ends here even when the
    // box does not take it.
    if (!request.gLookupResult.empty()) {
        // A value stored with blanks around it matches no (trimmed) entry.
        vb::skip_on_error([&] { PutBack(combo, request.gLookupResult); });
        return;
    }
    if (request.gLookupPrevText.empty())
        return; // the box keeps what the editor's reload left
    // Caught here rather than skipped, because the failure itself tells that the earlier text has
    // left the list.
    try {
        PutBack(combo, request.gLookupPrevText);
    } catch (const vb::Error&) {
        // The value the box showed was deleted: start the list afresh.
        vb::skip_on_error([&] { combo.clear(); });
        // The kind's own filler reads the table again, so the list ends up with the values now
        // stored and the deleted text is gone from the box.
        if (const LookupKind* kind = find_lookup_kind(button.kind))
            kind->filler();
    }
}

void ConnectLookupButtons()
{
    forms::connect<frmMain>([](frmMain& f) {
        for (const LookupButton& button : kButtons) {
            // Captures the table entry by reference, which is sound because kButtons is static and
            // outlives the handler.
            button_of(f, button).on_click = [&button] { OpenLookupEditor(button); };
            // The main window's own key handling of the combo boxes, when
            // connected, runs the button for F2 itself.
            forms::ComboBox& combo = combo_of(f, button);
            if (combo.on_key_down)
                continue;
            services::BrowseOnF2(combo, button_of(f, button));
        }
    });
}

}
