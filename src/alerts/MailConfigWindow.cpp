/*
 * Shows the manual e-mail settings and stores them as keys. Loading copies the shared MailOptions
 * into the controls; saving reads the controls into a copy, writes its options through the
 * kMailKeys table, and replaces the shared options only after the save has succeeded. The record
 * of loaded keys ties the two together: it tells whether the options were read at all and whether
 * the stored keys have changed since, and it takes over the new values after a save.
 */
#include "alerts/frmMailConfig.h"

#include "services/Databases.h"
#include "services/LoadedRow.h"
#include "services/SharedState.h"
#include "services/windows/WindowDesign.h"
#include "platform/dao/Database.h"
#include "platform/forms/Driver.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Error.h"
#include "platform/vb/GuardedBlock.h"
#include "settings/LoadedKeys.h"

#include <string>
#include <utility>
#include <vector>

namespace alerts {

frmMailConfig::frmMailConfig()
    : Form({ .name = "frmMailConfig", .caption = "Manual E-Mail Parameters", .width = 5190, .height = 6030 + alert_design::kFrameHeight,
          .border_style = forms::vbFixedDialog, .control_box = false,
          .min_button = false, .max_button = false, .show_in_taskbar = false,
          .back_color = alert_design::kGrey, .start_up_position = 1 })
{
    using services::window_design::load_design_picture;
    load_design_picture(Picture1, "mail-settings-title.png");
    load_design_picture(cmdSave, "alerts-save.png");
    load_design_picture(cmdClose, "alerts-close.png");
}

namespace {

const vb::FailureReport kSaveFailure { "KD349", "Update Failed", "Could not update database." };

void set_check(forms::CheckBox& box, bool on) { box.set_value(on ? 1 : 0, forms::FireEvents::Yes); }

// Each option's key, in the order they are stored.
struct MailKey {
    const char* key;
    bool services::MailOptions::*option;
};

// Each key is paired with a pointer to its member, so saving, the loaded check and the reading
// back all run over the same keys; an option left out here would be shown but not stored.
constexpr MailKey kMailKeys[] { { "DISABLML", &services::MailOptions::gMailDisabled },
    { "DISABLEMLSUPP", &services::MailOptions::gMailNoSupplierList },
    { "DISABLEMLACCT", &services::MailOptions::gMailNoAccountList },
    { "DISABLEMLFREE", &services::MailOptions::gMailNoFreeAddress },
    { "ALLOWREGML", &services::MailOptions::gMailAllowRegular },
    { "ALLOWROML", &services::MailOptions::gMailAllowReadOnly },
    { "MLDEFACCOUNT", &services::MailOptions::gMailDefaultAccount },
    { "MLDEFFREE", &services::MailOptions::gMailDefaultFree },
    { "MLDEFHTML", &services::MailOptions::gMailDefaultHtml },
    { "MLDEFATTACH", &services::MailOptions::gMailDefaultAttach } };

std::vector<std::string> mail_keys()
{
    std::vector<std::string> keys;
    for (const MailKey& k : kMailKeys)
        keys.emplace_back(k.key);
    return keys;
}

// Whether the options load read what the window shows.
bool options_loaded() { return settings::loaded_keys().Kept(mail_keys()); }

void LoadMailConfig(frmMailConfig& w)
{
    // Twelve twips per pixel means 120 dots per inch (1440 / 12). The title picture is then set
    // 190 twips from the right edge: a picture 2000 wide in a window 5190 wide starts at 3000.
    if (forms::driver().screen_metrics().twips_per_pixel_x == 12) {
        w.Picture1.set_left(w.width() - w.Picture1.width() - 190);
        w.Picture1.set_top(360);
    }
    const auto& m = services::state().mail;
    set_check(w.Check1, m.gMailDisabled);
    set_check(w.Check2, m.gMailNoSupplierList);
    set_check(w.Check3, m.gMailNoAccountList);
    set_check(w.Check4, m.gMailNoFreeAddress);
    set_check(w.Check7, m.gMailAllowRegular);
    set_check(w.Check8, m.gMailAllowReadOnly);
    set_check(w.Check5, m.gMailDefaultHtml);
    set_check(w.Check6, m.gMailDefaultAttach);
    // Two flags hold three choices: account is tested first and wins if both are set, and Option3
    // stands for neither.
    if (m.gMailDefaultAccount)
        w.Option1.set_value(true, forms::FireEvents::Yes);
    else if (m.gMailDefaultFree)
        w.Option2.set_value(true, forms::FireEvents::Yes);
    else
        w.Option3.set_value(true, forms::FireEvents::Yes);
}

// The options as the window shows them, in the order they are stored.
services::MailOptions chosen_options(frmMailConfig& w)
{
    services::MailOptions m = services::state().mail;
    m.gMailDisabled = w.Check1.value() == 1;
    m.gMailNoSupplierList = w.Check2.value() == 1;
    m.gMailNoAccountList = w.Check3.value() == 1;
    m.gMailNoFreeAddress = w.Check4.value() == 1;
    m.gMailAllowRegular = w.Check7.value() == 1;
    m.gMailAllowReadOnly = w.Check8.value() == 1;
    m.gMailDefaultAccount = w.Option1.value();
    // Free is set only when account is off, so at most one of the two flags is on; with Option3
    // chosen both are off.
    m.gMailDefaultFree = !w.Option1.value() && w.Option2.value();
    m.gMailDefaultHtml = w.Check5.value() == 1;
    m.gMailDefaultAttach = w.Check6.value() == 1;
    return m;
}

// All keys in one transaction; a key without its row fails the save rather
// than being reported as stored, and a key another copy changed since the
// options were loaded refuses it. The variables change only after the
// commit.
void SaveMailConfig(frmMailConfig& w)
{
    if (!services::SavableAsLoaded(options_loaded(), "setting"))
        return;
    const services::MailOptions m = chosen_options(w);
    // The values are fixed before the first attempt, so a retry writes the same choices.
    std::vector<std::pair<std::string, bool>> rows;
    for (const MailKey& k : kMailKeys)
        rows.emplace_back(k.key, m.*k.option);
    const std::vector<std::string> keys = mail_keys();
    settings::LoadedKeys stored;
    const bool saved = services::SaveOverLoaded(kSaveFailure, "setting", [&](vb::Attempt& attempt) {
        auto db = services::OpenEquipmentDb(attempt, dao::AttemptWork::Writes);
        // The comparison runs on the writing connection before the first update, so returning
        // false here leaves the stored keys untouched.
        if (!settings::loaded_keys().StillStored(db, keys))
            return false;
        for (const auto& [key, on] : rows) {
            db.Execute("Update Keys set Val = ? where Key = ?", dao::dbFailOnError, { on ? "1" : "0", key });
            // An update that matches no row is not a database error, so dbFailOnError does not
            // catch it; the count has to be tested and turned into an error.
            if (db.RecordsAffected() == 0)
                throw vb::Error(3021, "Keldor", "The setting " + key + " is missing.");
        }
        // Read back on the same connection after the updates, to get the keys as they are now
        // stored.
        stored = settings::ReadKeys(db, keys);
        return true;
    });
    if (!saved)
        return;
    // Without this the record would keep the old values, and the next save would take this one for
    // another copy's change.
    settings::loaded_keys().Update(stored);
    services::state().mail = m;
    forms::MsgBox("Notification parameters have been updated successfully.", forms::vbInformation | forms::vbOKOnly,
        "Success");
    w.unload();
}

}

void ShowMailConfig(const forms::Picture& logo, const forms::Picture& fade)
{
    vb::skip_on_error([&] {
        auto& w = forms::instance<frmMailConfig>();
        w.Picture4.set_picture(logo);
        w.Picture11.set_picture(fade);
        // The notice has to come before the modal show, which does not return until the window is
        // closed.
        services::TellIfNotLoaded(options_loaded(), "setting");
        w.show(forms::Modal::Yes);
    });
}

void ConnectMailConfigWindow()
{
    forms::connect<frmMailConfig>([](frmMailConfig& w) {
        w.on_load = [&w] { LoadMailConfig(w); };
        w.cmdSave.on_click = [&w] { SaveMailConfig(w); };
        w.cmdClose.on_click = [&w] { w.unload(); };
    });
}

}
