/*
 * Starts a shell command as a child with its output on a pipe, then reads the pipe and waits for
 * the child, each against a deadline. The reading calls share one buffer, filled by read_some, so
 * text beyond a line is kept for the next call. The end of the output and the wait status are kept
 * apart, since a program may close its output before it ends, and the status is stored because a
 * child can be reaped only once.
 */
#include "RunningProgram.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace standins::testing {

namespace {

using Clock = std::chrono::steady_clock;

int milliseconds_until(Clock::time_point until)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

}

RunningProgram::RunningProgram(const std::string& command)
{
    int pipe_ends[2];
    // Close-on-exec keeps both ends out of other children: a write end left open in one of them
    // would hold back the end of output. The copy that dup2 makes for the shell lacks the flag and
    // so stays open there.
    if (::pipe2(pipe_ends, O_CLOEXEC) != 0)
        throw std::runtime_error("no pipe for the program's output");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const char* argv[] = { "sh", "-c", command.c_str(), nullptr };
    const int failed = ::posix_spawn(&m_pid, "/bin/sh", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe_ends[1]);
    m_output = pipe_ends[0];
    if (failed != 0) {
        ::close(m_output);
        throw std::runtime_error("could not start: " + command);
    }
}

RunningProgram::~RunningProgram()
{
    if (!m_status)
        terminate();
    ::close(m_output);
}

bool RunningProgram::read_some(Clock::time_point until)
{
    if (m_ended)
        return false;
    pollfd ready { m_output, POLLIN, 0 };
    const int polled = ::poll(&ready, 1, milliseconds_until(until));
    // An interrupted poll answers true so that the caller's loop tries again; the deadline is a
    // point in time, so retries do not lengthen it.
    if (polled < 0)
        return errno == EINTR;
    if (polled == 0)
        return false;
    char buffer[256];
    const ssize_t got = ::read(m_output, buffer, sizeof buffer);
    if (got < 0)
        return errno == EINTR;
    if (got == 0) {
        m_ended = true;
        return false;
    }
    m_pending.append(buffer, static_cast<std::size_t>(got));
    return true;
}

std::string RunningProgram::read_line(std::chrono::milliseconds limit)
{
    const auto until = Clock::now() + limit;
    std::size_t end;
    while ((end = m_pending.find('\n')) == std::string::npos && read_some(until)) {
    }
    // With "ab\ncd" pending, end is 2 and taken is 3: the line is "ab\n" and "cd" stays for the
    // next call.
    const std::size_t taken = end == std::string::npos ? m_pending.size() : end + 1;
    std::string line = m_pending.substr(0, taken);
    m_pending.erase(0, taken);
    return line;
}

bool RunningProgram::ends_output_within(std::chrono::milliseconds limit)
{
    const auto until = Clock::now() + limit;
    while (read_some(until)) {
    }
    return m_ended;
}

std::optional<int> RunningProgram::wait_for_end(std::chrono::milliseconds limit)
{
    const auto until = Clock::now() + limit;
    while (!m_status) {
        int status = 0;
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid)
            m_status = status;
        else if (Clock::now() >= until)
            break;
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return m_status;
}

int RunningProgram::terminate()
{
    if (m_status)
        return *m_status;
    ::kill(m_pid, SIGTERM);
    int status = 0;
    while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
    }
    m_status = status;
    return status;
}

}
