#include "addin/startup/StartUpHandler.h"

#include "addin/startup/RunStartUp.h"
#include "addin/startup/StartUpChecks.h"

#include "services/EndProgram.h"
#include "services/SharedState.h"
#include "services/windows/PaintedThroughStatements.h"
#include "addin/windows/frmWait.h"
#include "platform/forms/App.h"
#include "platform/forms/Driver.h"
#include "platform/forms/Screen.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Error.h"

#include <functional>

namespace startup {

namespace {

void skip(const std::function<void()>& statement) { vb::skip_on_error(statement); }

// Painted at once: the start-up holds the program's one thread for as long
// as the site's size makes it take, seconds on a large one.
void show_wait_window()
{
    skip([] { forms::instance<addin::frmWait>().show(); });
    skip([] { forms::driver().paint_shown(forms::instance<addin::frmWait>()); });
}

void unload_wait_window()
{
    skip([] {
        if (forms::is_loaded<addin::frmWait>())
            forms::instance<addin::frmWait>().unload();
    });
}

bool another_instance_refused()
{
    return services::state().account.gAllowMultiInstance == "0" && forms::app().prev_instance;
}

void refuse_second_instance()
{
    unload_wait_window();
    skip([] {
        forms::MsgBox("The Keldor is already running.\r\n\r\n"
                      "Your user settings do not allow you to run more than once instance of the Keldor.",
            forms::vbInformation + forms::vbOKOnly, "Multiple Instances Prohibited");
    });
    services::EndProgram();
}

// The wait window stays shown until the process ends.
void refuse_resolution()
{
    skip([] {
        forms::MsgBox("The KELDOR add-in does not support your current resolution mode.\r\n\r\n"
                      "Please change your resolution to at least 800x600 pixels.",
            forms::vbCritical + forms::vbOKOnly, "Invalid Resolution");
    });
    services::EndProgram();
}

}

void StartUpTimerEvent()
{
    show_wait_window();
    if (another_instance_refused())
        refuse_second_instance();
    if (ScreenTooSmall(forms::screen().width(), forms::screen().height()))
        refuse_resolution();
    {
        // The reads of the site's items run as statements of the database
        // layer, which keep the windows painted while the start-up runs.
        const services::PaintedThroughStatements painted;
        skip([] { RunStartUp(); });
    }
    unload_wait_window();
}

}
