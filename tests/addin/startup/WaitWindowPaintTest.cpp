// The wait window of the start-up drawn by Qt, offscreen, read back from
// the screen while the start-up still holds the program's one thread.

#include "StartUpFixture.h"

#include "addin/windows/frmWait.h"
#include "platform/forms/Observer.h"
#include "platform/forms/Windows.h"
#include "qtview/FormWindow.h"
#include "qtview/OffscreenApplication.h"
#include "qtview/QtDriver.h"
#include "support/WindowPictures.h"

#include <QImage>
#include <QScreen>

#include <memory>
#include <string>

namespace startup::testing {
namespace {

class WaitWindowPaintTest : public StartUpFixture {
protected:
    WaitWindowPaintTest() { qtview::offscreen_application(); }
};

// What the screen shows of a window now, without running any event: what
// Qt last sent there, not a fresh drawing.
QImage on_the_screen(QWidget& window) { return window.screen()->grabWindow(window.winId()).toImage(); }

// Calls `at_count` once, when the listing's count is set under it: the
// listing is filled and the start-up goes on with the detail lists.
struct AtTheListingsCount : forms::Observer {
    forms::Label& count;
    std::function<void()> at_count;
    AtTheListingsCount(forms::Label& label, std::function<void()> action)
        : count(label)
        , at_count(std::move(action))
    {
    }
    void property_changed(forms::Control& control, forms::Property property) override
    {
        if (&control != &count || property != forms::Property::Caption || !at_count)
            return;
        const auto action = std::move(at_count);
        at_count = nullptr;
        action();
    }
};

// Once shown, the wait window shows its picture and its words on the screen
// while the start-up reads the site's items, not a blank or black strip:
// what the screen holds of it is what a fresh drawing of it gives.
TEST_F(WaitWindowPaintTest, TheWaitWindowIsOnTheScreenWithItsPictureAndWordsWhileTheStartWorks)
{
    add_items(2000);
    const auto qt = std::make_unique<qtview::QtDriver>();
    QImage shown;
    QImage drawn;
    AtTheListingsCount at_count(f().Label12, [&] {
        qtview::FormWindow* window = qt->window_of(forms::instance<addin::frmWait>());
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(window->isVisible());
        shown = on_the_screen(*window);
        drawn = window->grab().toImage();
    });
    f().add_observer(at_count);

    main->M_Execute();
    f().Timer1.tick();
    f().remove_observer(at_count);

    ASSERT_FALSE(drawn.isNull()) << "the start did not get to its listing";
    ASSERT_EQ(shown.size(), drawn.size());
    shown.save(QString::fromStdString((root / "wait-window-shown.png").string()));
    EXPECT_GT(keldor::testing::distinct_colours(drawn, 1), 10) << "the window draws blank";
    EXPECT_GT(keldor::testing::distinct_colours(shown, 1), 10) << "the screen shows a blank strip";
    const int differing = keldor::testing::differing_pixels(shown, drawn, shown.rect());
    EXPECT_LT(differing, shown.width() * shown.height() / 50) << "the screen does not show the window as drawn";
}

}
}
