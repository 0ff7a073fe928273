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
    read = sqlite3_close(db) == SQLITE_OK && read;
    return read;
}

[[noreturn]] void serve(int requests, int answers)
{
    std::string path;
    char c = 0;
    while (::read(requests, &c, 1) == 1) {
        if (c != '\n') {
            path += c;
            continue;
        }
        const char answer = read_file(path) ? '1' : '0';
        path.clear();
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
        serve(requests[0], answers[1]);
    }
    ::close(requests[0]);
    ::close(answers[1]);
    m_requests = requests[1];
    m_answers = answers[0];
}

OtherProgram::~OtherProgram()
{
    ::close(m_requests);
    ::close(m_answers);
    ::waitpid(m_pid, nullptr, 0);
}

bool OtherProgram::read(const std::string& path)
{
    const std::string line = path + '\n';
    if (::write(m_requests, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
        return false;
    char answer = 0;
    return ::read(m_answers, &answer, 1) == 1 && answer == '1';
}
