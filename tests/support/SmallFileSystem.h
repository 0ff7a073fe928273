#pragma once

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace keldor::testing {

namespace small_file_system_detail {

inline bool write_whole(const std::string& path, const std::string& text)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return written;
}

// A mount namespace of the process's own, in which what it mounts stays
// unseen outside: with the right to mount where the process has it, else
// in a user namespace of its own.
inline bool own_mount_namespace()
{
    if (::unshare(CLONE_NEWNS) != 0) {
        const std::string uid = std::to_string(::getuid());
        const std::string gid = std::to_string(::getgid());
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return false;
        write_whole("/proc/self/setgroups", "deny");
        if (!write_whole("/proc/self/uid_map", "0 " + uid + " 1") || !write_whole("/proc/self/gid_map", "0 " + gid + " 1"))
            return false;
    }
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

}

// Fills the disk holding `folder` until `free_bytes` are left on it.
inline bool fill_up(const std::string& folder, std::size_t free_bytes)
{
    const std::string filler = folder + "/filler";
    const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const std::string block(4096, 'f');
    off_t size = 0;
    for (ssize_t n; (n = ::write(fd, block.data(), block.size())) > 0;)
        size += n;
    const bool left = ::ftruncate(fd, std::max<off_t>(0, size - static_cast<off_t>(free_bytes))) == 0;
    ::close(fd);
    return left;
}

// What a program (COMMAND: its path and arguments) writes on its standard
// output, run to its end.
inline std::string output_of(const std::vector<std::string>& command)
{
    int ends[2];
    if (::pipe(ends) != 0)
        return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(ends[1], STDOUT_FILENO);
        std::vector<char*> arguments;
        for (const std::string& argument : command)
            arguments.push_back(const_cast<char*>(argument.c_str()));
        arguments.push_back(nullptr);
        ::execv(arguments[0], arguments.data());
        ::_exit(127);
    }
    ::close(ends[1]);
    std::string output;
    char piece[4096];
    for (ssize_t n; (n = ::read(ends[0], piece, sizeof piece)) > 0;)
        output.append(piece, static_cast<std::size_t>(n));
    ::close(ends[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return output;
}

// Runs `work` in a child process in which `folder` (which exists) is a file
// system of its own holding `bytes` bytes, as a small disk would, and
// answers what `work` answered. Nothing outside the child sees that file
// system, and it goes with the child. Answers nothing where no file system
// can be mounted. `work` runs in the child: it reports what it found in its
// answer, for the test to check.
inline std::optional<std::string> on_small_file_system(
    const std::string& folder, std::size_t bytes, const std::function<std::string()>& work)
{
    constexpr int kCannotMount = 77;
    int pipe_ends[2];
    if (::pipe(pipe_ends) != 0)
        return std::nullopt;
    const pid_t child = ::fork();
    if (child < 0)
        return std::nullopt;
    if (child == 0) {
        ::close(pipe_ends[0]);
        namespace detail = small_file_system_detail;
        const std::string options = "size=" + std::to_string(bytes);
        if (!detail::own_mount_namespace() || ::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) != 0)
            ::_exit(kCannotMount);
        const std::string answer = work();
        for (std::size_t sent = 0; sent < answer.size();) {
            const ssize_t n = ::write(pipe_ends[1], answer.data() + sent, answer.size() - sent);
            if (n <= 0)
                break;
            sent += static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::close(pipe_ends[1]);
    std::string answer;
    char piece[4096];
    for (ssize_t n; (n = ::read(pipe_ends[0], piece, sizeof piece)) > 0;)
        answer.append(piece, static_cast<std::size_t>(n));
    ::close(pipe_ends[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == kCannotMount)
        return std::nullopt;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "the child ended abnormally (status " + std::to_string(status) + "): " + answer;
    return answer;
}

}
