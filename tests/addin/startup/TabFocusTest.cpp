// Every window of the started program, shown by Qt (offscreen), walked
// round with Tab as a person with a keyboard does: each Tab moves the focus
// to the next stop, and the control there shows that it has it, at 96 and
// at 120 dots per inch.

#include "StartUpFixture.h"
#include "support/TabWalk.h"

#include "EveryShownWindow.h"

#include "platform/forms/Screen.h"
#include "qtview/FormWindow.h"
#include "qtview/OffscreenApplication.h"

#include <QTest>

#include <string>

namespace startup::testing {
namespace {

class TabFocusTest : public StartUpFixture, public ::testing::WithParamInterface<int> {
protected:
    TabFocusTest()
    {
        qtview::offscreen_application();
        forms::screen().override_twips_per_pixel(GetParam());
    }
    ~TabFocusTest() override { forms::screen().clear_override(); }
};

TEST_P(TabFocusTest, TabGoesRoundEveryWindowShowingTheFocusAtEachStop)
{
    add_item("PUMP-1", "Feed pump", "NORTH");
    ASSERT_FALSE(start());

    const WindowFaults faults = check_every_shown_window(f(), [](qtview::FormWindow& window, forms::Form& form) {
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            return std::string("the window does not become active\n");
        return keldor::testing::tab_walk_faults(window, form);
    });
    expect_every_window_without_fault(faults);
}

INSTANTIATE_TEST_SUITE_P(TwipsPerPixel, TabFocusTest, ::testing::Values(15, 12),
    [](const ::testing::TestParamInfo<int>& info) { return info.param == 15 ? "At96Dpi" : "At120Dpi"; });

}
}
