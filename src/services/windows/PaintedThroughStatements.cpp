#include "services/windows/PaintedThroughStatements.h"

#include "services/windows/WorkProgress.h"

#include "platform/dao/Database.h"

#include <functional>

namespace services {

namespace {

int g_scopes = 0;

// Nothing may leave a statement by an exception: the program's end or a
// failure of the window system waits for the next call of the driver outside
// the statement, which meets it again. A statement on another thread's
// connection is left alone (keep_windows_painted).
void keep_painted_within_a_statement() noexcept
{
    try {
        forms::keep_windows_painted();
    } catch (...) {
    }
}

std::function<void()> renewing(WorkProgress* progress)
{
    if (!progress)
        return {};
    return [progress] { progress->advance(0); };
}

}

PaintedThroughStatements::PaintedThroughStatements(WorkProgress* progress)
    : m_painted(renewing(progress))
{
    if (g_scopes++ == 0)
        dao::set_statement_progress(keep_painted_within_a_statement);
}

PaintedThroughStatements::~PaintedThroughStatements()
{
    if (--g_scopes == 0)
        dao::set_statement_progress(nullptr);
}

}
