/*
 * Tests the console in two ways. The real program is started through a shell where exit codes,
 * output, windows or a missing display matter; console::run is called inside the test where the
 * shared state or the registered classes are to be looked at afterwards. Both work below the
 * test's own root folder. Runs inside the test leave their state in the process, so the fixture's
 * destructor clears it for the next test.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <csignal>

#include <cstdio>
#include <optional>
#include <sstream>

#include "RunningProgram.h"
#include "StandInFixture.h"
#include "support/RowCount.h"
#include "services/SharedState.h"
#include "services/SiteSecrets.h"
#include "platform/com/ComObject.h"
#include "platform/dao/Database.h"
#include "platform/vb/PathResolver.h"
#include "stand-ins/console/Commands.h"
#include "stand-ins/console/ContextFile.h"
#include "stand-ins/console/Site.h"

namespace standins::testing {

namespace {

namespace fs = std::filesystem;
using test_support::rows_in;

// The code is -1 when the program could not be started or was ended by a signal.
struct Result {
    int code;
    std::string out;
};

// The command line of the real program with the user's data folder in the
// test's folder, through the launcher when one is given (a time limit,
// another environment).
std::string command_line(const fs::path& data_home, const std::string& arguments, const std::string& launcher = "")
{
    // With exec the shell is replaced by the program, so that a signal sent to the started process
    // reaches the program and not a shell around it. The launcher stands unquoted to be split into
    // its words; the paths are in single quotes and must not contain one.
    return "exec env XDG_DATA_HOME='" + data_home.string() + "' " + launcher + " '" KELDOR_PROGRAM "' " + arguments;
}

// Runs the real program to its end.
Result program(const fs::path& data_home, const std::string& arguments, const std::string& launcher = "")
{
    // The parentheses make the redirection cover the whole command, launcher included. Error
    // output is dropped, so out holds standard output alone.
    const std::string command = "(" + command_line(data_home, arguments, launcher) + ") 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string out;
    char buffer[256];
    // Reads to the end before closing, so that the program cannot block on a full pipe. Lines
    // longer than the buffer are put together again from their pieces.
    while (pipe && std::fgets(buffer, sizeof buffer, pipe))
        out += buffer;
    const int status = pipe ? ::pclose(pipe) : -1;
    return { WIFEXITED(status) ? WEXITSTATUS(status) : -1, out };
}

class ConsoleTest : public StandInFixture {
protected:
    ~ConsoleTest() override
    {
        services::reset_state();
        services::forget_site_settings();
        vb::set_app_path("");
    }

    // Empties both streams first, so that after several runs in one test they hold only the last
    // run's text.
    int run_here(const std::vector<std::string>& args)
    {
        out.str("");
        err.str("");
        return console::run(args, out, err);
    }

    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(ConsoleTest, TheProgramCreatesTheDefaultSiteAndAnswersDloc)
{
    // Started without a command, the program opens its windows; the
    // screenshot option ends it once the main window is shown.
    const auto result = program(root, "--screenshot '" + (root / "main.png").string() + "'");
    ASSERT_EQ(result.code, 0);
    EXPECT_TRUE(fs::is_regular_file(root / "main.png"));
    // The user's data folder is the test's root, so the default site is expected in keldor/default
    // below it.
    const console::SiteLayout site { root / "keldor" / "default" };
    for (const auto& file : { site.program() / "qMain.mdb", site.program() / "site.settings",
             site.program() / "keldor-logo.bmp", site.data() / "gEInfo.mdb", site.data() / "gESecdf.mdb",
             site.host() / "g_sdat.mdb", site.host() / "g_udat.mdb", site.context_file(),
             site.sibling_data(Sibling::Contacts) / "gMatrix.mdb", site.sibling_data(Sibling::Inventory) / "GTOLV.MDB",
             site.sibling_data(Sibling::Maintenance) / "gTasks.mdb", site.sibling_data(Sibling::Maintenance) / "GWOC.mdb",
             site.sibling_data(Sibling::PasswordStore) / "GPWDFSC.MDB",
             site.sibling_data(Sibling::Purchasing) / "gPCMain.mdb" })
        EXPECT_TRUE(fs::is_regular_file(file)) << file;
    for (const auto& folder : { site.backup(), site.log(), site.reminders(), site.mail(), site.company() })
        EXPECT_TRUE(fs::is_directory(folder)) << folder;

    struct stat info {};
    ASSERT_EQ(::stat(site.settings_file().c_str(), &info), 0);
    // The mask leaves the permission bits without the file type: 0600 lets the owner read and
    // write and nobody else do either.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(rows_in(site.host() / "g_sdat.mdb", "SELECT * FROM Keys WHERE [Key] = 'Retry_Count'"), 1);
    EXPECT_EQ(rows_in(site.host() / "g_udat.mdb", "SELECT * FROM EMPS"), 1);

    // Read between the two runs, to show that the second one does not write new settings over the
    // first one's.
    const auto settings_before = lines_of(site.settings_file());
    const auto dloc = program(root, "dloc");
    EXPECT_EQ(dloc.code, 0);
    EXPECT_EQ(dloc.out, site.data().string() + "\n");
    EXPECT_EQ(lines_of(site.settings_file()), settings_before); // a second run keeps the site
}

TEST_F(ConsoleTest, TheProgramWorksOnAnotherSiteAndRefusesBadOptions)
{
    const fs::path other = root / "plant-7";
    const auto eloc = program(root, "--site '" + other.string() + "' eloc");
    EXPECT_EQ(eloc.code, 0);
    EXPECT_EQ(eloc.out, (other / "backup").string() + "\n");
    // Every run so far named its site, so the default one must not have been created beside it.
    EXPECT_FALSE(fs::exists(root / "keldor"));

    // Code 2 stands for a wrong command line: an unknown option, a command without its item, an
    // option without its value.
    EXPECT_EQ(program(root, "--bogus").code, 2);
    EXPECT_EQ(program(root, "iview").code, 2);
    EXPECT_EQ(program(root, "--context").code, 2);
    EXPECT_NE(program(root, "--help").out.find("eview ID NAME"), std::string::npos);
}

TEST_F(ConsoleTest, TheContextFileGoesOverInItsPositions)
{
    const std::string site = (root / "site").string();
    ASSERT_EQ(run_here({ "--site", site, "ping" }), 0);
    // The 15 characters of the name and version and the carriage return after them; what follows
    // is not compared.
    EXPECT_EQ(out.str().substr(0, 16), "Keldor v.5.0.45\r");
    EXPECT_EQ(services::state().account.gAccessLevel, "2");
    EXPECT_EQ(services::state().paths.gLogPath, (root / "site" / "log").string());
    EXPECT_EQ(services::state().flags.gDateFormat, console::agreeing_date_format());
    // Dates are day numbers counted from 30 December 1899.
    EXPECT_EQ(services::state().account.gUserItem15, 43412); // 2018-11-08

    auto context = console::ContextFile::load((root / "site" / "context.ini").string());
    // 300 and, below, "yesterday" are values their fields do not take: both are expected to arrive
    // as 0, while the 1 and the user name beside them go over unchanged.
    context.set("gRemindersDisabled", "300");
    context.set("gCalendarMode", "1");
    context.set("gUserItem15", "yesterday");
    context.set("gUserName", "Bea Reader");
    const std::string other = (root / "other.ini").string();
    context.save(other);
    // Appended after the save, as a name the console does not know. It is reported on the error
    // stream, but the run still succeeds. The temporary stream closes at the end of the statement,
    // so the line is in the file before the run.
    std::ofstream(other, std::ios::app) << "gColour=blue\n";
    // Without this the values checked below could be left over from the first run.
    services::reset_state();
    ASSERT_EQ(run_here({ "--site", site, "--context", other, "cloc" }), 0);
    EXPECT_EQ(out.str(), (root / "site" / "program").string() + "\n");
    EXPECT_EQ(services::state().flags.gRemindersDisabled, 0);
    EXPECT_EQ(services::state().flags.gCalendarMode, 1);
    EXPECT_EQ(services::state().account.gUserItem15, 0);
    EXPECT_EQ(services::state().account.gUserName, "Bea Reader");
    EXPECT_NE(err.str().find("gColour"), std::string::npos);

    // A context file that cannot be found is a failed run, code 1, and not a wrong command line,
    // code 2.
    EXPECT_EQ(run_here({ "--site", site, "--context", (root / "missing.ini").string() }), 1);
    EXPECT_NE(err.str(), "");
}

TEST_F(ConsoleTest, AnAlertStartsOnItsItem)
{
    ASSERT_EQ(run_here({ "--site", (root / "site").string(), "--alert", "PUMP-1: WATER PUMP" }), 0);
    EXPECT_EQ(services::state().gAlertItemId, "PUMP-1: WATER PUMP");
    // The state is not reset in between: a run without an alert has to clear the item of the run
    // before.
    ASSERT_EQ(run_here({ "--site", (root / "site").string() }), 0);
    EXPECT_EQ(services::state().gAlertItemId, "");
}

TEST_F(ConsoleTest, ASiteWithoutASiblingLeavesItsClassUnregistered)
{
    const console::SiteLayout site { root / "site" };
    console::create_site(site);
    // Removed after the site is complete, so that the run meets an existing site that lacks one
    // add-in.
    fs::remove_all(site.sibling(Sibling::Purchasing));
    // Registrations belong to the process, so an earlier test may have left this class registered.
    com::unregister_class(prog_id(Sibling::Purchasing));
    ASSERT_EQ(run_here({ "--site", site.root.string(), "identify" }), 0);
    EXPECT_FALSE(com::is_registered("zentrova.clsMain"));
    EXPECT_TRUE(com::is_registered("tolvek.clsMain"));
    EXPECT_EQ(out.str().size(), 4u + 6u + 1u); // four-character code, "Keldor", line end
}

TEST_F(ConsoleTest, CompactionThroughTheConsole)
{
    ASSERT_EQ(run_here({ "--site", (root / "site").string(), "rrp" }), 0);
    EXPECT_EQ(out.str(), "1\n");
    // The reports must still be in the database after the compaction.
    EXPECT_GT(rows_in(root / "site" / "data" / "gEInfo.mdb", "SELECT * FROM Reports"), 0);
}

// The windows another program asks for: shown on a display (offscreen here),
// saved with --screenshot; a refused or unanswered call shows nothing and
// ends; without a display, the answer alone.
TEST_F(ConsoleTest, TheViewCommandsShowTheirWindowsOnASite)
{
    const console::SiteLayout site { root / "site" };
    console::create_site(site);
    {
        auto db = dao::OpenDatabase((site.data() / "gEInfo.mdb").string());
        db.Execute("INSERT INTO Equip (e_ID, e_Desc, e_Cat, eManufacturer, e_Model) "
                   "VALUES ('PUMP-1', 'WATER PUMP', 'PUMPS', 'ACME', 'WP-200')",
            dao::dbFailOnError);
        // Closed before the programs start, since they open the same file from other processes.
        db.Close();
    }
    const std::string on_site = "--site '" + site.root.string() + "' ";
    // A program that hangs is ended by timeout, which then returns 124 and so fails the check for
    // 0.
    const std::string limited = "timeout " + std::to_string(RunningProgram::kGenerousLimit.count());
    struct Case {
        std::string command;
        std::string answer;
        std::string picture; // empty: no window
    };
    // An item is found in small letters too; an unknown one answers 0 and shows nothing. The last
    // case passes an empty and a blank argument, which the shell quotes keep as two arguments: it
    // answers 1, yet no window may appear.
    for (const Case& c : { Case { "iview pump-1", "1\n", "console-iview.png" }, Case { "iview GONE", "0\n", "" },
             Case { "eview 7 ACME", "1\n", "console-eview.png" }, Case { "eview '' ' '", "1\n", "" } }) {
        SCOPED_TRACE(c.command);
        const fs::path png = c.picture.empty() ? root / "none.png" : fs::path(KELDOR_SCREENSHOT_DIR) / c.picture;
        // A picture from an earlier test run would otherwise pass for this one's.
        fs::remove(png);
        const auto shown = program(root, "--screenshot '" + png.string() + "' " + on_site + c.command, limited);
        EXPECT_EQ(shown.code, 0);
        EXPECT_EQ(shown.out, c.answer);
        EXPECT_EQ(fs::is_regular_file(png), !c.picture.empty());
        // Without the screenshot the program lives as long as its window:
        // one that shows none ends with its answer, one that shows a window
        // runs on after it until it is ended.
        RunningProgram lived(command_line(root, on_site + c.command));
        EXPECT_EQ(lived.read_line(), c.answer);
        if (c.picture.empty()) {
            // No status means that the program was still running when the wait ran out.
            const std::optional<int> status = lived.wait_for_end();
            ASSERT_TRUE(status) << "still running after its answer";
            EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
            continue;
        }
        // A program that ends with its answer closes its output at once; a
        // slow machine can only make this wait miss such an end, never
        // report one that did not happen.
        EXPECT_FALSE(lived.ends_output_within(std::chrono::seconds(2))) << "ended with its answer";
        const int status = lived.terminate();
        // Only a program still alive at the call dies of SIGTERM; one that had ended by itself
        // would show an exit code here.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "ended before it was told to";
    }

    // No display: the answer as before, and no window to save.
    const fs::path png = root / "headless.png";
    // Takes away the platform choice as well as both displays, since with an offscreen platform
    // set Qt could still show the window. The time limit stands before env and so covers it too.
    const auto headless = program(root, "--screenshot '" + png.string() + "' " + on_site + "iview PUMP-1",
        limited + " env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM");
    EXPECT_EQ(headless.code, 0);
    EXPECT_EQ(headless.out, "1\n");
    EXPECT_FALSE(fs::exists(png));
    // A screenshot asked for with a command that has no window to show is refused as a wrong
    // command line.
    EXPECT_EQ(program(root, "--screenshot '" + png.string() + "' " + on_site + "cloc").code, 2);
}

}

}
