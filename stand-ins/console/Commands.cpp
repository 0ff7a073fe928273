/*
 * Reads the command line, opens the site it names, and either starts the add-in or calls one of
 * its members and prints the answer. Both start_of and run go through parse and check_command, so
 * they agree on what a valid line is; start_of only tells whether windows are wanted, while run
 * does the work. In run_on_site the site is opened before the add-in object is created, and the
 * object gets its three context collections before any other member is called. Failures travel as
 * exceptions up to run, which turns them into an exit code.
 */
#include "stand-ins/console/Commands.h"

#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <optional>

#include "addin/clsMain.h"
#include "platform/com/ComObject.h"
#include "platform/forms/Driver.h"
#include "platform/vb/Error.h"
#include "stand-ins/console/ContextFile.h"
#include "stand-ins/console/Site.h"
#include "stand-ins/hostlib/clsMivo.h"
#include "views/ConnectViews.h"

namespace console {

namespace {

constexpr const char* kUsage =
    "usage: keldor [--site DIR] [--context FILE] [--alert ENTRY] [--screenshot PNG] [COMMAND]\n"
    "\n"
    "Without a command, hands the host context to Keldor and starts it on the site\n"
    "(the default site under the user's data folder, created on first use) with its\n"
    "windows. The commands need no display; with one, iview and eview show their\n"
    "window, print the answer and run until the window is closed.\n"
    "\n"
    "options:\n"
    "  --site DIR       work on the site in DIR, created like the default one when new\n"
    "  --context FILE   hand over the host context in FILE instead of the site's own\n"
    "  --alert ENTRY    start on the item with this listing entry (M_ExecAlert)\n"
    "  --screenshot PNG start, save the main window (or the window of iview or\n"
    "                   eview) as PNG once it is shown, and end\n"
    "  --help           show this text\n"
    "\n"
    "commands (each prints the member's answer):\n"
    "  iview ID         show one item (iView)\n"
    "  eview ID NAME    show the items of one manufacturer (eView)\n"
    "  cloc | dloc | eloc   the program, data or backup folder\n"
    "  rrp              compact the three databases\n"
    "  identify | ping  identification and version\n"
    "  alerts | reminders   list the alerts or reminders the host holds\n";

// What parse has read. An empty site or context means the option was not given, and run_on_site
// then takes the default site or the site's own context file. An empty command means the plain
// start.
struct Options {
    std::string site;
    std::string context;
    // Optional rather than an empty text, so that --alert with an empty entry still leads to
    // M_ExecAlert.
    std::optional<std::string> alert;
    std::string screenshot;
    std::vector<std::string> command;
    bool help = false;
};

struct UsageError {
    std::string message;
};

// The first word that is not an option starts the command, and everything after it belongs to the
// command, even words with dashes: "--site a iview --help" gives site a and the command iview with
// the item --help. Options therefore have to come before the command.
Options parse(const std::vector<std::string>& args)
{
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto next = [&]() -> std::string {
            if (i + 1 >= args.size())
                throw UsageError { arg + " needs a value" };
            // Moves the loop's own index on, so the value is not read again as an option. It is
            // taken whatever it looks like: "--site --help" makes --help the folder.
            return args[++i];
        };
        if (!options.command.empty())
            options.command.push_back(arg);
        else if (arg == "--help" || arg == "-h")
            options.help = true;
        else if (arg == "--site")
            options.site = next();
        else if (arg == "--context")
            options.context = next();
        else if (arg == "--alert")
            options.alert = next();
        else if (arg == "--screenshot")
            options.screenshot = next();
        else if (arg.starts_with("-"))
            throw UsageError { "unknown option " + arg };
        else
            options.command.push_back(arg);
    }
    return options;
}

// How many arguments each command takes after its name.
const std::map<std::string, std::size_t> kCommands = { { "iview", 1 }, { "eview", 2 }, { "cloc", 0 },
    { "dloc", 0 }, { "eloc", 0 }, { "rrp", 0 }, { "identify", 0 }, { "ping", 0 }, { "alerts", 0 },
    { "reminders", 0 } };

// The commands that show a window for another program.
bool is_view_command(const std::string& name) { return name == "iview" || name == "eview"; }

void check_command(const Options& options)
{
    if (options.command.empty())
        return;
    const auto found = kCommands.find(options.command[0]);
    if (found == kCommands.end())
        throw UsageError { "unknown command " + options.command[0] };
    // The name itself counts as one word: eview takes 2 arguments, so the command must hold 3.
    // answer_of relies on this when it indexes them.
    if (options.command.size() != found->second + 1)
        throw UsageError { options.command[0] + " takes " + std::to_string(found->second) + " argument(s)" };
    if (options.alert)
        throw UsageError { "--alert starts Keldor and goes with no command" };
    if (!options.screenshot.empty() && !is_view_command(options.command[0]))
        throw UsageError { "--screenshot starts Keldor and goes with no command but iview or eview" };
}

void list_file(const std::filesystem::path& path, std::ostream& out)
{
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        out << line << "\n";
}

// A name that matches no test ends in Ping. check_command has already refused names that are not
// in kCommands, so that is ping alone; a new command needs an entry there and a branch here.
std::string answer_of(addin::clsMain& main, const std::vector<std::string>& command, const SiteLayout& site,
    std::ostream& out)
{
    const std::string& name = command[0];
    if (name == "iview")
        return std::to_string(main.iView(command[1]));
    if (name == "eview")
        return std::to_string(main.eView(command[1], command[2]));
    if (name == "cloc")
        return main.CLOC();
    if (name == "dloc")
        return main.DLOC();
    if (name == "eloc")
        return main.ELOC();
    if (name == "rrp")
        return std::to_string(main.RRP());
    if (name == "identify")
        return main.Identify();
    // Written straight to out with an empty answer returned; a file that cannot be opened prints
    // nothing.
    if (name == "alerts")
        list_file(site.reminders() / standins::kAlertsFile, out);
    else if (name == "reminders")
        list_file(site.reminders() / standins::kRemindersFile, out);
    else
        return main.Ping();
    return {};
}

int run_on_site(const Options& options, std::ostream& out, std::ostream& err)
{
    const SiteLayout site { options.site.empty() ? default_site_root() : std::filesystem::absolute(options.site) };
    // A new site gets its files first, since open_site loads the settings file and the default
    // context is read from what create_site wrote.
    if (!site_exists(site))
        create_site(site);
    open_site(site);

    const std::string context_path = options.context.empty() ? site.context_file().string() : options.context;
    const auto context = ContextFile::load(context_path);
    for (const auto& name : context.unknown_names())
        err << "keldor: " << context_path << ": " << name << " is no field of the host context; ignored\n";

    auto main = com::create<addin::clsMain>("KELDORAN.clsMain");
    main->R_PATH(context.R_PATH());
    main->R_USER(context.R_USER());
    main->R_FLAG(context.R_FLAG());

    if (!options.command.empty()) {
        if (!options.screenshot.empty() && !has_display())
            err << "keldor: no display to show the window on; --screenshot is ignored\n";
        views::InstallViewServices();
        const std::string answer = answer_of(*main, options.command, site, out);
        // Flushed at once: iview and eview may then run on with their window.
        if (options.command[0] != "alerts" && options.command[0] != "reminders")
            out << answer << "\n" << std::flush;
        return 0;
    }
    if (options.alert)
        main->M_ExecAlert(*options.alert);
    else
        main->M_Execute();
    return 0;
}

}

