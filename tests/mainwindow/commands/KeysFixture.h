#pragma once

#include "StubWindows.h"

#include "mainwindow/commands/CommandWindows.h"
#include "mainwindow/commands/ConnectMainCommands.h"
#include "mainwindow/commands/DetailKeys.h"
#include "mainwindow/commands/SectionButtons.h"
#include "mainwindow/layout/DetailModes.h"
#include "mainwindow/layout/EditModeState.h"
#include "mainwindow/layout/MainWindowEvents.h"
#include "mainwindow/layout/frmMain.h"

#include "services/SharedState.h"
#include "platform/forms/Screen.h"
#include "platform/forms/ScriptedDriver.h"
#include "platform/win/Registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace mainwindow::testing {

// The main window shown with its own events, the section buttons and the
// detail keys connected, in view mode for an administrator. The windows the
// commands open are the stub ones of StubWindows.h.
class KeysFixture : public ::testing::Test {
protected:
    KeysFixture()
    {
        f.show();
        SetViewMode();
    }
    ~KeysFixture() override
    {
        edit_mode_state().gEditMode = "";
        forms::set_frame_metrics({});
        forms::screen().clear_override();
        win::set_registry_file("");
        services::reset_state();
        command_windows() = saved_windows;
    }

    // The state and the connections come before the window's first touch,
    // so its load step runs with them.
    static frmMain& connected_window()
    {
        services::reset_state();
        services::state().account.gAccessLevel = "2";
        services::state().settings.gSettingsLoaded = true;
        services::state().gSectionColor = "14737632";
        services::state().gSectionActiveColor = "55246";
        edit_mode_state().gEditMode = "";
        win::set_registry_file((std::filesystem::temp_directory_path() / "keldor-keys-none").string());
        forms::set_frame_metrics({ .sizable_border = 60, .fixed_border = 45, .caption = 285, .tool_caption = 255 });
        forms::screen().override_twips_per_pixel(15);
        ConnectMainWindow();
        ConnectSectionButtons();
        ConnectDetailKeys();
        InstallStubWindows();
        return main_window();
    }

    void edit_mode(const std::string& mode)
    {
        edit_mode_state().gEditMode = mode;
        SetEditMode();
    }

    // The next opening of the bar-code window is expected, and closed by Esc.
    void expect_bar_code()
    {
        driver.on_modal("frmBarCode", [](forms::Form& w) { w.press_key(forms::vbKeyEscape); });
    }
    long bar_codes() const
    {
        const auto& shown = driver.modal_windows_shown();
        return std::count(shown.begin(), shown.end(), std::string("frmBarCode"));
    }

    // The main window's own commands connected, and one item listed and
    // selected, with the logo and fade pictures the windows they open take
    // over.
    void list_one_item()
    {
        ConnectMainCommands();
        f.List1.clear();
        f.List1.add_item("P-100: PUMP");
        f.List1.set_list_index(0, forms::FireEvents::No);
        f.Picture9.set_visible(true);
        f.Picture1.set_picture(forms::Picture("logo.png", 85, 62));
        f.picFade.set_picture(forms::Picture("fade.png", 400, 12));
    }

    static void fill(forms::ComboBox& list, const std::vector<std::string>& entries, const std::string& choice)
    {
        list.clear();
        for (const auto& entry : entries)
            list.add_item(entry);
        list.set_text(choice, forms::FireEvents::No);
    }

    forms::ScopedScriptedDriver driver;
    CommandWindows saved_windows = command_windows();
    frmMain& f = connected_window();
};

}
