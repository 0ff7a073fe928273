#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>

#include "support/GenerousLimit.h"

namespace standins::testing {

// A program started from a shell command line and left running, its
// standard output read as it comes: a test waits for what the program
// prints, or for its end, each within a limit that only a program gone
// wrong reaches, however busy the machine is.
class RunningProgram {
public:
    static constexpr std::chrono::seconds kGenerousLimit = keldor::testing::kGenerousLimit;

    // Runs `command` with `sh -c`, standard error thrown away.
    explicit RunningProgram(const std::string& command);
    ~RunningProgram(); // ends the program when it still runs
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    // The next line of output with its line end, or what came before the
    // output ended or the limit was up.
    std::string read_line(std::chrono::milliseconds limit = kGenerousLimit);
    // Whether the program closed its output (it ended) within the limit.
    bool ends_output_within(std::chrono::milliseconds limit);
    // Ends the program with SIGTERM and answers its wait status.
    int terminate();
    // Waits for the program's own end and answers its wait status, or
    // nothing when it still runs at the limit.
    std::optional<int> wait_for_end(std::chrono::milliseconds limit = kGenerousLimit);

private:
    // Reads what is there within the limit; false at the end of output or
    // when the limit is up.
    bool read_some(std::chrono::steady_clock::time_point until);

    pid_t m_pid = -1;
    int m_output = -1;
    std::string m_pending;
    bool m_ended = false;
    std::optional<int> m_status;
};

}