// With a display, "iview A1" gives windows with view_command iview; without one it gives the
// default Start, and run just prints the answer. The start without a command asks for windows in
// both cases.
Start start_of(const std::vector<std::string>& args)
{
    try {
        Options options = parse(args);
        check_command(options);
        if (options.help)
            return {};
        if (options.command.empty())
            return { true, options.screenshot, {} };
        if (is_view_command(options.command[0]) && has_display())
            return { true, options.screenshot, options.command[0] };
        return {};
    } catch (const UsageError&) {
        return {}; // run reports it
    }
}

bool has_display()
{
    for (const char* name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
        if (const char* value = std::getenv(name); value && *value)
            return true;
    return false;
}

// Exit codes: 0 when the work or the help is done, 2 for a wrong command line, 1 when an error
// comes out of run_on_site. The line is checked before help is looked at, so --help with an
// unknown command still ends in 2.
int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    Options options;
    try {
        options = parse(args);
        check_command(options);
    } catch (const UsageError& error) {
        err << "keldor: " << error.message << "\n\n" << kUsage;
        return 2;
    }
    if (options.help) {
        out << kUsage;
        return 0;
    }
    try {
        return run_on_site(options, out, err);
    } catch (const forms::ProgramEnded&) {
        // An exception that ends the program counts as a normal end, unlike the two kinds below.
        return 0;
    } catch (const vb::Error& error) {
        err << "keldor: " << error.description() << " (error " << error.number() << ")\n";
    } catch (const std::exception& error) {
        err << "keldor: " << error.what() << "\n";
    }
    return 1;
}

}
