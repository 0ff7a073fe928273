#include "services/windows/WorkProgress.h"

#include "services/windows/frmWorkProgress.h"

#include "platform/forms/Driver.h"
#include "platform/forms/Screen.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Error.h"

namespace services {

namespace {

constexpr double kSecondsPerDay = 86400;
// How long work runs before it shows its progress, and how often it renews it.
constexpr double kQuietSeconds = 1.0;
constexpr double kRenewSeconds = 0.1;

double seconds_now() { return forms::driver().now() * kSecondsPerDay; }

void skip(const std::function<void()>& statement) { vb::skip_on_error(statement); }

}

WorkProgress::WorkProgress(std::string doing, std::function<std::string(long)> count_text, Stoppable stoppable)
    : m_doing(std::move(doing))
    , m_count_text(std::move(count_text))
    , m_stoppable(stoppable)
    , m_started(seconds_now())
{
}

WorkProgress::~WorkProgress() { take_down(); }

void WorkProgress::take_down()
{
    if (!m_shown)
        return;
    m_shown = false;
    try {
        if (forms::is_loaded<frmWorkProgress>()) {
            auto& notice = forms::instance<frmWorkProgress>();
            notice.Command1.on_click = nullptr;
            notice.unload();
        }
        forms::screen().set_mouse_pointer(m_pointer_before);
    } catch (...) {
        // Ending the notice never stops what comes after the work.
    }
}

bool WorkProgress::window_gone() const { return m_window && !m_window->loaded(); }

void WorkProgress::advance(long count)
{
    stop_if_asked();
    if (window_gone()) {
        take_down();
        return;
    }
    const double now = seconds_now();
    if (now - m_started < kQuietSeconds)
        return;
    if (m_shown && now - m_shown_at < kRenewSeconds)
        return;
    m_shown_at = now;
    show(count);
    forms::DoEventsWhileBusy();
    // Closed meanwhile: the notice goes with it before anything is drawn.
    if (window_gone())
        take_down();
    stop_if_asked();
}

void WorkProgress::set_count_text(std::function<std::string(long)> count_text)
{
    m_count_text = std::move(count_text);
}

void WorkProgress::stop_if_asked() const
{
    if (m_stop_asked)
        throw WorkStopped {};
}

void WorkProgress::show(long count)
{
    auto& notice = forms::instance<frmWorkProgress>();
    skip([&] { notice.Label2.set_caption(m_count_text(count)); });
    if (m_shown)
        return;
    m_shown = true;
    m_pointer_before = forms::screen().mouse_pointer();
    skip([&] { notice.Label1.set_caption(m_doing); });
    if (m_stoppable == Stoppable::Yes) {
        notice.Command1.on_click = [this] { m_stop_asked = true; };
        skip([&] { notice.set_height(frmWorkProgress::kHeightWithStop); });
        skip([&] { notice.Command1.set_visible(true); });
    }
    // Above the window that started the work, which is often modal and
    // would otherwise cover it.
    skip([&] { notice.set_top_most(true); });
    skip([&] { notice.show(); });
    // The stop button holds the focus, so that Esc reaches it at once.
    if (m_stoppable == Stoppable::Yes)
        skip([&] { notice.Command1.set_focus(); });
    skip([&] { forms::screen().set_mouse_pointer(forms::vbHourglass); });
}

}
