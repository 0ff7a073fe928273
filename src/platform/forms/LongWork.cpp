/*
 * Hands long work to the installed runner, or runs it on the spot with steps that never ask it to
 * stop.
 */
#include "platform/forms/LongWork.h"

namespace forms {

namespace {

LongWorkRunner& runner()
{
    static LongWorkRunner installed;
    return installed;
}

class UnseenSteps : public WorkSteps {
public:
    bool step_done() override { return true; }
};

}

void set_long_work_runner(LongWorkRunner runner_to_use)
{
    runner() = std::move(runner_to_use);
}

void run_long_work(const LongWork& work)
{
    if (runner()) {
        runner()(work);
        return;
    }
    UnseenSteps steps;
    work.run(steps);
}

}
