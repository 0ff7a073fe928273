#include <gtest/gtest.h>

#include "services/windows/WorkProgress.h"
#include "services/windows/ControlWorkProgress.h"
#include "services/windows/frmWorkProgress.h"
#include "platform/forms/LongWork.h"
#include "platform/forms/ScriptedDriver.h"
#include "platform/forms/Screen.h"
#include "platform/forms/Windows.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace services {
namespace {

std::string rows_read(long rows) { return "Rows read: " + std::to_string(rows); }

class WorkProgressTest : public ::testing::Test {
protected:
    WorkProgressTest() { driver.set_clock_step(0.3); } // each look at the clock: 0.3 s on

    // Advances the work through `units`, answering how far it came before
    // it stopped (all of them when it did not).
    long run(WorkProgress& progress, long units)
    {
        long done = 0;
        try {
            for (done = 1; done <= units; ++done)
                progress.advance(done);
        } catch (const WorkStopped&) {
            return done;
        }
        return units;
    }

    forms::ScopedScriptedDriver driver;
};

// The user stops the work on the notice, with its button or with Esc; the
// work learns it at its next step, and the notice and the hourglass go with
// it. Work that offers no stop shows no button, and nothing stops it.
TEST_F(WorkProgressTest, StoppableWorkStopsByTheNoticesButtonOrEsc)
{
    struct Stop {
        const char* name;
        std::function<void(frmWorkProgress&)> by;
    };
    const Stop stops[] = {
        { "button", [](frmWorkProgress& notice) { EXPECT_TRUE(notice.Command1.user_click()); } },
        { "Esc", [](frmWorkProgress& notice) { notice.press_key(forms::vbKeyEscape); } },
    };
    for (const Stop& stop : stops) {
        SCOPED_TRACE(stop.name);
        forms::screen().set_mouse_pointer(forms::vbDefault);
        long stopped_after = 0;
        {
            WorkProgress progress("Printing... please wait.", rows_read, Stoppable::Yes);
            driver.at_busy_do_events([&] {
                auto& notice = forms::instance<frmWorkProgress>();
                EXPECT_TRUE(notice.visible());
                EXPECT_TRUE(notice.Command1.visible());
                EXPECT_EQ(notice.height(), frmWorkProgress::kHeightWithStop);
                EXPECT_EQ(forms::screen().mouse_pointer(), forms::vbHourglass);
                stop.by(notice);
            });
            stopped_after = run(progress, 100);
        }
        EXPECT_LT(stopped_after, 10) << "stopped at the step that ran the events";
        EXPECT_FALSE(forms::is_loaded<frmWorkProgress>());
        EXPECT_EQ(forms::screen().mouse_pointer(), forms::vbDefault);
    }

    WorkProgress progress("Running report... please wait.", rows_read);
    bool button_shown = true;
    driver.watch_busy_do_events([&] {
        auto& notice = forms::instance<frmWorkProgress>();
        button_shown = notice.Command1.visible();
        notice.press_key(forms::vbKeyEscape);
    });
    EXPECT_EQ(run(progress, 100), 100);
    EXPECT_FALSE(button_shown);
    EXPECT_EQ(forms::instance<frmWorkProgress>().height(), frmWorkProgress::kHeight);
}

// One notice serves the steps of one piece of work, each counting in its
// own words.
TEST_F(WorkProgressTest, ALaterStepCountsInItsOwnWords)
{
    WorkProgress progress("Printing hierarchy... please wait.", rows_read, Stoppable::Yes);
    run(progress, 10);
    auto& notice = forms::instance<frmWorkProgress>();
    EXPECT_EQ(notice.Label2.caption(), "Rows read: 10");
    progress.set_count_text([](long percent) { return "Page written: " + std::to_string(percent) + "%"; });
    progress.advance(40);
    EXPECT_EQ(notice.Label2.caption(), "Page written: 40%");
    EXPECT_EQ(driver.windows_shown().size(), 1u) << "shown once, for both steps";
}

// Long work a control does by itself (a tree expanding everything below a
// node) shows the same notice in its own words, and a stop ends it where it
// is, with the notice gone.
TEST_F(WorkProgressTest, AControlsOwnLongWorkShowsTheNoticeAndEndsWhereItIsWhenStopped)
{
    InstallControlWorkProgress();
    std::string caption;
    std::string count;
    driver.at_busy_do_events([&] {
        auto& notice = forms::instance<frmWorkProgress>();
        caption = notice.Label1.caption();
        count = notice.Label2.caption();
        notice.press_key(forms::vbKeyEscape);
    });
    long steps = 0;
    const auto work = [&](forms::WorkSteps& done) {
        while (steps < 100000 && done.step_done())
            ++steps;
    };
    forms::run_long_work({ .doing = "Expanding... please wait.", .count_text = rows_read, .run = work });
    forms::set_long_work_runner(nullptr);
    EXPECT_GT(steps, 0);
    EXPECT_LT(steps, 100000);
    EXPECT_EQ(caption, "Expanding... please wait.");
    EXPECT_TRUE(count.starts_with("Rows read: ")) << count;
    EXPECT_FALSE(forms::is_loaded<frmWorkProgress>());
}

}
}
