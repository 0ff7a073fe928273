#pragma once

#include <functional>
#include <string>

namespace forms {
class Form;
}

namespace services {

// Thrown by WorkProgress::advance once the user has stopped the work. It is
// not a vb::Error, so no "skip the failing statement" and no guarded block
// takes it for a failure: the work unwinds, undoing what it half did (a
// page being written is dropped, the old one kept), up to the command that
// offered the stop, which catches it and reports nothing: stopping was the
// user's choice.
struct WorkStopped {
};

enum class Stoppable { No, Yes };

// Long work that the user sees moving, as the import shows its lines read.
// Once the work has run for a second, a notice over the windows
// (frmWorkProgress) says what is being done and how far it has come, renewed
// a few times a second; meanwhile the windows repaint and answer the window
// system but drop the user's clicks, keys and close requests
// (DoEventsWhileBusy), and the pointer is the hourglass. Work that ends
// within the second shows nothing. The notice goes when the object does.
//
// Stoppable work puts a Stop button on the notice (Esc presses it too),
// the only input that reaches the program meanwhile; the next advance()
// after it throws WorkStopped.
//
//   WorkProgress progress("Running report... please wait.", [](long n) { return "Rows read: " + std::to_string(n); });
//   for (...) progress.advance(++rows);
class WorkProgress {
public:
    WorkProgress(std::string doing, std::function<std::string(long)> count_text, Stoppable stoppable = Stoppable::No);
    ~WorkProgress();
    WorkProgress(const WorkProgress&) = delete;
    WorkProgress& operator=(const WorkProgress&) = delete;

    // The work has come to `count`; cheap enough to call for every unit.
    void advance(long count);
    // The next step of the same work counts in its own words; the notice,
    // once shown, stays up across the steps.
    void set_count_text(std::function<std::string(long)> count_text);
    // The work belongs to a window that may close while it runs (a window
    // that answers while busy): once that window has gone, so has the
    // notice, and none shows later, however long the work takes to end.
    // The window stays in memory for as long as the work runs, as the
    // handler running it holds it.
    void end_with(const forms::Form& window) { m_window = &window; }

private:
    void show(long count);
    void take_down();
    bool window_gone() const;
    void stop_if_asked() const;

    std::string m_doing;
    std::function<std::string(long)> m_count_text;
    Stoppable m_stoppable;
    double m_started;
    double m_shown_at = -1;
    bool m_shown = false;
    bool m_stop_asked = false;
    int m_pointer_before = 0;
    const forms::Form* m_window = nullptr;
};

// Counts units of work (lines, nodes) and tells the progress every so many
// of them: reading the clock for each of hundreds of thousands of units
// would cost more than the units. Without a progress it only counts.
class WorkCount {
public:
    explicit WorkCount(WorkProgress* progress)
        : m_progress(progress)
    {
    }
    void add()
    {
        if (++m_count % kUnitsPerAdvance == 0 && m_progress)
            m_progress->advance(m_count);
    }
    long count() const { return m_count; }

private:
    static constexpr long kUnitsPerAdvance = 256;
    WorkProgress* m_progress;
    long m_count = 0;
};

}
