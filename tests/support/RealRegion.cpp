#include "RealRegion.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/vb/Dates.h"

namespace keldor::testing {

namespace {

namespace fs = std::filesystem;

std::optional<std::string> environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

void put_back(const char* name, const std::optional<std::string>& value)
{
    if (value)
        ::setenv(name, value->c_str(), 1);
    else
        ::unsetenv(name);
}

fs::path locale_home()
{
    const char* tmp = std::getenv("TMPDIR");
    return fs::path(tmp && *tmp ? tmp : "/tmp") / ("keldor-test-locales-" + std::to_string(::getuid()));
}

bool is_built(const fs::path& locale)
{
    std::error_code error;
    return fs::is_regular_file(locale / "LC_CTYPE", error) && fs::is_regular_file(locale / "LC_NUMERIC", error)
        && fs::is_regular_file(locale / "LC_TIME", error);
}

// localedef, quiet; it exits 1 after mere warnings, so what it wrote is what
// tells.
void run_localedef(const std::string& language, const std::string& charmap, const fs::path& into)
{
    const pid_t child = ::fork();
    if (child < 0)
        return;
    if (child == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) {
            ::dup2(null, STDOUT_FILENO);
            ::dup2(null, STDERR_FILENO);
        }
        std::vector<std::string> args { "localedef", "-i", language, "-f", charmap, into.string() };
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        ::execvp("localedef", argv.data());
        ::_exit(127);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) { }
}

}

std::optional<std::string> built_locale_folder(const std::string& name, std::string& why)
{
    const fs::path home = locale_home();
    if (is_built(home / name))
        return home.string();
    const auto dot = name.find('.');
    const std::string language = name.substr(0, dot);
    const std::string charmap = dot == std::string::npos ? "UTF-8" : name.substr(dot + 1);
    std::error_code error;
    fs::create_directories(home, error);
    // Built aside and renamed into place, so that test programs running at
    // once never see a half-built locale; the loser of a race keeps the
    // winner's.
    std::string pattern = (home / ".building-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        why = "cannot make a folder under " + home.string();
        return std::nullopt;
    }
    const fs::path aside(pattern);
    run_localedef(language, charmap, aside / name);
    if (is_built(aside / name))
        fs::rename(aside / name, home / name, error);
    fs::remove_all(aside, error);
    if (is_built(home / name))
        return home.string();
    why = "localedef could not build " + name + " (are the locale sources of the package `locales` installed?)";
    return std::nullopt;
}

RealRegion::RealRegion(std::string name)
    : name_(std::move(name))
{
    const std::optional<std::string> folder = built_locale_folder(name_, why_);
    if (!folder)
        return;
    old_locale_ = std::setlocale(LC_ALL, nullptr);
    old_lang_ = environment("LANG");
    old_lc_all_ = environment("LC_ALL");
    old_locpath_ = environment("LOCPATH");
    ::setenv("LOCPATH", folder->c_str(), 1);
    ::setenv("LANG", name_.c_str(), 1);
    ::setenv("LC_ALL", name_.c_str(), 1);
    if (!std::setlocale(LC_ALL, "")) {
        why_ = "the C library does not take " + name_ + " from " + *folder;
        put_back("LOCPATH", old_locpath_);
        put_back("LANG", old_lang_);
        put_back("LC_ALL", old_lc_all_);
        std::setlocale(LC_ALL, old_locale_.c_str());
        return;
    }
    vb::set_regional_short_date_format("");
    vb::set_regional_time_format("");
    entered_ = true;
}

RealRegion::~RealRegion()
{
    if (!entered_)
        return;
    put_back("LOCPATH", old_locpath_);
    put_back("LANG", old_lang_);
    put_back("LC_ALL", old_lc_all_);
    std::setlocale(LC_ALL, old_locale_.c_str());
    vb::set_regional_short_date_format("");
    vb::set_regional_time_format("");
}

}
