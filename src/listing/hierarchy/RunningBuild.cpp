#include "listing/hierarchy/RunningBuild.h"

#include "listing/hierarchy/HierarchyTree.h"
#include "listing/hierarchy/frmHierarchy.h"
#include "platform/forms/Driver.h"
#include "platform/vb/Error.h"

#include <string>

namespace listing {

namespace {

using vb::skip_on_error;

// How often a build shows how far it got and lets the window answer, by the
// clock: a close is taken within this time however busy the machine is,
// where a count of nodes can take seconds to reach under load. Seldom enough
// that painting costs the build little.
constexpr double kSecondsBetweenEvents = 0.05;

double seconds_now() { return forms::driver().monotonic_seconds(); }

// How many rows of a query are read between two looks at the clock.
constexpr long kRowsPerAdvance = 256;

using hierarchy_design::kBusyCaption;

std::string items_placed(long items) { return "Items placed: " + std::to_string(items); }

}

RunningBuild::RunningBuild(frmHierarchy& w, BuildKind kind, services::WorkProgress* step)
    : m_w(w)
    , m_kind(kind)
    , m_outer(s_running)
    , m_answered_before(w.answers_while_busy())
    , m_progress(step ? *step : m_own_progress.emplace(kBusyCaption, items_placed, services::Stoppable::Yes))
    , m_events_run_at(seconds_now())
{
    s_running = this;
    m_progress.set_count_text(items_placed);
    m_progress.end_with(w);
    m_w.set_answers_while_busy(true);
}

RunningBuild::~RunningBuild()
{
    s_running = m_outer;
    m_w.set_answers_while_busy(m_answered_before);
    hide_progress();
}

RunningBuild* RunningBuild::of(const frmHierarchy& w)
{
    for (RunningBuild* build = s_running; build; build = build->m_outer)
        if (&build->m_w == &w)
            return build;
    return nullptr;
}

void RunningBuild::request(BuildKind kind)
{
    m_requested = kind == BuildKind::Complete && m_kind == kind ? BuildKind::None : kind;
}

bool RunningBuild::window_closed() const { return !m_w.loaded(); }

void RunningBuild::begin()
{
    m_roots = m_root = 0;
    m_placed = 0;
    m_counted = services::WorkCount(&m_progress);
    // Painted now: the window answers again only once nodes are placed.
    if (!window_closed())
        ShowHierarchyBusy();
}

bool RunningBuild::node_placed()
{
    // Past a second the notice lets the window answer: a close there has
    // let go of the tree, and the build goes no further.
    m_counted.add();
    if (stopping())
        return false;
    ++m_placed;
    if (seconds_now() - m_events_run_at < kSecondsBetweenEvents)
        return true;
    show_progress();
    skip_on_error([] { forms::DoEvents(); });
    // From when the events are done: a slow paint is not taken for time
    // the build had.
    m_events_run_at = seconds_now();
    return !stopping();
}

void RunningBuild::row_read()
{
    if (++m_rows_read % kRowsPerAdvance == 0)
        m_progress.advance(m_counted.count());
}

// The count of a complete hierarchy goes without a noun: "200000 of 200000"
// with one fills the label at 120 dpi.
void RunningBuild::show_progress()
{
    if (window_closed())
        return;
    const std::string caption = m_placed == 0 ? std::string(kBusyCaption)
        : m_kind == BuildKind::Complete
        ? "Processing... " + std::to_string(m_root) + " of " + std::to_string(m_roots)
        : "Processing... " + std::to_string(m_placed) + " items.";
    skip_on_error([&] { m_w.Label3.set_caption(caption); });
    skip_on_error([&] { m_w.Picture4.set_visible(true); });
    skip_on_error([&] { m_w.Label3.set_visible(true); });
}

void RunningBuild::hide_progress() { EndHierarchyBusy(); }

}
