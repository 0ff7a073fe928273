/*
 * Builds locales with localedef into a per-user temporary folder and switches the process into one
 * of them. Plain locales and variants with another short date format share one build path and
 * differ only in the source they hand to localedef. The constructors pass the resulting folder to
 * a common step that saves the locale and three environment variables, sets the new ones and loads
 * the locale from them. Only when that succeeded does the destructor undo it.
 */
#include "RealRegion.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "platform/vb/Dates.h"

namespace keldor::testing {

namespace {

namespace fs = std::filesystem;

// Where localedef finds the sources of the system's locales.
constexpr const char* kLocaleSources = "/usr/share/i18n/locales";

// Nothing stands for an unset variable, which differs from one set to an empty text; put_back
// relies on this to unset it again.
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

// The user id in the name keeps the folders of several users of one machine apart. An empty TMPDIR
// counts as unset.
fs::path locale_home()
{
    const char* tmp = std::getenv("TMPDIR");
    return fs::path(tmp && *tmp ? tmp : "/tmp") / ("keldor-test-locales-" + std::to_string(::getuid()));
}

// Looks at three category files as a sign of a finished build; a missing folder simply answers
// false.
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
        // execvp reads the arguments up to a null pointer. The pointers stay good because args is
        // not changed after they are taken.
        argv.push_back(nullptr);
        ::execvp("localedef", argv.data());
        ::_exit(127);
    }
    int status = 0;
    // A signal may interrupt the wait, which is then taken up again. The exit status is not looked
    // at.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) { }
}

// Builds the locale `name` with localedef into the tests' folder, unless it
// is there already. `source` answers what localedef reads: a language of
// the system's locale sources, or the path of a source it wrote into the
// folder it is given.
std::optional<std::string> build_locale(const std::string& name,
    const std::function<std::optional<std::string>(const fs::path&)>& source, std::string& why)
{
    const fs::path home = locale_home();
    if (is_built(home / name))
        return home.string();
    const auto dot = name.find('.');
    const auto at = name.find('@');
    // The charmap lies between the dot and any "@". In "en_US.UTF-8@dash" the dot is at 5 and the
    // "@" at 11, so 5 characters from 6 give "UTF-8"; without an "@" the rest of the name is
    // taken.
    const std::string charmap
        = dot == std::string::npos ? "UTF-8" : name.substr(dot + 1, at == std::string::npos ? at : at - dot - 1);
    std::error_code error;
    fs::create_directories(home, error);
    // Built aside and renamed into place, so that test programs running at
    // once never see a half-built locale; the loser of a race keeps the
    // winner's.
    std::string pattern = (home / ".building-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in pattern, so the path is made from it only
    // afterwards. It also catches a home folder that could not be created, whose error is not
    // checked above.
    if (!::mkdtemp(pattern.data())) {
        why = "cannot make a folder under " + home.string();
        return std::nullopt;
    }
    const fs::path aside(pattern);
    if (const std::optional<std::string> input = source(aside)) {
        run_localedef(*input, charmap, aside / name);
        if (is_built(aside / name))
            fs::rename(aside / name, home / name, error);
    }
    fs::remove_all(aside, error);
    // Asks whether the locale is in place, not whether the rename worked, so a race lost to
    // another test program still counts as success.
    if (is_built(home / name))
        return home.string();
    why = "localedef could not build " + name + " (are the locale sources of the package `locales` installed?)";
    return std::nullopt;
}

// The keyword may be indented but must be followed by a blank or tab: "  d_fmt \"%d\"" starts at 2
// and has its blank at 7, while a bare "d_fmt" or a longer keyword is refused.
bool is_date_format_line(const std::string& line)
{
    const auto start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line.compare(start, 5, "d_fmt") != 0)
        return false;
    const auto after = start + 5;
    return after < line.size() && (line[after] == ' ' || line[after] == '\t');
}

// The system's source of a locale with the line of its short date format
// replaced; nothing when the source has no such line.
std::optional<std::string> variant_source(const RegionVariant& variant)
{
    // The source files are named without the charset: "en_US.UTF-8" is read from "en_US". If that
    // file cannot be opened, the loop reads no line and the answer is nothing.
    const std::string language = variant.base.substr(0, variant.base.find('.'));
    std::ifstream in(fs::path(kLocaleSources) / language);
    std::string text;
    bool replaced = false;
    for (std::string line; std::getline(in, line);) {
        if (is_date_format_line(line)) {
            line = "d_fmt \"" + variant.date_format + "\"";
            replaced = true;
        }
        text += line + "\n";
    }
    if (!replaced)
        return std::nullopt;
    return text;
}

}

std::optional<std::string> built_locale_folder(const std::string& name, std::string& why)
{
    return build_locale(name, [&name](const fs::path&) { return name.substr(0, name.find('.')); }, why);
}

// A finished build is found by name alone, so each date format needs a modifier of its own; the
// same name with another format would get the earlier build.
std::optional<std::string> built_variant_folder(const RegionVariant& variant, std::string& why)
{
    return build_locale(variant.name(),
        [&variant](const fs::path& aside) -> std::optional<std::string> {
            const std::optional<std::string> text = variant_source(variant);
            if (!text)
                return std::nullopt;
            // Written beside the output in the temporary folder, which build_locale removes once
            // localedef has read it.
            const fs::path file = aside / "source";
            std::ofstream(file) << *text;
            return file.string();
        },
        why);
}

RealRegion::RealRegion(std::string name)
    : name_(std::move(name))
{
    enter(built_locale_folder(name_, why_));
}

RealRegion::RealRegion(const RegionVariant& variant)
    : name_(variant.name())
{
    enter(built_variant_folder(variant, why_));
}

void RealRegion::enter(const std::optional<std::string>& folder)
{
    if (!folder)
        return;
    // Copied into a string at once, because later setlocale calls may overwrite the text the C
    // library returns.
    old_locale_ = std::setlocale(LC_ALL, nullptr);
    old_lang_ = environment("LANG");
    old_lc_all_ = environment("LC_ALL");
    old_locpath_ = environment("LOCPATH");
    ::setenv("LOCPATH", folder->c_str(), 1);
    ::setenv("LANG", name_.c_str(), 1);
    ::setenv("LC_ALL", name_.c_str(), 1);
    // An empty name makes the C library read the environment, so the variables must be set before
    // this call.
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
    // Without an entry the saved values may never have been filled, and putting them back would
    // unset the caller's variables.
    if (!entered_)
        return;
    put_back("LOCPATH", old_locpath_);
    put_back("LANG", old_lang_);
    put_back("LC_ALL", old_lc_all_);
    // Comes after LOCPATH is back, since the C library may look there for the old locale by its
    // name.
    std::setlocale(LC_ALL, old_locale_.c_str());
    vb::set_regional_short_date_format("");
    vb::set_regional_time_format("");
}

}
