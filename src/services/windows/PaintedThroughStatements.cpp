#include "services/windows/PaintedThroughStatements.h"

#include "services/windows/WorkProgress.h"

#include "platform/dao/Database.h"

#include <atomic>
#include <thread>

namespace services {

namespace {

// A statement calls its progress every few microseconds; the progress reads
// the clock, which costs more than that, only every so many calls.
constexpr unsigned kCallsPerProgress = 16;

// Only the thread that keeps the windows painted touches more than
// `thread`: a statement on another thread's connection reads it, and leaves.
struct Statements {
    int scopes = 0;
    std::atomic<std::thread::id> thread;
    WorkProgress* progress = nullptr;
    unsigned calls = 0;
};

Statements& statements()
{
    static Statements state;
    return state;
}

// Nothing may leave a statement by an exception: the program's end or a
// failure of the window system waits for the next call of the driver outside
// the statement, which meets it again.
void keep_painted_within_a_statement() noexcept
{
    Statements& s = statements();
    if (s.thread.load(std::memory_order_relaxed) != std::this_thread::get_id())
        return;
    try {
        forms::keep_windows_painted();
        if (s.progress && ++s.calls % kCallsPerProgress == 0)
            s.progress->advance(0);
    } catch (...) {
    }
}

void leave_scope(WorkProgress* outer)
{
    Statements& s = statements();
    s.progress = outer;
    if (--s.scopes > 0)
        return;
    dao::set_statement_progress(nullptr);
    s.thread = std::thread::id();
}

}

PaintedThroughStatements::PaintedThroughStatements(WorkProgress* progress)
    : m_outer_progress(statements().progress)
{
    Statements& s = statements();
    if (s.scopes++ == 0) {
        s.thread = std::this_thread::get_id();
        dao::set_statement_progress(keep_painted_within_a_statement);
    }
    if (progress)
        s.progress = progress;
}

PaintedThroughStatements::~PaintedThroughStatements() { leave_scope(m_outer_progress); }

}
