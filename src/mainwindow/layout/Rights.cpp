#include "mainwindow/layout/Rights.h"

#include "mainwindow/layout/frmMain.h"

#include "services/SharedState.h"
#include "mainwindow/layout/ControlSets.h"
#include "platform/vb/Strings.h"

#include <initializer_list>

namespace mainwindow {

namespace {

using forms::Control;

// E-mail, first match wins.
bool mail_allowed(const std::string& level, const services::MailOptions& mail)
{
    if (mail.gMailDisabled)
        return false;
    if (level == "2")
        return true;
    if (level == "1" && mail.gMailAllowRegular)
        return true;
    if (level == "0" && mail.gMailAllowReadOnly)
        return true;
    return false;
}

// What the rights may rest on: nothing of a load that failed.
RightsInputs without_unread_settings(RightsInputs in)
{
    if (!in.settingsLoaded) {
        in.admin = {};
        in.mail = {};
        in.mail.gMailDisabled = true;
    }
    return in;
}

// DELETE, COPY, EDIT, RENAME and PRINT act on the item shown: while none
// is (the pane says "No item selected") a click would do nothing, so they
// are disabled.
void apply_item_command_rights(frmMain& f, const CommandRights& r)
{
    const bool shown = f.Picture9.visible();
    set_enabled({ &f.Command20 }, shown && r.print);
    set_enabled({ &f.Command3 }, shown && r.deleteItems);
    set_enabled({ &f.Command1 }, shown && r.addCopy);
    set_enabled({ &f.Command4, &f.Command59 }, shown && r.editRename);
}

}

RightsInputs RightsInputs::held()
{
    const services::SharedState& s = services::state();
    return { s.account.gAccessLevel, s.settings.gSettingsLoaded, s.admin, s.mail, s.folders.gInventoryDataPath };
}

RightsInputs RightsInputs::current() { return without_unread_settings(held()); }

std::string EffectiveAccessLevel(const RightsInputs& in)
{
    if (in.accessLevel == "0" || in.accessLevel == "1" || in.accessLevel == "2")
        return in.accessLevel;
    return "0";
}

CommandRights DecideCommandRights(const RightsInputs& given)
{
    const RightsInputs in = without_unread_settings(given);
    const std::string level = EffectiveAccessLevel(in);
    const bool administrator = level == "2";
    const bool regular = level == "1";
    const bool readOnly = level == "0";
    const services::AdminOptions& o = in.admin;

    // Each row as the policy words it: the condition under which the command is closed.
    auto unless = [](bool closed) { return !closed; };
    CommandRights r;
    r.depreciation = unless(!o.ShowFin && !administrator);
    r.help = true;
    r.reports = unless(!o.RunRep && !administrator);
    r.links = unless(!o.Links && !administrator);
    r.lastUpdateShown = o.ShowUPD || administrator;
    r.print = unless(!o.PrintOK && readOnly);
    r.mail = mail_allowed(level, in.mail);
    r.deleteItems = administrator || (regular && o.RegDel);
    const bool noAdding = readOnly || (regular && !o.RegAdd);
    r.addCopy = unless(noAdding);
    r.bulkCopyInventory = unless(noAdding) && !vb::Trim(in.inventoryDataPath).empty();
    // RENAME goes with EDIT, not with ADD and COPY.
    r.editRename = unless(readOnly || (regular && !o.RegEdit));
    r.adminMenu = administrator;
    return r;
}

void ApplyAccountRights()
{
    frmMain& f = main_window();
    const CommandRights r = DecideCommandRights(RightsInputs::current());
    set_enabled({ &f.Command64 }, r.depreciation);
    set_enabled({ &f.Command43 }, r.help);
    set_enabled({ &f.Command44 }, r.reports);
    set_enabled({ &f.Command22 }, r.links);
    set_visible({ &f.Label42, &f.Label43, &f.Label29 }, r.lastUpdateShown);
    set_enabled({ &f.Command20, &f.Command52 }, r.print);
    set_enabled({ &f.cmdMail }, r.mail);
    set_enabled({ &f.Command5 }, r.addCopy);
    set_enabled({ &f.menBCA }, r.bulkCopyInventory);
    apply_item_command_rights(f, r);
    if (r.adminMenu)
        set_enabled({ &f.Command21 }, true);
    else
        set_visible({ &f.Command21 }, false);
}

void ApplyItemCommandRights()
{
    frmMain& f = main_window();
    if (f.Command26.enabled())
        return; // an item is being added, copied or edited: edit mode set them
    apply_item_command_rights(f, DecideCommandRights(RightsInputs::current()));
}

void ShowFinancialFields(std::uint8_t& mode)
{
    if (mode != 0 && mode != 1)
        return;
    frmMain& f = main_window();
    const bool show = mode == 1;
    set_visible({ &f.Combo10, &f.Combo11, &f.Combo19, &f.Combo8, &f.Text7, &f.Text8, &f.Text9, &f.Text10, &f.Text11 },
        show);
    set_enabled({ &f.Command13, &f.Command11, &f.Command32, &f.Command33, &f.Command30, &f.Command29, &f.Command28 },
        show);
}

}
