/*
 * Edits the accounts stored in NotifyRules under OPSTATCHANGE. The first window loads them into
 * its list together with a snapshot of the table; its edit button opens a second window, which
 * offers the host's accounts for ticking and, on OK, rewrites the first window's list in memory.
 * No rule reaches the database until the first window is saved, and that save writes only while
 * the table still matches the snapshot. Load and save share the snapshot, so a successful load has
 * to come first.
 */
#include "alerts/frmMailNotify.h"

#include "alerts/HostAccounts.h"
#include "alerts/frmMailConfig.h"
#include "services/Databases.h"
#include "services/LoggedChanges.h"
#include "services/LoadedRow.h"
#include "services/SharedState.h"
#include "services/windows/WindowDesign.h"
#include "platform/dao/Database.h"
#include "platform/forms/Driver.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Error.h"
#include "platform/vb/GuardedBlock.h"
#include "platform/vb/Strings.h"

namespace alerts {

frmMailNotify::frmMailNotify()
    : Form({ .name = "frmMailNotify", .caption = "E-Mail Notifications", .width = 7755, .height = 4440 + alert_design::kFrameHeight,
          .border_style = forms::vbFixedSingle, .control_box = false,
          .min_button = false, .max_button = false, .show_in_taskbar = false,
          .back_color = alert_design::kGrey, .start_up_position = 1 })
{
    using services::window_design::load_design_picture;
    load_design_picture(Picture1, "mail-notify-title.png");
    load_design_picture(cmdEdit, "alerts-edit.png");
    load_design_picture(cmdSave, "alerts-save.png");
    load_design_picture(Command1, "mail-setup.png");
    load_design_picture(cmdClose, "alerts-close.png");
}

frmSelAccounts::frmSelAccounts()
    : Form({ .name = "frmSelAccounts", .caption = "Select Users", .width = 4815, .height = 4305 + alert_design::kFrameHeight,
          .border_style = forms::vbFixedSingle, .control_box = false,
          .min_button = false, .max_button = false, .show_in_taskbar = false,
          .back_color = alert_design::kGrey, .start_up_position = 1 })
{
    using services::window_design::load_design_picture;
    load_design_picture(cmdSave, "alerts-ok.png");
    load_design_picture(cmdYesSel, "alerts-all.png");
    load_design_picture(cmdNoSel, "alerts-none.png");
    load_design_picture(cmdClose, "alerts-close.png");
}

namespace {

const vb::FailureReport kSaveFailure { "KD350", "Update Failed", "Could not update database." };
const vb::FailureReport kLoadFailure { "KD351", "Retrieval Error", "Could not retrieve data from database." };
const vb::FailureReport kAccountsFailure { "KD352", "Retrieval Error", "Could not retrieve data from database." };

// The stored rules as the window last loaded them: the save replaces the
// whole table, so it writes only while the table is still as loaded.
services::LoadedRow& loaded_rules()
{
    static services::LoadedRow loaded;
    return loaded;
}

// The label does not follow the list by itself, so this is called after the list is refilled: on
// loading and when a selection is taken over.
void show_count(frmMailNotify& w) { w.lblCount.set_caption(std::to_string(w.List1.list_count())); }

void LoadNotifyAccounts(frmMailNotify& w)
{
    // The old snapshot is dropped first and the new one set only after a complete read, so a
    // failed load cannot leave an earlier opening's snapshot in force.
    loaded_rules() = {};
    services::LoadedRow rules;
    const bool loaded = vb::RetryLoop(kLoadFailure, [&](vb::Attempt& attempt) {
        // Cleared within the attempt, as a retry would otherwise add its accounts below those of
        // the failed try.
        w.List1.clear();
        auto db = services::OpenEquipmentDb(attempt);
        // One read transaction covers both queries, so that the snapshot and the listed accounts
        // describe the same state of the table.
        dao::ReadTransaction one_read(db);
        rules = services::LoadedRow::ReadTable(db, "NotifyRules");
        auto rs = db.OpenRecordset("Select * from NotifyRules where Rule = 'OPSTATCHANGE'");
        for (; !rs.Eof(); rs.MoveNext())
            w.List1.add_item(vb::Trim(vb::UCase(vb::text_of(rs["Account"]))));
        rs.Close();
    });
    if (!loaded)
        return;
    loaded_rules() = rules;
    show_count(w);
    if (w.List1.list_count() > 0)
        w.List1.set_list_index(0, forms::FireEvents::Yes);
}

// One transaction: a failure leaves the stored list as it was. A blank line
// names no account, so it is not stored.
void SaveNotifyAccounts(frmMailNotify& w)
{
    std::vector<std::string> accounts;
    for (int i = 0; i < w.List1.list_count(); ++i) {
        // A line " smith " is stored as "SMITH", while one of blanks trims to nothing and is left
        // out. The names are gathered before the attempts, so each retry inserts the same ones.
        std::string name = vb::Trim(vb::UCase(w.List1.list(i)));
        if (!name.empty())
            accounts.push_back(std::move(name));
    }
    const auto save = [&](vb::Attempt& attempt) {
        auto db = services::OpenEquipmentDb(attempt, dao::AttemptWork::Writes);
        // Tested on the writing connection before the delete; once the table is emptied there is
        // nothing left to compare.
        if (!loaded_rules().StillStored(db))
            return false;
        db.Execute("Delete from NotifyRules", dao::dbFailOnError);
        for (const auto& name : accounts)
            db.Execute("Insert into NotifyRules (Account, Rule) values (?, 'OPSTATCHANGE')", dao::dbFailOnError,
                { name });
        // The log entry goes through the same attempt and connection as the change it reports, so
        // the two belong together.
        services::LogWithChange(attempt, db, "Updated notification settings.");
        return true;
    };
    const bool saved = services::SaveOverLoaded(kSaveFailure, "notification list", loaded_rules(), save);
    if (!saved)
        return;
    forms::MsgBox("Notifications have been updated successfully.", forms::vbInformation | forms::vbOKOnly, "Success");
    w.unload();
}

void LoadSelectableAccounts(frmSelAccounts& s)
{
    vb::RetryLoop(kAccountsFailure, [&](vb::Attempt& attempt) {
        s.List1.clear();
        for (const auto& name : HostAccountNames(attempt))
            s.List1.add_item(name);
        // Ticked when listed for the notice, letter case told apart.
        if (forms::is_loaded<frmMailNotify>()) {
            // The ticks come from the list in the open window, not from the database, so a
            // selection not yet saved counts when this window is opened again.
            auto& notify = forms::instance<frmMailNotify>();
            for (int i = 0; i < s.List1.list_count(); ++i)
                for (int j = 0; j < notify.List1.list_count(); ++j)
                    if (s.List1.list(i) == notify.List1.list(j))
                        s.List1.set_selected(i, true, forms::FireEvents::Yes);
        }
        if (s.List1.list_count() > 0)
            s.List1.set_list_index(0, forms::FireEvents::Yes);
    });
}

void TickAll(frmSelAccounts& s, bool on)
{
    // Remembered because the loop works through every row; it is set again below, so the current
    // row stays where the user left it. A negative index, meaning no current row, is not restored.
    const int current = s.List1.list_index();
    for (int i = 0; i < s.List1.list_count(); ++i)
        s.List1.set_selected(i, on, forms::FireEvents::Yes);
    if (current >= 0 && current < s.List1.list_count())
        s.List1.set_list_index(current, forms::FireEvents::Yes);
}

void SaveSelection(frmSelAccounts& s)
{
    auto& notify = forms::instance<frmMailNotify>();
    // The list is replaced, not merged: with 2 of 5 names ticked, exactly those 2 remain. Names go
    // over as the host spells them and are put in upper case only when the first window saves.
    notify.List1.clear();
    for (int i = 0; i < s.List1.list_count(); ++i)
        if (s.List1.selected(i))
            notify.List1.add_item(s.List1.list(i));
    show_count(notify);
    s.unload();
}

}

void ShowMailNotify(const forms::Picture& logo, const forms::Picture& fade)
{
    vb::skip_on_error([&] {
        auto& w = forms::instance<frmMailNotify>();
        w.Picture4.set_picture(logo);
        w.Picture11.set_picture(fade);
        w.show(forms::Modal::Yes);
    });
}

void ConnectMailNotifyWindows()
{
    forms::connect<frmMailNotify>([](frmMailNotify& w) {
        w.on_load = [&w] {
            if (forms::driver().screen_metrics().twips_per_pixel_x == 12) {
                w.Picture1.set_left(w.width() - w.Picture1.width() - 190);
                w.Picture1.set_top(360);
                // The count label is placed 80 twips below the list: a list at 600 with a height
                // of 2400 puts it at 3080.
                w.lblCount.set_top(w.List1.top() + w.List1.height() + 80);
            }
            LoadNotifyAccounts(w);
        };
        w.cmdEdit.on_click = [&w] {
            vb::skip_on_error([&w] {
                auto& select = forms::instance<frmSelAccounts>();
                select.picBackground.set_picture(w.Picture11.picture());
                select.show(forms::Modal::Yes);
            });
        };
        w.cmdSave.on_click = [&w] { SaveNotifyAccounts(w); };
        w.Command1.on_click = [&w] { ShowMailConfig(w.Picture4.picture(), w.Picture11.picture()); };
        w.cmdClose.on_click = [&w] { w.unload(); };
    });
    forms::connect<frmSelAccounts>([](frmSelAccounts& s) {
        s.on_load = [&s] { LoadSelectableAccounts(s); };
        s.cmdYesSel.on_click = [&s] { TickAll(s, true); };
        s.cmdNoSel.on_click = [&s] { TickAll(s, false); };
        s.cmdSave.on_click = [&s] { SaveSelection(s); };
        s.cmdClose.on_click = [&s] { s.unload(); };
    });
}

}
