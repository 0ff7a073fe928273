/*
 * Runs the long work of controls under a WorkProgress: each run gets its own progress and step
 * counter, and the WorkStopped thrown on a stop is turned into a false return, so that no
 * exception passes through the control.
 */
#include "services/windows/ControlWorkProgress.h"

#include "services/windows/WorkProgress.h"

#include "platform/forms/LongWork.h"

namespace services {

namespace {

class CountedSteps : public forms::WorkSteps {
public:
    explicit CountedSteps(WorkProgress& progress)
        : m_count(&progress)
    {
    }

    bool step_done() override
    {
        if (m_stopped)
            return false;
        try {
            // The progress is reached only at steps 256, 512 and so on, so a stop can surface at
            // those steps alone.
            m_count.add();
        } catch (const WorkStopped&) {
            m_stopped = true; // the user's choice: the control keeps what it has done
        }
        return !m_stopped;
    }

private:
    WorkCount m_count;
    bool m_stopped = false;
};

}

void InstallControlWorkProgress()
{
    forms::set_long_work_runner([](const forms::LongWork& work) {
        WorkProgress progress(work.doing, work.count_text, Stoppable::Yes);
        CountedSteps steps(progress);
        work.run(steps);
    });
}

}
