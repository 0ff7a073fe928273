// The script that drives the shown program: how long it waits for a step.

#include "ModalScript.h"

#include "qtview/OffscreenApplication.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace startup::testing {
namespace {

// A clock that moves one millisecond each time it is read, so that the time
// a script waits is counted in its own polls, not in the machine's speed.
struct PolledClock {
    qint64 now = 0;
    ModalScript::Clock clock() { return [this] { return now++; }; }
};

// A step that becomes ready after the script polled it so many times.
ModalStep ready_after(std::string what, int polls, std::vector<std::string>& done)
{
    auto left = std::make_shared<int>(polls);
    return { what, [left] { return --*left <= 0; }, [what, &done] { done.push_back(what); } };
}

TEST(ModalScriptTest, TheLimitIsEachStepsNotTheWholeScripts)
{
    qtview::offscreen_application();
    constexpr int kLimit = 50;
    struct Case {
        const char* what;
        std::vector<int> polls; // each step's; 0: never ready
        bool done;
        const char* stuck_before;
        int steps_taken;
    };
    const Case cases[] = {
        { "each step well within the limit, the script far beyond it", { 30, 30, 30, 30, 30 }, true, "", 5 },
        { "a step never ready", { 30, 30, 0, 30 }, false, "step 3", 2 },
        { "a step ready only after the limit", { 30, kLimit + 20 }, false, "step 2", 1 },
    };
    for (const Case& c : cases) {
        std::vector<std::string> done;
        std::vector<ModalStep> steps;
        for (std::size_t i = 0; i < c.polls.size(); ++i) {
            const std::string what = "step " + std::to_string(i + 1);
            steps.push_back(c.polls[i] > 0 ? ready_after(what, c.polls[i], done)
                                           : ModalStep { what, [] { return false; }, [] {} });
        }
        PolledClock clock;
        bool gave_up = false;
        ModalScript script(steps, [&] { gave_up = true; }, clock.clock());
        EXPECT_EQ(script.run(kLimit), c.done) << c.what;
        QApplication::processEvents(); // the last step's action
        EXPECT_EQ(gave_up, !c.done) << c.what;
        EXPECT_EQ(script.waiting_for(), c.stuck_before) << c.what;
        EXPECT_EQ(static_cast<int>(done.size()), c.steps_taken) << c.what;
    }
}

}
}
