#pragma once

// Other copies of the program run as child processes of a test, stopped or
// killed in the middle of their work, and the files they leave.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace startup::testing {

namespace fs = std::filesystem;

using Write = std::function<void(const std::function<void()>& under_way)>;

// Runs `write` in a child process, another copy of the program, and answers
// it once the write calls the `under_way` it is given, where it then waits
// until killed; -1 when the write ended before.
inline pid_t paused_in_the_middle(const Write& write)
{
    int ready[2];
    if (::pipe(ready) != 0)
        return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ready[0]);
        try {
            write([&] {
                const char under_way = 'w';
                (void)!::write(ready[1], &under_way, 1);
                for (;;)
                    ::pause();
            });
        } catch (...) {
        }
        ::_exit(0);
    }
    ::close(ready[1]);
    char under_way = 0;
    const bool reached = child > 0 && ::read(ready[0], &under_way, 1) == 1;
    ::close(ready[0]);
    if (reached || child < 0)
        return child;
    ::waitpid(child, nullptr, 0);
    return -1;
}

// Kills a copy of the program, as kill -9 does.
inline void kill_copy(pid_t copy)
{
    ::kill(copy, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(copy, &status, 0), copy);
}

// Runs `write` in a child process and kills it once the write calls the
// `under_way` it is given.
inline void killed_in_the_middle(const Write& write)
{
    const pid_t child = paused_in_the_middle(write);
    ASSERT_GT(child, 0) << "the write ended before it was under way";
    kill_copy(child);
}

inline std::string bytes_of(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline std::vector<std::string> names_in(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The names in `folder` that hold `part`.
inline std::vector<std::string> names_holding(const fs::path& folder, std::string_view part)
{
    std::vector<std::string> names = names_in(folder);
    std::erase_if(names, [&](const std::string& name) { return name.find(part) == std::string::npos; });
    return names;
}

}
