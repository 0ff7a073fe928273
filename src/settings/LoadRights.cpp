#include "settings/LoadRights.h"

#include <cstdint>
#include <initializer_list>

#include "services/SharedState.h"
#include "mainwindow/layout/ControlSets.h"
#include "mainwindow/layout/Rights.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/vb/Error.h"

namespace settings {

namespace {

using forms::Control;
using mainwindow::set_enabled;
using mainwindow::set_visible;

// The switches as the load has just read them; `loaded` false decides as
// for settings that could not be read.
mainwindow::CommandRights decide(const std::string& accessLevel, bool loaded)
{
    // Not RightsInputs::current(): during a load the switches just read
    // count before the load is marked as done.
    mainwindow::RightsInputs in = mainwindow::RightsInputs::held();
    in.accessLevel = accessLevel;
    in.settingsLoaded = loaded;
    return mainwindow::DecideCommandRights(in);
}

// The financial cover and the first setting of the check-out entry are
// applied only here; returning to view mode leaves them alone.
void apply(const mainwindow::CommandRights& r)
{
    mainwindow::frmMain& f = mainwindow::main_window();
    set_enabled({ &f.Command44 }, r.reports);
    set_enabled({ &f.Command22 }, r.links);
    set_visible({ &f.Label42, &f.Label43, &f.Label29 }, r.lastUpdateShown);
    set_enabled({ &f.Command20, &f.Command52 }, r.print);
    set_enabled({ &f.Command3 }, r.deleteItems);
    set_enabled({ &f.Command1, &f.Command5 }, r.addCopy);
    set_enabled({ &f.menBCA, &f.menCheckOut }, r.bulkCopyInventory);
    set_enabled({ &f.Command4, &f.Command59 }, r.editRename);

    std::uint8_t financial = r.depreciation ? 1 : 0;
    vb::skip_on_error([&] { mainwindow::ShowFinancialFields(financial); });
    set_visible({ &f.Picture27 }, !r.depreciation);
    set_enabled({ &f.Command64 }, r.depreciation);

    set_visible({ &f.Command21 }, r.adminMenu);
}

}

void ApplyLoadRights(const std::string& accessLevel) { apply(decide(accessLevel, true)); }

void ApplyMailRights(const std::string& accessLevel)
{
    set_enabled({ &mainwindow::main_window().cmdMail }, decide(accessLevel, true).mail);
}

void ApplyRightsWithoutSettings()
{
    apply(decide(services::state().account.gAccessLevel, false));
    mainwindow::frmMain& f = mainwindow::main_window();
    set_enabled({ &f.cmdMail, &f.menCheckOut }, false);
}

}
