#pragma once

#include <functional>
#include <string>

namespace forms {

// What long work a control does by itself is told after each of its steps.
class WorkSteps {
public:
    virtual ~WorkSteps() = default;
    // One more step is done. False once the user has asked to stop: the
    // work then ends where it is.
    virtual bool step_done() = 0;
};

// Work of many steps that a control starts by itself at the user's word (a
// tree expanding every node below one at a key). The program shows such
// work going, keeps its windows painted meanwhile and lets the user stop
// it, as it does for its own long work; the forms model only says what the
// work is.
struct LongWork {
    std::string doing;                           // what is being done
    std::function<std::string(long)> count_text; // how far it has come, after so many steps
    std::function<void(WorkSteps&)> run;
};

// How the program runs long work. Without a runner the work runs to its
// end unseen, as in tests of the forms model alone.
using LongWorkRunner = std::function<void(const LongWork& work)>;
void set_long_work_runner(LongWorkRunner runner);
void run_long_work(const LongWork& work);

}
