// The administrator's round trip through the running program: defaults
// saved, a backup taken, later changes, a restore that ends the program,
// and the next start on the restored data.

#include "StartUpFixture.h"

#include "admintools/frmBackup.h"
#include "admintools/frmDefaults.h"
#include "platform/forms/Windows.h"
#include "settings/DisplaySettings.h"
#include "settings/frmAdmin.h"

namespace startup::testing {

namespace {

class AdminRoundTripTest : public StartUpFixture {
protected:
    // Opens the administration window from the main window and runs `work`
    // in it while it is shown; true when the program ended meanwhile.
    bool in_admin_window(const std::function<void(settings::frmAdmin&)>& work)
    {
        driver.on_modal("frmAdmin", [&](forms::Form& form) {
            work(static_cast<settings::frmAdmin&>(form));
            if (forms::is_loaded<settings::frmAdmin>())
                form.hide();
        });
        try {
            f().Command21.user_click();
        } catch (const forms::ProgramEnded&) {
            return true;
        }
        return false;
    }

    // The backup window's activity, as a user picks and runs it.
    void backup_window(settings::frmAdmin& admin, bool backup)
    {
        driver.on_modal("frmBackup", [backup](forms::Form& form) {
            auto& w = static_cast<admintools::frmBackup&>(form);
            (backup ? w.Option1 : w.Option2).user_click();
            w.Command1.user_click();
            if (forms::is_loaded<admintools::frmBackup>())
                w.Command15.user_click();
        });
        admin.Command7.user_click();
    }
};

TEST_F(AdminRoundTripTest, DefaultsBackupChangeRestoreAndRestart)
{
    add_item("AHU-01", "AIR HANDLING UNIT");
    ASSERT_FALSE(start());

    // The defaults: the details start locked from now on.
    bool lock_shown_before = true;
    ASSERT_FALSE(in_admin_window([&](settings::frmAdmin& admin) {
        driver.on_modal("frmDefaults", [&](forms::Form& form) {
            auto& w = static_cast<admintools::frmDefaults&>(form);
            lock_shown_before = w.Check1.value() == forms::vbChecked;
            w.Check1.user_click();
            w.Command16.user_click();
        });
        admin.Command4.user_click();
        backup_window(admin, true);
    }));
    EXPECT_FALSE(lock_shown_before);
    EXPECT_EQ(settings::display_settings().gStartLock, "1");

    add_item("CMP-11", "AIR COMPRESSOR"); // after the backup

    ASSERT_TRUE(in_admin_window([&](settings::frmAdmin& admin) { backup_window(admin, false); }));
    EXPECT_EQ(box_titles(), (std::vector<std::string> { "Success", "Success", "Success" }));

    ASSERT_FALSE(start());
    EXPECT_EQ(entries(f().List1), std::vector<std::string> { "AHU-01: AIR HANDLING UNIT" });
    EXPECT_EQ(f().Check1.value(), forms::vbChecked); // the saved lock, kept by the restore's other file
}

}

}
