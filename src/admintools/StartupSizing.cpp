/*
 * Lets the user choose the start-up size by resizing a sample window, whose own width and height
 * are the value being edited. Loading gives it the stored size, each resize shows the new figures
 * through ShowSize, and SaveStartupSize checks the limits and writes both numbers to Keys. The
 * save leaves gStartWidth and gStartHeight in memory as they are.
 */
#include "admintools/StartupSizing.h"

#include <cmath>
#include <functional>
#include <string>

#include "admintools/frmSizing.h"
#include "platform/dao/Database.h"
#include "platform/forms/Driver.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Error.h"
#include "platform/vb/GuardedBlock.h"
#include "services/Databases.h"
#include "services/SharedState.h"
#include "services/windows/WindowDesign.h"

namespace admintools {

namespace {

// The save reports by a box of its own, not the block's.
const vb::FailureReport kSaveFailed { "", "", "", vb::ReportKind::Silent };

void skip(const std::function<void()>& step) { vb::skip_on_error(step); }

// Rounds to the nearest twip, 9360.4 to 9360, so the boxes and the stored rows show the same
// figure.
long whole(forms::Twips twips) { return std::lround(twips); }

void ShowSize(frmSizing& w)
{
    skip([&] { w.tH.set_text(std::to_string(whole(w.height())), forms::FireEvents::Yes); });
    skip([&] { w.tW.set_text(std::to_string(whole(w.width())), forms::FireEvents::Yes); });
    // Keeps the picture at a fixed distance from the lower right corner: at 13875 by 9360 it
    // stands at 12675, 7860.
    skip([&] { w.picA.move(w.width() - 1200, w.height() - 1500); });
}

void LoadSizingWindow(frmSizing& w)
{
    services::window_design::load_design_picture(w.Command3, "admintools-save.png");
    services::window_design::load_design_picture(w.Command2, "admintools-close.png");
    services::window_design::load_design_picture(w.picA, "sizing-corner.png");
    const auto& keys = services::state().keys;
    skip([&] { w.move(200, 200, keys.gStartWidth, keys.gStartHeight); });
    // Called directly, so the boxes are filled even if the move failed or left the size unchanged.
    ShowSize(w);
}

bool too_small(frmSizing& w)
{
    // One limit is handled per click. At 13000 by 5000 the first save corrects the width, the
    // second the height, and the third stores. The box texts repeat the limits as plain digits, so
    // they change together with the constants.
    if (w.width() < kMinimumStartWidth) {
        forms::MsgBox("The minimum allowable width is 13875.", forms::vbExclamation | forms::vbOKOnly,
            "Invalid Setting");
        skip([&] { w.set_width(kMinimumStartWidth); });
        return true;
    }
    if (w.height() < kMinimumStartHeight) {
        forms::MsgBox("The minimum allowable height is 5070.", forms::vbExclamation | forms::vbOKOnly,
            "Invalid Setting");
        skip([&] { w.set_height(kMinimumStartHeight); });
        return true;
    }
    return false;
}

// A missing row would leave the start-up size silently unchanged: it fails
// the save instead.
void update_key(dao::Database& db, const char* key, long value)
{
    db.Execute("Update Keys set [val] = ? where Key = ?", dao::dbFailOnError,
        { std::to_string(value), std::string(key) });
    // An update that matches no row is not an error to the database, so only the count reveals it.
    // Raising here also undoes a width already written in the same attempt.
    if (db.RecordsAffected() == 0)
        vb::raise(3021, std::string("The option row '") + key + "' is missing from Keys.", "frmSizing");
}

}

void SaveStartupSize(frmSizing& w)
{
    if (too_small(w))
        return;
    const long width = whole(w.width());
    const long height = whole(w.height());
    const bool stored = vb::RetryLoop(kSaveFailed, vb::AttemptLimit::OneTry, [&](vb::Attempt& attempt) {
        dao::Database db = services::OpenEquipmentDb(attempt, dao::AttemptWork::Writes);
        update_key(db, "_WSIZ", width);
        update_key(db, "_HSIZ", height);
    });
    if (!stored) {
        vb::WriteLastErrorDetail();
        forms::MsgBox("The startup size could not be saved.\r\n(" + vb::retry_state().gLastError + ")",
            forms::vbCritical | forms::vbOKOnly, "Save Failed");
        return;
    }
    skip([&] { w.unload(); });
    forms::MsgBox("Form size has been updated. This new size will take affect the next time you open the Keldor.",
        forms::vbInformation | forms::vbOKOnly, "Success");
}

void ShowStartupSizing()
{
    skip([] { forms::instance<frmSizing>().show(forms::Modal::Yes); });
}

void ConnectSizingWindow()
{
    forms::connect<frmSizing>([](frmSizing& w) {
        w.on_load = [&w] { LoadSizingWindow(w); };
        w.on_resize = [&w] { ShowSize(w); };
        // Keeps the position and changes only the size; nothing is stored until Command3 is
        // clicked.
        w.Command1.on_click = [&w] { skip([&] { w.move(w.left(), w.top(), kMinimumStartWidth, kResetStartHeight); }); };
        w.Command3.on_click = [&w] { SaveStartupSize(w); };
        w.Command2.on_click = [&w] { skip([&] { w.unload(); }); };
    });
}

}
