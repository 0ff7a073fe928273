#include "settings/LoadRights.h"

#include <cstdint>
#include <initializer_list>

#include "addin/SharedState.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "settings/PendingServices.h"

namespace settings {

namespace {

using forms::Control;

void set_enabled(std::initializer_list<Control*> controls, bool enabled)
{
    for (Control* control : controls)
        vb::skip_on_error([&] { control->set_enabled(enabled); });
}

void set_visible(std::initializer_list<Control*> controls, bool visible)
{
    for (Control* control : controls)
        vb::skip_on_error([&] { control->set_visible(visible); });
}

void apply_financial_section(mainwindow::frmMain& f, bool shown)
{
    std::uint8_t mode = shown ? 1 : 0;
    vb::skip_on_error([&] { pending::ShowFinancialFields(mode); });
    set_visible({ &f.Picture27 }, !shown);
    set_enabled({ &f.Command64 }, shown);
}

}

std::string RightsLevel(const std::string& accessLevel)
{
    if (accessLevel == "0" || accessLevel == "1" || accessLevel == "2")
        return accessLevel;
    return "0";
}

void ApplyLoadRights(const std::string& accessLevel)
{
    const std::string level = RightsLevel(accessLevel);
    const bool administrator = level == "2";
    const bool regular = level == "1";
    const bool readOnly = level == "0";
    const addin::AdminOptions& o = addin::state().admin;
    mainwindow::frmMain& f = mainwindow::main_window();

    set_enabled({ &f.Command44 }, o.RunRep || administrator);
    set_enabled({ &f.Command22 }, o.Links || administrator);
    set_visible({ &f.Label42, &f.Label43, &f.Label29 }, o.ShowUPD || administrator);
    set_enabled({ &f.Command20, &f.Command52 }, o.PrintOK || !readOnly);
    set_enabled({ &f.Command3 }, administrator || (regular && o.RegDel));

    const bool adding = !(readOnly || (regular && !o.RegAdd));
    set_enabled({ &f.Command1, &f.Command5 }, adding);
    const bool inventory = !vb::Trim(addin::state().folders.gInventoryDataPath).empty();
    set_enabled({ &f.menBCA, &f.menCheckOut }, adding && inventory);

    set_enabled({ &f.Command4, &f.Command59 }, !(readOnly || (regular && !o.RegEdit)));
    apply_financial_section(f, o.ShowFin || administrator);
    set_visible({ &f.Command21 }, administrator);
}

void ApplyMailRights(const std::string& accessLevel)
{
    const std::string level = RightsLevel(accessLevel);
    const addin::MailOptions& m = addin::state().mail;
    if (level == "2" || m.gMailDisabled)
        return;
    const bool allowed = (level == "1" && m.gMailAllowRegular) || (level == "0" && m.gMailAllowReadOnly);
    set_enabled({ &mainwindow::main_window().cmdMail }, allowed);
}

void ApplyReadOnlyRights()
{
    ApplyLoadRights("0");
    mainwindow::frmMain& f = mainwindow::main_window();
    set_enabled({ &f.cmdMail, &f.menCheckOut }, false);
}

}
