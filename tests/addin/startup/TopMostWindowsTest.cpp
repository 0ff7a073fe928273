// The windows of the started program that are brought in front of the
// others, shown by Qt (offscreen) again and again: the detached search window
// and the item view shown for another program. A window the program shows
// is never hidden while it goes on top or back, since a window manager still
// taking it on may never map it again.

#include "ShownProgramFixture.h"

#include "settings/frmAdmin.h"
#include "views/ItemView.h"
#include "views/frmEquipView.h"
#include "views/frmSearch.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace startup::testing {
namespace {

constexpr int kRounds = 20;

// Notes every window hidden while the program still shows it.
class HiddenWindowWatch : public QObject {
public:
    HiddenWindowWatch() { qApp->installEventFilter(this); }
    ~HiddenWindowWatch() override { qApp->removeEventFilter(this); }

    const std::set<std::string>& faults() const { return m_faults; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Hide)
            return false;
        auto* window = dynamic_cast<qtview::FormWindow*>(watched);
        if (window && !window->detached() && window->form().loaded() && window->form().visible())
            m_faults.insert(window->form().name() + " hidden while shown");
        return false;
    }

private:
    std::set<std::string> m_faults;
};

class TopMostWindowsTest : public ShownProgramFixture {
protected:

    // What a person sees of a window brought in front: "" when it is shown,
    // on top or not as asked.
    std::string seen(const forms::Form& form, bool on_top) const
    {
        qtview::FormWindow* window = qt->window_of(form);
        if (!window || !window->isVisible())
            return form.name() + " not shown";
        const bool stays_on_top = window->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
        return stays_on_top == on_top ? "" : form.name() + (on_top ? " not on top" : " still on top");
    }

    HiddenWindowWatch watch;
    std::vector<std::string> seen_windows;
};

TEST_F(TopMostWindowsTest, TheDetachedSearchWindowIsShownOnTopEveryTime)
{
    start_shown();
    std::vector<ModalStep> steps;
    for (int round = 0; round < kRounds; ++round) {
        steps.push_back({ "FIND", [this] { return idle() && !shown<views::frmSearch>(); },
            [this] { click(*qt, f().Command19); } });
        steps.push_back({ "DETACH",
            [] { return shown<views::frmSearch>() && forms::instance<views::frmSearch>().shown_modal(); },
            [this] { click(*qt, forms::instance<views::frmSearch>().Command2); } });
        steps.push_back({ "close the detached window",
            [this] {
                return idle() && shown<views::frmSearch>() && !forms::instance<views::frmSearch>().shown_modal();
            },
            [this] {
                auto& detached = forms::instance<views::frmSearch>();
                seen_windows.push_back(seen(detached, true));
                click(*qt, detached.Command15);
            } });
    }
    steps.push_back({ "all closed", [this] { return idle() && !forms::is_loaded<views::frmSearch>(); }, [] {} });
    ModalScript script(steps, [this] { give_up(); });
    ASSERT_TRUE(script.run()) << "stuck before: " << script.waiting_for();
    EXPECT_EQ(watch.faults(), std::set<std::string> {});
    EXPECT_EQ(seen_windows, std::vector<std::string>(kRounds, ""));
}

// The detached search window, kept on top, and the administration window
// opened modal from the main window meanwhile: the modal window comes above
// it (no window kept on top covers its buttons), and the search window,
// blocked while the modal window runs, shows its controls disabled rather
// than a CLOSE that does nothing; once the modal window is closed, the
// search window is on top again and its CLOSE closes it.
TEST_F(TopMostWindowsTest, AModalWindowComesAboveTheDetachedSearchWindowWhichShowsItIsBlocked)
{
    start_shown();
    const auto search_window = [this] { return qt->window_of(forms::instance<views::frmSearch>()); };
    const auto admin_window = [this] { return qt->window_of(forms::instance<settings::frmAdmin>()); };
    std::vector<std::string> seen_while_modal;
    std::vector<std::string> seen_after;
    std::vector<ModalStep> steps;
    for (int round = 0; round < 3; ++round) {
        steps.push_back({ "FIND", [this] { return idle() && !shown<views::frmSearch>(); },
            [this] { click(*qt, f().Command19); } });
        steps.push_back({ "DETACH",
            [] { return shown<views::frmSearch>() && forms::instance<views::frmSearch>().shown_modal(); },
            [this] { click(*qt, forms::instance<views::frmSearch>().Command2); } });
        steps.push_back({ "ADMIN",
            [this] {
                return idle() && shown<views::frmSearch>() && !forms::instance<views::frmSearch>().shown_modal();
            },
            [this] { click(*qt, f().Command21); } });
        steps.push_back({ "CLOSE of the administration window",
            [] { return shown<settings::frmAdmin>() && forms::instance<settings::frmAdmin>().shown_modal(); },
            [&, this] {
                std::string seen;
                if (!admin_window()->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint))
                    seen += "the administration window under the search window; ";
                const auto& search = forms::instance<views::frmSearch>();
                if (qt->window_of(search)->view_of(search.Command15)->widget()->isEnabled())
                    seen += "the search window's CLOSE looks ready while blocked";
                seen_while_modal.push_back(seen);
                click(*qt, forms::instance<settings::frmAdmin>().Command2);
            } });
        steps.push_back({ "CLOSE of the search window",
            [this] { return idle() && !shown<settings::frmAdmin>() && shown<views::frmSearch>(); },
            [&, this] {
                auto& search = forms::instance<views::frmSearch>();
                std::string seen_now = seen(search, true);
                if (!search_window()->view_of(search.Command15)->widget()->isEnabled())
                    seen_now += "the search window's CLOSE still disabled";
                seen_after.push_back(seen_now);
                click(*qt, search.Command15);
            } });
    }
    steps.push_back({ "all closed", [this] { return idle() && !forms::is_loaded<views::frmSearch>(); }, [] {} });
    ModalScript script(steps, [this] { give_up(); });
    ASSERT_TRUE(script.run()) << "stuck before: " << script.waiting_for();
    EXPECT_EQ(watch.faults(), std::set<std::string> {});
    EXPECT_EQ(seen_while_modal, std::vector<std::string>(3, ""));
    EXPECT_EQ(seen_after, std::vector<std::string>(3, ""));
}

// Brought to the front by going on top and at once back.
TEST_F(TopMostWindowsTest, TheItemViewShownForAnotherProgramIsShownEveryTime)
{
    start_shown();
    std::vector<ModalStep> steps;
    for (int round = 0; round < kRounds; ++round) {
        steps.push_back({ "show the item", [this] { return idle() && !shown<views::frmEquipView>(); },
            [] { views::ShowItemView("PUMP-1"); } });
        steps.push_back({ "close the item view", [] { return shown<views::frmEquipView>(); },
            [this] {
                auto& view = forms::instance<views::frmEquipView>();
                seen_windows.push_back(seen(view, false));
                click(*qt, view.Command5);
            } });
    }
    steps.push_back({ "all closed", [this] { return idle() && !shown<views::frmEquipView>(); }, [] {} });
    ModalScript script(steps, [this] { give_up(); });
    ASSERT_TRUE(script.run()) << "stuck before: " << script.waiting_for();
    EXPECT_EQ(watch.faults(), std::set<std::string> {});
    EXPECT_EQ(seen_windows, std::vector<std::string>(kRounds, ""));
}

}
}
