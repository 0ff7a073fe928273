#pragma once

#include "mainwindow/layout/frmMain.h"

#include "services/SharedState.h"
#include "platform/forms/Form.h"
#include "platform/forms/Screen.h"
#include "platform/forms/ScriptedDriver.h"

#include <gtest/gtest.h>

namespace mainwindow::testing {

// A fresh process: scripted driver, default shared state, a title bar of 285
// twips inside a fixed single border of 45 (so the designed outer size
// 13875 x 9315 has the client area 13785 x 8940), and a screen of the given
// twips per pixel.
class MainWindowFixture : public ::testing::Test {
protected:
    MainWindowFixture()
    {
        services::reset_state();
        forms::set_frame_metrics({ .sizable_border = 60, .fixed_border = 45, .caption = 285, .tool_caption = 255 });
        forms::screen().override_twips_per_pixel(15);
    }
    ~MainWindowFixture() override
    {
        forms::set_frame_metrics({});
        forms::screen().clear_override();
        services::reset_state();
    }

    forms::ScopedScriptedDriver driver;
};

}
