// Two copies of the program on one site: what one copy loads to show (its
// settings, lists and windows) it reads without a write lock, so the other
// copy's save in the middle of the load goes through at once instead of
// waiting, or failing, until the load is over.

#include "StartUpFixture.h"

#include "DuringTransaction.h"
#include "OtherProgram.h"
#include "admintools/DefaultPresets.h"
#include "admintools/OpStatesWindow.h"
#include "admintools/frmDefaults.h"
#include "admintools/frmOpStates.h"
#include "alerts/frmMailNotify.h"
#include "attachments/Attachments.h"
#include "platform/forms/Windows.h"
#include "settings/DisplaySettings.h"
#include "settings/LoadAdminOptions.h"
#include "templates/LoadTemplateFields.h"
#include "templates/TemplateRows.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace startup::testing {

namespace {

class LoadWhileAnotherCopySavesTest : public StartUpFixture {
protected:
    // Started before this process opens a file of the site: the other copy
    // inherits none of its connections.
    OtherProgram other;
};

// Each loader runs with a hook on the file it reads: while the load has its transaction open
// there, the second process writes to that same file, and the write has to report success.
TEST_F(LoadWhileAnotherCopySavesTest, TheOtherCopysSaveGoesThroughWhileEachLoaderReads)
{
    // One row for each list loaded below, so that the attachment, notification and template
    // loaders have something to read.
    add_item("PUMP-1", "FEED PUMP");
    execute(equipment_db(), "INSERT INTO eAttach (eID, AttachName, AttachPath, AttachPic) VALUES "
                            "('PUMP-1', 'MANUAL', '/srv/manuals/pump-1.pdf', '0')");
    execute(equipment_db(), "INSERT INTO NotifyRules (Account, Rule) VALUES ('ADMIN', 'OPSTATCHANGE')");
    execute(equipment_db(), "INSERT INTO UTemplate (uTemplate, FieldNum, FieldTitle) VALUES ('PUMPS', ?, 'FLOW')",
        { templates::FieldNumberOfRow(1) });
    // A true answer would mean that the start ended the program; the loaders need it running, with
    // PUMP-1 as the item shown.
    ASSERT_FALSE(start());
    ASSERT_EQ(f().Text1.text(), "PUMP-1");

    const fs::path equipment = equipment_db();
    const fs::path settings = site.data() / "gESecdf.mdb";
    const fs::path config = site.program() / "qMain.mdb";
    struct Case {
        const char* loader;
        fs::path file;
        std::function<void()> load;
        const char* save; // the other copy's, on the same file
    };
    // LoadAdminOptions stands here three times because it reads three files: each case steps in at
    // a different one, qMain.mdb, gESecdf.mdb or the equipment database. The saves are not undone
    // between cases, so a later loader meets the rows that earlier ones changed.
    const std::vector<Case> cases = {
        { "data folders", config, [] { settings::LoadAdminOptions(); },
            "UPDATE eConfig SET BackupDB = BackupDB || '-2'" },
        { "administration options", settings, [] { settings::LoadAdminOptions(); },
            "UPDATE eSecurity SET ShowFin = '0'" },
        { "key options", equipment, [] { settings::LoadAdminOptions(); },
            "UPDATE Keys SET Val = '4000' WHERE Key = 'MAXCNT'" },
        { "display settings", settings, [] { settings::LoadDisplaySettings(); },
            "UPDATE eSecurity SET OutCellWidth = '3000'" },
        { "attachment list", equipment, [] { attachments::LoadAttachments(); },
            "INSERT INTO eAttach (eID, AttachName, AttachPath, AttachPic) "
            "VALUES ('PUMP-1', 'DRAWING', '/srv/drawings/pump-1.pdf', '0')" },
        { "notification list", equipment, [] { forms::instance<alerts::frmMailNotify>(); },
            "INSERT INTO NotifyRules (Account, Rule) VALUES ('BEA', 'OPSTATCHANGE')" },
        { "operating states", equipment,
            [] { admintools::LoadOpStateLists(forms::instance<admintools::frmOpStates>()); },
            "INSERT INTO OpStatus (Op_Status, OpState) VALUES ('STANDBY', '1')" },
        { "default presets", equipment,
            [] { admintools::LoadDefaultParameters(forms::instance<admintools::frmDefaults>()); },
            "UPDATE Defaults SET dCurr = 'EUR'" },
        { "template fields", equipment, [] { templates::LoadTemplateFields("PUMPS"); },
            "UPDATE UTemplate SET FieldTitle = 'HEAD' WHERE uTemplate = 'PUMPS'" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loader);
        driver.clear_boxes();
        // Taken before the load, so that the windows it opens can be told from those the start
        // left open, the main window among them.
        const std::vector<forms::Form*> open_before = forms::loaded_forms();
        bool saved = false;
        {
            // The inner block ends the hook before the results are checked and before any window
            // is unloaded. The callback sets `saved` through a reference, so `saved` has to
            // outlive the block.
            DuringTransaction during(c.file.string(), [&] { saved = other.write(c.file.string(), c.save); });
            c.load();
            // Without this check, a load that opened no transaction on the file would leave
            // `saved` false and look like a save kept waiting. A failure here ends the whole test,
            // the remaining cases included.
            ASSERT_TRUE(during.acted()) << "the load read nothing in a transaction";
        }
        EXPECT_TRUE(saved) << "the other copy's save was kept waiting";
        // The message is built only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(box_titles().empty()) << "the load failed: " << box_titles().front();
        // The notification case loads just by creating its window, so a window left open by one
        // case could keep a later load from reading anything.
        for (forms::Form* window : forms::loaded_forms())
            if (std::ranges::find(open_before, window) == open_before.end())
                window->unload();
    }
}

}

}
