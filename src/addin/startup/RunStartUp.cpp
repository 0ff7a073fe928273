#include "addin/startup/RunStartUp.h"

#include "addin/startup/LeftOverFiles.h"
#include "addin/startup/StartUpChecks.h"
#include "addin/windows/frmWait.h"

#include "services/DataLocations.h"
#include "services/EndProgram.h"
#include "services/LoggedChanges.h"
#include "services/Outbox.h"
#include "services/RetryCount.h"
#include "services/SharedState.h"
#include "services/SiteSecrets.h"
#include "services/Databases.h"
#include "services/UnreadableDatabase.h"
#include "alerts/SiteId.h"
#include "items/ItemEditState.h"
#include "items/LoadSelectedItem.h"
#include "items/LoadWarnings.h"
#include "items/OpStates.h"
#include "listing/FilterLists.h"
#include "listing/RefreshListing.h"
#include "listing/TreeGroupTypes.h"
#include "lookups/Fillers.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/forms/Driver.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/win/WindowsServices.h"
#include "printing/PrintTemplate.h"
#include "schema/CheckVersions.h"
#include "schema/DataFiles.h"
#include "settings/DisplaySettings.h"
#include "settings/LoadAdminOptions.h"
#include "settings/frmAdmin.h"
#include "siblings/LocateAddIns.h"

#include <functional>

