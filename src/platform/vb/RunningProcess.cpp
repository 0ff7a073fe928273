#include "platform/vb/RunningProcess.h"

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>

namespace vb {

namespace {

std::string first_line_of(const std::string& path)
{
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

std::string boot_id() { return first_line_of("/proc/sys/kernel/random/boot_id"); }

// When the process started, in clock ticks since the boot; "" when it does
// not run. The command's name, in parentheses, may hold blanks and
// parentheses of its own: the fields are counted after its last ")".
std::string start_of(const std::string& pid)
{
    std::ifstream in("/proc/" + pid + "/stat");
    const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t name_end = stat.rfind(')');
    if (name_end == std::string::npos)
        return {};
    std::istringstream fields(stat.substr(name_end + 1));
    std::string field;
    // The state is the third field, the start time the twenty-second.
    for (int number = 3; number <= 22 && fields >> field; ++number)
        if (number == 22)
            return field;
    return {};
}

}

std::string ThisProcess() { return ProcessOf(::getpid()); }

std::string ProcessOf(int pid)
{
    const std::string id = std::to_string(pid);
    const std::string start = start_of(id);
    return start.empty() ? std::string() : boot_id() + "/" + id + "/" + start;
}

bool ProcessGone(std::string_view process)
{
    const std::size_t first = process.find('/');
    const std::size_t second = first == std::string_view::npos ? first : process.find('/', first + 1);
    if (second == std::string_view::npos)
        return false;
    const std::string boot(process.substr(0, first));
    const std::string own_boot = boot_id();
    if (boot.empty() || own_boot.empty())
        return false;
    // Another machine's boots are told from this one's only by the id:
    // a process of another boot may be another machine's, left to its time.
    if (boot != own_boot)
        return false;
    const std::string pid(process.substr(first + 1, second - first - 1));
    if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos)
        return false;
    return start_of(pid) != process.substr(second + 1);
}

}
