/*
 * Describes a windowed run to the Qt side as a set of callbacks and flags, then hands over control
 * until the program ends. One callback starts the console's work; another reports the window to
 * wait for, giving nullptr until it is ready.
 */
#include "stand-ins/console/WindowedProgram.h"

#include <iostream>

#include "addin/startup/ConnectProgram.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/forms/Windows.h"
#include "views/frmEView.h"
#include "views/frmEquipView.h"
#include "qtview/WindowedRun.h"

namespace console {

namespace {

// The main window once the start-up has shown it and its start-up timer has
// run out; nullptr before.
const forms::Form* main_window_when_settled()
{
    if (!forms::is_loaded<mainwindow::frmMain>())
        return nullptr;
    const auto& f = mainwindow::main_window();
    // Being visible is not enough: while the timer is running or still enabled, the start-up has
    // work to come.
    if (!f.visible() || f.Timer1.running() || f.Timer1.enabled())
        return nullptr;
    return &f;
}

// The window a view command showed, while it is shown.
const forms::Form* view_window(const std::string& command)
{
    const forms::Form* form = nullptr;
    if (command == "iview" && forms::is_loaded<views::frmEquipView>())
        form = &forms::instance<views::frmEquipView>();
    if (command == "eview" && forms::is_loaded<views::frmEView>())
        form = &forms::instance<views::frmEView>();
    // An unknown command, a window not loaded and a hidden one all give nullptr.
    return form && form->visible() ? form : nullptr;
}

}

int run_with_windows(int argc, char** argv, const std::vector<std::string>& args, const Start& start)
{
    qtview::WindowedStart windowed;
    // The arguments are held by reference, which works because they outlive the call below. The
    // wiring must come before the command runs.
    windowed.start = [&args] {
        startup::ConnectProgram();
        return run(args, std::cout, std::cerr);
    };
    windowed.screenshot = start.screenshot;
    windowed.settled_window = main_window_when_settled;
    if (!start.view_command.empty()) {
        // A view command replaces the main window as the one waited for, and the run then lasts as
        // long as that view.
        windowed.settled_window = [command = start.view_command] { return view_window(command); };
        windowed.lives_with_its_window = true;
    }
    return qtview::run_windowed(argc, argv, windowed);
}

}
