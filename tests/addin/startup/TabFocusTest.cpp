// Every window of the started program, shown by Qt (offscreen), walked
// round with Tab as a person with a keyboard does: each Tab moves the focus
// to the next stop, and the control there shows that it has it, at 96 and
// at 120 dots per inch.

#include "StartUpFixture.h"
#include "support/TabWalk.h"

#include "Decliner.h"
#include "EveryWindowList.h"

#include "platform/forms/Screen.h"
#include "qtview/FormWindow.h"
#include "qtview/OffscreenApplication.h"
#include "qtview/QtDriver.h"

#include <QTest>

#include <sstream>

namespace startup::testing {
namespace {

using keldor::testing::settle;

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
    qtview::QtDriver qt;
    Decliner decliner;
    f().hide(); // shown again below, now by Qt

    std::ostringstream faults;
    int walked = 0;
    for (const WindowEntry& entry : every_window()) {
        forms::Form& form = open_and_show(entry);
        if (!form.visible())
            continue; // a window that needs a request its caller prepares
        settle();
        qtview::FormWindow* window = qt.window_of(form);
        ASSERT_NE(window, nullptr) << entry.name;
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window)) << entry.name;
        std::istringstream found(keldor::testing::tab_walk_faults(*window, form));
        for (std::string fault; std::getline(found, fault);)
            faults << "  " << entry.name << " (" << form.caption() << "): " << fault << "\n";
        ++walked;
        close_unless_main(form, f());
    }
    EXPECT_EQ(faults.str(), "");
    EXPECT_GT(walked, 40);
}

INSTANTIATE_TEST_SUITE_P(TwipsPerPixel, TabFocusTest, ::testing::Values(15, 12),
    [](const ::testing::TestParamInfo<int>& info) { return info.param == 15 ? "At96Dpi" : "At120Dpi"; });

}
}
