#include "support/ReadableText.h"
#include "support/WindowPictureTest.h"

#include "services/windows/WorkProgress.h"
#include "services/windows/frmWorkProgress.h"

#include <QTest>
#include <QTimer>

#include <chrono>
#include <functional>
#include <thread>

namespace services {
namespace {

// The window that started the work, shown modal as the report output is.
class frmStarter : public forms::Form {
public:
    frmStarter()
        : Form({ .name = "frmStarter", .caption = "Starter" })
    {
    }
    forms::CommandButton& cmdOther = add<forms::CommandButton>({ .name = "cmdOther", .left = 120, .top = 120,
        .width = 1200, .height = 375, .caption = "Other" });
};

QWidget* widget_of(qtview::QtDriver& driver, forms::Control& control)
{
    return driver.window_of(control.form())->view_of(control)->widget();
}

// A click as the window system delivers it: to the window, at the place of
// the control, so that Qt's own blocking by a modal window applies.
void click_in_window(QWidget& control)
{
    QWidget* top = control.window();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, control.mapTo(top, control.rect().center()));
}

// Runs stoppable work inside the modal window's own loop, as a click there
// would, and does `user` while the work lets the events run with its
// notice up. Answers whether the work stopped.
bool run_under_modal(const std::function<void(frmWorkProgress&)>& user)
{
    auto& starter = forms::instance<frmStarter>();
    bool stopped = false;
    QTimer::singleShot(0, [&] {
        try {
            WorkProgress progress("Printing report... please wait.",
                [](long n) { return "Records written: " + std::to_string(n); }, Stoppable::Yes);
            progress.advance(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1050));
            progress.advance(2); // the notice shows
            auto& notice = forms::instance<frmWorkProgress>();
            QTimer::singleShot(0, [&] { user(notice); });
            for (long n = 3; n < 40; ++n) {
                std::this_thread::sleep_for(std::chrono::milliseconds(110));
                progress.advance(n);
            }
        } catch (const WorkStopped&) {
            stopped = true;
        }
        starter.hide();
    });
    starter.show(forms::Modal::Yes);
    return stopped;
}

// The notice is the one window that answers while the work holds off the
// user's input, also over the modal window that started the work: its Stop
// button stops the work by a click or by Esc, while a click in the modal
// window goes nowhere.
TEST(WorkProgressWindow, TheStopButtonAnswersOverAModalWindowWhileOtherInputIsDropped)
{
    keldor::testing::OffscreenWindows qt;
    struct Stop {
        const char* name;
        std::function<void(QWidget&)> by;
    };
    const Stop stops[] = {
        { "click", [](QWidget& stop) { click_in_window(stop); } },
        { "Esc", [](QWidget& stop) { QTest::keyClick(stop.window()->windowHandle(), Qt::Key_Escape); } },
    };
    for (const Stop& stop : stops) {
        SCOPED_TRACE(stop.name);
        int other_clicks = 0;
        forms::instance<frmStarter>().cmdOther.on_click = [&] { ++other_clicks; };
        const bool stopped = run_under_modal([&](frmWorkProgress& notice) {
            EXPECT_TRUE(qt.driver().window_of(notice)->isVisible());
            click_in_window(*widget_of(qt.driver(), forms::instance<frmStarter>().cmdOther));
            stop.by(*widget_of(qt.driver(), notice.Command1));
        });
        EXPECT_TRUE(stopped);
        EXPECT_EQ(other_clicks, 0);
        EXPECT_FALSE(forms::is_loaded<frmWorkProgress>());
        forms::instance<frmStarter>().unload();
        keldor::testing::settle();
    }
}

// The notice of work that can stop holds its Stop button whole below its
// two lines, its caption clear of its frame, at either scale.
TEST(WorkProgressWindow, TheStopButtonShowsWholeBelowTheCount)
{
    keldor::testing::OffscreenWindows qt;
    for (int twips : { 15, 12 }) {
        SCOPED_TRACE(twips);
        forms::screen().override_twips_per_pixel(twips);
        {
            WorkProgress progress("Printing hierarchy... please wait.",
                [](long percent) { return "Page written: " + std::to_string(percent) + "%"; }, Stoppable::Yes);
            std::this_thread::sleep_for(std::chrono::milliseconds(1050));
            progress.advance(100);
            auto& notice = forms::instance<frmWorkProgress>();
            qt.save(notice, "work-progress-stop-" + std::to_string(twips));
            EXPECT_TRUE(keldor::testing::drawn_inside_container(qt.driver(), notice.Command1, 2));
            EXPECT_TRUE(keldor::testing::place_in_window(qt.driver(), notice.Command1).top()
                > keldor::testing::place_in_window(qt.driver(), notice.Label2).bottom());
            EXPECT_TRUE(keldor::testing::caption_clear_of_frame(
                *qobject_cast<QAbstractButton*>(widget_of(qt.driver(), notice.Command1)), 4));
            EXPECT_TRUE(keldor::testing::shows_whole(qt.driver(), notice.Label2));
        }
    }
    forms::screen().override_twips_per_pixel(15);
}

}
}