namespace startup {

namespace {

using mainwindow::frmMain;

void step(const std::function<void()>& statement) { vb::skip_on_error(statement); }

services::SharedState& shared() { return services::state(); }

constexpr const char* kSectionColor = "14737632"; // &HE0E0E0
constexpr const char* kSectionActiveColor = "55246"; // &HD7CE

void check_date_format()
{
    step([] { shared().gMonthFirst = MonthFirst(win::GetShortDateFormat()); });
    if (!DateFormatsDiffer(shared().gMonthFirst, shared().flags.gDateFormat))
        return;
    step([] {
        forms::MsgBox("The Keldor as detected a difference between your regional settings and your preferred "
                      "date format.\r\n"
                      "Please change the preferred date format setting within your Mivo Console to match your "
                      "regional settings.",
            forms::vbCritical + forms::vbOKOnly, "Date Formatting Error");
    });
    services::EndProgram();
}

void upgrade_equipment_database()
{
    // The upgrade opens the file by itself: after a load that stopped before
    // the equipment file, it is looked at here.
    services::CheckOwnFileBeforeOpen(services::EquipmentDbPath());
    schema::CheckVersions({ shared().data.gDataPath, services::ProgramFolderTrimmed(), services::DatabasePassword() });
}

// The filters first, so the listing is built from them; then the lists of
// the detail fields, which must all be filled before the first item loads.
void fill_filters_and_listing()
{
    step(items::LoadOpStates);
    step(listing::LoadCategoryFilter);
    step(lookups::FillBuildingCombo);
    step(lookups::FillOpStatusCombo);
    step(listing::LoadCompanies);
    step(settings::LoadDisplaySettings);
    step(listing::RefreshListing);
    for (auto filler : { lookups::FillCategoryCombo, lookups::FillCostCenterCombo, lookups::FillDepPercentCombo,
             lookups::FillCurrencyCombo, lookups::FillDepPeriodCombo, lookups::FillFloorCombo,
             lookups::FillLineCombo, lookups::FillStateCombo, lookups::FillCountryCombo, lookups::FillUnitCombos,
             lookups::FillParentItemCombo, lookups::FillTemplateCombo })
        step(filler);
}

void fill_group_types(frmMain& f)
{
    step([&] { f.cboSortType.clear(); });
    for (const listing::TreeGroupType& type : listing::TreeGroupTypes())
        step([&] { f.cboSortType.add_item(type.text); });
    step([&] { f.cboSortType.set_text(listing::kStartUpGroupType, forms::FireEvents::Yes); });
}

void paint_section_buttons(frmMain& f)
{
    for (forms::CommandButton* button : { &f.Command27, &f.Command7, &f.Command8, &f.Command9, &f.Command10 })
        step([&] { button->set_back_color(forms::rgb(0xE0, 0xE0, 0xE0)); });
    step([&] { f.Command6.set_back_color(forms::rgb(155, 255, 0)); });
}

void set_caption(frmMain& f)
{
    const services::SharedState& s = shared();
    step([&] { f.set_caption(MainWindowCaption(s.paths.gSitePath, s.flags.gSiteName)); });
    if (!vb::Trim(s.paths.gSitePath).empty())
        step([&] { alerts::LoadSiteId(s.flags.gSiteName); });
}

void size_and_show(frmMain& f)
{
    step([&] {
        const bool maximize = forms::instance<settings::frmAdmin>().Check11.value() == 1;
        f.set_window_state(maximize ? forms::vbMaximized : forms::vbNormal);
    });
    // A maximized window keeps its maximized size: the start-up size is the
    // one it is restored to.
    step([&] { f.set_width(static_cast<forms::Twips>(shared().keys.gStartWidth)); });
    step([&] { f.set_height(static_cast<forms::Twips>(shared().keys.gStartHeight)); });
    step([&] { f.set_visible(true); });
    step([&] { f.List1.set_focus(); });
}

// The entry IsInListing matched: the same rule, upper-cased and trimmed.
int entry_of(const frmMain& f, const std::string& item)
{
    const std::string wanted = vb::UCase(vb::Trim(item));
    for (int i = 0; i < f.List1.list_count(); ++i)
        if (vb::UCase(vb::Trim(f.List1.list(i))) == wanted)
            return i;
    return -1;
}

// A change of selection runs the listing's Click, which loads the item.
void select_pending_item(frmMain& f)
{
    const std::string pending = shared().gAlertItemId;
    if (vb::Trim(pending).empty()) {
        if (f.List1.list_count() > 0)
            step([&] { f.List1.set_list_index(0, forms::FireEvents::Yes); });
        return;
    }
    if (listing::IsInListing(pending)) {
        step([&] { f.List1.set_list_index(entry_of(f, pending), forms::FireEvents::Yes); });
        return;
    }
    step([] {
        forms::MsgBox("The object referenced in this alert / reminder no longer exists.",
            forms::vbCritical + forms::vbOKOnly, "Invalid Object");
    });
    step([&] { f.List1.set_list_index(-1, forms::FireEvents::Yes); });
    // No entry is chosen: the card the listing's rebuild loaded, half
    // emptied by the lists filled after it, goes with its buttons, so that
    // nothing acts on fields no item stands behind.
    items::edit_state().gLoadedItem = {};
    step(listing::ShowNoItem);
}

// A long queue of such work says in the wait window how far it has come,
// in place of its "Please wait.", until it is done.
void finish_what_earlier_runs_left()
{
    const auto shown = [](const std::string& text) {
        vb::skip_on_error([&] {
            if (!forms::is_loaded<addin::frmWait>())
                return;
            addin::frmWait& w = forms::instance<addin::frmWait>();
            w.Label2.set_caption(text);
            forms::driver().paint_shown(w);
        });
    };
    const std::string waiting = forms::is_loaded<addin::frmWait>() ? forms::instance<addin::frmWait>().Label2.caption() : "";
    bool told = false;
    services::SetOutboxProgress([&](std::size_t done, std::size_t found) {
        told = true;
        shown("Earlier work: " + std::to_string(done) + " of " + std::to_string(found) + " done");
    });
    step(services::WriteLogLinesKilledRunsLeft);
    services::SetOutboxProgress({});
    if (told && !waiting.empty())
        shown(waiting);
}

}

void RunStartUp()
{
    frmMain& f = mainwindow::main_window();
    const services::StartUpFileCheck own_files_looked_at;
    step([&] { f.Timer1.set_enabled(false); });
    shared().gSectionColor = kSectionColor;
    shared().gSectionActiveColor = kSectionActiveColor;
    step(services::LoadRetryCount);
    step(siblings::LocateAddIns);
    step(settings::LoadAdminOptions);
    check_date_format();
    step(upgrade_equipment_database);
    // Lines of a run killed after its commit come before this run's. The
    // outbox's drain does the rest such a run left to do outside the file
    // too: the siblings' rows of its deleted or renamed items.
    finish_what_earlier_runs_left();
    // The item the start ends on is the one the user hears about, once,
    // after the window is shown: not the first item the listing's rebuild
    // loads before the lists are filled, nor each of its loads again.
    items::HeldLoadWarnings loadWarnings;
    fill_filters_and_listing();
    fill_group_types(f);
    paint_section_buttons(f);
    set_caption(f);
    size_and_show(f);
    select_pending_item(f);
    step(items::LoadSelectedItem);
    step([&] { loadWarnings.show(); });
    step(RemoveWhatKilledWritesLeft);
    // The listing keeps the focus it took when the window was shown: on the
    // exit button, the first Space or Enter a user types would end the program.
    step([&] { f.set_mouse_pointer(forms::vbArrow); });
}

}
