/*
 * Forks a process that answers requests over a pair of pipes. The parent writes one line for each
 * request and blocks until a single byte comes back, so requests are served one after another in
 * the order asked. For each line the child opens a new SQLite connection and closes it again, and
 * it keeps nothing between requests.
 */
#include "OtherProgram.h"

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace {

bool read_file(const std::string& path)
{
    sqlite3* db = nullptr;
    bool read = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    read = read && sqlite3_exec(db, "SELECT name FROM sqlite_master", nullptr, nullptr, nullptr) == SQLITE_OK;
    // The close stands first so that it runs even when an earlier step failed: a failed open can
    // still leave a handle to release.
    read = sqlite3_close(db) == SQLITE_OK && read;
    return read;
}

bool write_file(const std::string& path, const std::string& sql)
{
    sqlite3* db = nullptr;
    bool written = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    written = written && sqlite3_busy_timeout(db, 0) == SQLITE_OK;
    written = written && sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    written = sqlite3_close(db) == SQLITE_OK && written;
    return written;
}

bool serve_request(const std::string& request)
{
    if (!request.starts_with("W\t"))
        return read_file(request);
    const std::size_t tab = request.find('\t', 2);
    // For "W\ta.db\tDELETE FROM T" the second tab is at 6, so the path is the 4 characters from 2,
    // "a.db". The SQL is all that follows and may hold tabs itself.
    return tab != std::string::npos && write_file(request.substr(2, tab - 2), request.substr(tab + 1));
}

[[noreturn]] void serve(int requests, int answers)
{
    std::string request;
    char c = 0;
    while (::read(requests, &c, 1) == 1) {
        if (c != '\n') {
            request += c;
            continue;
        }
        const char answer = serve_request(request) ? '1' : '0';
        request.clear();
        if (::write(answers, &answer, 1) != 1)
            break;
    }
    ::_exit(0);
}

}

OtherProgram::OtherProgram()
{
    int requests[2];
    int answers[2];
    if (::pipe(requests) != 0 || ::pipe(answers) != 0)
        throw std::runtime_error("no pipe for the other program");
    m_pid = ::fork();
    if (m_pid < 0)
        throw std::runtime_error("the other program did not start");
    if (m_pid == 0) {
        ::close(requests[1]);
        ::close(answers[0]);
        // Never returns, so the child does not run on into the test's own code.
        serve(requests[0], answers[1]);
    }
    ::close(requests[0]);
    ::close(answers[1]);
    m_requests = requests[1];
    m_answers = answers[0];
}

// The request pipe is closed before the wait: its end of file is what ends the child's loop.
OtherProgram::~OtherProgram()
{
    ::close(m_requests);
    ::close(m_answers);
    ::waitpid(m_pid, nullptr, 0);
}

bool OtherProgram::read(const std::string& path)
{
    return ask(path);
}

bool OtherProgram::write(const std::string& path, const std::string& sql)
{
    return ask("W\t" + path + "\t" + sql);
}

bool OtherProgram::ask(const std::string& request)
{
    // The newline ends the request, so neither the path nor the SQL may contain one.
    const std::string line = request + '\n';
    if (::write(m_requests, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
        return false;
    char answer = 0;
    return ::read(m_answers, &answer, 1) == 1 && answer == '1';
}
