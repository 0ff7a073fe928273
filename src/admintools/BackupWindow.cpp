/*
 * Runs the modal window that copies the equipment database to its backup or back again.
 * ConnectBackupWindow has to run before the window is first touched, since it installs the load
 * step and the click handlers. ShowBackupRestore writes both folders into Label4 and Label5;
 * PerformActivity then leads to Backup or Restore, which read those captions back and build the
 * file names from them. An ambiguous name stops either path before its copy starts, and either
 * closes the window only after its copy succeeded.
 */
#include "admintools/BackupWindow.h"

#include <functional>

#include "admintools/BackupRestore.h"
#include "admintools/frmBackup.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/forms/Driver.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Error.h"
#include "platform/vb/GuardedBlock.h"
#include "services/AmbiguousPaths.h"
#include "services/EndProgram.h"
#include "services/HostLog.h"
#include "services/windows/DataZoom.h"
#include "services/windows/WindowDesign.h"

namespace admintools {

namespace {

void skip(const std::function<void()>& step) { vb::skip_on_error(step); }

// "C:\" shows as "C:", so that the file paths built on it have one
// separator.
std::string without_final_separator(std::string folder)
{
    // Takes off one separator at most and leaves an empty folder as it is: "D:\DATA\" becomes
    // "D:\DATA", which BackupFileIn turns into "D:\DATA\GEINFO.BAK".
    if (folder.ends_with('\\'))
        folder.pop_back();
    return folder;
}

// Runs one copy; on failure the reason goes to a critical box and nothing
// is logged.
bool copy_succeeded(const std::function<void()>& copy, const char* title, const char* sentence)
{
    try {
        copy();
        return true;
    } catch (const vb::Error& error) {
        // Recorded first, because the next call takes no argument and works from the recorded
        // error.
        vb::record_last_error(error);
        vb::WriteLastErrorDetail();
        forms::MsgBox(std::string(sentence) + "\r\n\r\n" + error.description(), forms::vbCritical | forms::vbOKOnly,
            title);
        return false;
    }
}

// A file of either folder that fits several files is neither copied nor
// replaced: the user is told which.
bool either_file_ambiguous(const std::string& active, const std::string& backup)
{
    // Stops at the first ambiguous file, so the user gets one message, not two.
    return services::TellIfAmbiguous(DatabaseFileIn(active)) || services::TellIfAmbiguous(BackupFileIn(backup));
}

void Backup(frmBackup& w)
{
    const std::string active = w.Label4.caption();
    const std::string backup = w.Label5.caption();
    // The backup is written as GEINFO.BAK, beside any file whose name
    // differs from it only in case; only its folder can be ambiguous.
    if (services::TellIfAmbiguous(DatabaseFileIn(active)) || services::TellIfAmbiguousTarget(BackupFileIn(backup)))
        return;
    if (!copy_succeeded([&] { BackupDatabase(active, backup); }, "Backup Failed",
            "Backing up your database could not be performed."))
        return;
    services::WriteHostLog("Database backup performed.");
    forms::MsgBox("Backup has been completed.", forms::vbInformation | forms::vbOKOnly, "Success");
    skip([&] { w.unload(); });
}

void Restore(frmBackup& w)
{
    const std::string active = w.Label4.caption();
    if (either_file_ambiguous(active, w.Label5.caption()))
        return;
    // The path found is handed on, not rebuilt from the folder, because the file's name may differ
    // in case, such as "geinfo.bak".
    const std::string found = FindBackupFile(w.Label5.caption());
    if (found.empty()) {
        forms::MsgBox("The backup path does not contain a GEINFO.BAK database.\r\n\r\n"
                      "Restoring your database could not be performed.",
            forms::vbCritical | forms::vbOKOnly, "No Database Found");
        return;
    }
    if (!copy_succeeded([&] { RestoreDatabase(active, found); }, "Restore Failed",
            "Restoring your database could not be performed."))
        return;
    services::WriteHostLog("Database restoration performed.");
    forms::MsgBox("Restoration has been completed.\r\nYou will need to restart this application.",
        forms::vbInformation | forms::vbOKOnly, "Success");
    skip([&] { w.unload(); });
    // Comes last, so that the log line is written and the user has read the message before the
    // program ends.
    services::EndProgram();
}

void LoadBackupWindow(frmBackup& w)
{
    // Skipped on its own, so a failure here does not keep the other pictures from loading.
    skip([&] { w.picFade.set_picture(mainwindow::main_window().picFade.picture()); });
    services::window_design::load_design_picture(w.Picture1, "backup-Picture1.png");
    services::window_design::load_design_picture(w.Command1, "admintools-run.png");
    services::window_design::load_design_picture(w.Command15, "admintools-close.png");
}

}

void PerformActivity(frmBackup& w)
{
    if (w.Option1.value())
        Backup(w);
    else
        Restore(w);
}

void ShowBackupRestore(const std::string& activeFolder, const std::string& backupFolder)
{
    skip([&] {
        // All steps share one skip: if one raises, the rest are dropped and the window is not
        // shown. The captions are set before show, which holds until the window closes.
        auto& w = forms::instance<frmBackup>(); // the first touch loads it
        w.Picture3.set_picture(mainwindow::main_window().Picture1.picture());
        w.Label4.set_caption(without_final_separator(activeFolder));
        w.Label5.set_caption(without_final_separator(backupFolder));
        w.show(forms::Modal::Yes);
    });
}

void ConnectBackupWindow()
{
    forms::connect<frmBackup>([](frmBackup& w) {
        w.on_load = [&w] { LoadBackupWindow(w); };
        w.Label4.on_click = [&w] { skip([&] { services::ShowDataZoom(w.Label4.caption()); }); };
        w.Label5.on_click = [&w] { skip([&] { services::ShowDataZoom(w.Label5.caption()); }); };
        // Not wrapped in skip, unlike the other clicks: copy_succeeded reports a failed copy
        // itself.
        w.Command1.on_click = [&w] { PerformActivity(w); };
        w.Command15.on_click = [&w] { skip([&] { w.unload(); }); };
    });
}

}
