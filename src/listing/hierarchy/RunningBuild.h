#pragma once

#include "services/windows/WorkProgress.h"

#include <cstddef>
#include <optional>

namespace listing {

class frmHierarchy;

enum class BuildKind { None, ChosenItem, Complete };

// A build of one window's tree. A complete hierarchy of a large register
// takes a while, so the build shows its progress beside the busy picture
// and lets the window answer at the first node placed once a twentieth of
// a second has passed since it last did. Meanwhile the tree's commands do
// nothing (see HierarchyBuildRunning); closing the window (its close box,
// CLOSE or Esc) ends the build, and another build asked for (an item
// chosen, or the complete hierarchy while an item's tree is built) ends it
// too and runs once it has stopped. Past a second the shared progress
// notice counts the items placed too, with a Stop button: once it is
// pressed the next node placed raises WorkStopped. The notice stands beside
// the window, which answers while busy, so that it never keeps the window
// from closing.
class RunningBuild {
public:
    // A build that is part of a longer step (the window's opening) shows
    // that step's progress, so that its notice comes a second after the
    // step began.
    RunningBuild(frmHierarchy& w, BuildKind kind, services::WorkProgress* step = nullptr);
    ~RunningBuild();
    RunningBuild(const RunningBuild&) = delete;
    RunningBuild& operator=(const RunningBuild&) = delete;

    // The build running in this window, if any.
    static RunningBuild* of(const frmHierarchy& w);

    BuildKind kind() const { return m_kind; }
    BuildKind requested() const { return m_requested; }
    // The last wish counts; the complete hierarchy asked for again while it
    // is being built changes nothing.
    void request(BuildKind kind);

    bool window_closed() const;
    // Whether the build is to end where it stands.
    bool stopping() const { return window_closed() || m_requested != BuildKind::None; }

    // An attempt starts from an empty tree, its busy word painted first.
    void begin();
    void set_roots(std::size_t count) { m_roots = count; }
    // The roots the last attempt read: none when the chosen item is gone.
    std::size_t roots() const { return m_roots; }
    void root_placed() { ++m_root; }

    // One more node in the tree. False when the build is to stop.
    bool node_placed();
    // One more row of the children being read: a wide item's children take
    // a while to read before the first of them is placed.
    void row_read();
    // The notice of this build, for the steps after its nodes are placed.
    services::WorkProgress& progress() { return m_progress; }

    void show_progress();
    void hide_progress();

private:
    static inline RunningBuild* s_running = nullptr;

    frmHierarchy& m_w;
    BuildKind m_kind;
    RunningBuild* m_outer;
    bool m_answered_before;
    BuildKind m_requested = BuildKind::None;
    std::size_t m_roots = 0;
    std::size_t m_root = 0;
    long m_placed = 0;
    long m_rows_read = 0;
    std::optional<services::WorkProgress> m_own_progress;
    services::WorkProgress& m_progress;
    services::WorkCount m_counted { &m_progress };
    double m_events_run_at; // by the driver's monotonic clock
};

}
