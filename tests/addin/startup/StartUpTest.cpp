// The start-up on a site the console made, through the scripted driver.

#include "ItemImport.h"
#include "StartUpFixture.h"

#include <sqlite3.h>

#include "StoppingFileCalls.h"
#include "WrappingVfs.h"
#include "admintools/BackupRestore.h"
#include "platform/dao/CommitMarks.h"
#include "platform/dao/DatabaseFiles.h"
#include "platform/vb/FileCalls.h"
#include "services/NotedLogLines.h"
#include "platform/vb/ReplacingFile.h"
#include "platform/vb/TemporaryNotes.h"
#include "platform/xlsx/Excel.h"
#include "platform/forms/Observer.h"
#include "stand-ins/hostlib/AppendedFile.h"
#include "stand-ins/hostlib/clsMivo.h"
#include "transfer/frmImport.h"

#include "addin/windows/frmWait.h"
#include "attachments/frmAttach.h"
#include "attachments/frmPicSearch.h"
#include "listing/Filters.h"
#include "platform/forms/Screen.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Strings.h"
#include "listing/hierarchy/frmHierarchy.h"
#include "printing/PrintTemplate.h"
#include "reports/frmRepQuery.h"
#include "settings/frmAdmin.h"
#include "views/frmEquipDetail.h"
#include "views/frmMainClip.h"
#include "views/frmSearch.h"
#include "views/frmZoom.h"
#include "stand-ins/addins/SiblingFiles.h"
#include "support/RowCount.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>

namespace startup::testing {
namespace {

class StartUpTest : public StartUpFixture { };

using test_support::rows_in;

TEST_F(StartUpTest, TheStartUpUpgradesFillsAndShowsTheMainWindowOnTheFirstItem)
{
    add_item("P-100", "CIRCULATION PUMP", "MAIN PLANT");
    add_item("AHU-01", "AIR HANDLING UNIT", "MAIN PLANT");
    add_item("BLR-02", "STEAM BOILER", "ANNEX");
    execute(equipment_db(), "INSERT INTO Building (Building) VALUES ('MAIN PLANT')");
    execute(equipment_db(), "DELETE FROM Keys WHERE [Key] = 'V50'");

    ASSERT_FALSE(start());
    EXPECT_EQ(box_titles(), std::vector<std::string> {});

    // The checks and the upgrade ran under the wait window, which is gone.
    EXPECT_EQ(driver.windows_shown().front(), "frmWait");
    EXPECT_FALSE(forms::is_loaded<addin::frmWait>());
    EXPECT_EQ(rows_in(equipment_db(), "SELECT * FROM Keys WHERE [Key] = 'V50' AND Val = 'YES'"), 1);
    EXPECT_EQ(vb::retry_state().gRetryLimit, 3);
    EXPECT_EQ(services::state().folders.gContactsDataPath, site.sibling_data(standins::Sibling::Contacts).string());
    EXPECT_EQ(services::state().gMonthFirst, -1);

    auto& w = f();
    EXPECT_TRUE(w.visible());
    EXPECT_FALSE(w.Timer1.enabled());
    EXPECT_EQ(w.caption(), "MIVO" + vb::Chr(153) + " Keldor");
    EXPECT_EQ(services::state().flags.gSiteId, 0); // no site path: not looked up

    EXPECT_EQ(w.Combo1.text(), listing::kAllCategories);
    EXPECT_EQ(w.Combo20.text(), listing::kAllCompanies);
    EXPECT_EQ(w.Combo21.text(), listing::kAllBuildings);
    EXPECT_EQ(w.Combo22.text(), listing::kAllOperatingStates);
    EXPECT_EQ(entries(w.List1), (std::vector<std::string> { "AHU-01: AIR HANDLING UNIT", "BLR-02: STEAM BOILER",
                                    "P-100: CIRCULATION PUMP" }));
    EXPECT_EQ(w.Label12.caption(), "3");
    EXPECT_EQ(w.List1.list_index(), 0);
    EXPECT_EQ(w.Text1.text(), "AHU-01"); // the first item is loaded
    EXPECT_EQ(w.Text2.text(), "AIR HANDLING UNIT");

    // The lookup lists of the detail fields are filled before the item loads.
    const auto buildings = entries(w.Combo12);
    EXPECT_NE(std::find(buildings.begin(), buildings.end(), "MAIN PLANT"), buildings.end());
    EXPECT_EQ(w.Combo11.list_count(), 102);

    EXPECT_EQ(w.cboSortType.list_count(), 13);
    EXPECT_EQ(w.cboSortType.text(), "BY BUILDING");
    EXPECT_EQ(services::state().gSectionColor, "14737632");
    EXPECT_EQ(services::state().gSectionActiveColor, "55246");
    for (auto* button : { &w.Command27, &w.Command7, &w.Command8, &w.Command9, &w.Command10 })
        EXPECT_EQ(button->back_color(), 14737632) << button->name();

    EXPECT_EQ(w.active_control(), &w.List1); // not EXIT, which one Space would press
    EXPECT_EQ(w.mouse_pointer(), forms::vbArrow);
    EXPECT_EQ(w.window_state(), forms::vbNormal);
    EXPECT_EQ(w.width(), services::state().keys.gStartWidth);
    EXPECT_EQ(w.height(), services::state().keys.gStartHeight);
}

TEST_F(StartUpTest, ALaterStartRequestRunsTheWholeStartUpAgainOnTheOpenWindow)
{
    add_item("AHU-01", "AIR HANDLING UNIT");
    add_item("P-100", "CIRCULATION PUMP");
    ASSERT_FALSE(start());
    ASSERT_EQ(f().List1.list_index(), 0);

    add_item("CMP-11", "AIR COMPRESSOR");
    ASSERT_FALSE(start("P-100: CIRCULATION PUMP"));
    EXPECT_EQ(entries(f().List1),
        (std::vector<std::string> {
            "AHU-01: AIR HANDLING UNIT", "CMP-11: AIR COMPRESSOR", "P-100: CIRCULATION PUMP" }));
    EXPECT_EQ(f().List1.text(), "P-100: CIRCULATION PUMP");
    EXPECT_EQ(f().cboSortType.list_count(), 13); // refilled, not added to
    EXPECT_EQ(std::count(driver.windows_shown().begin(), driver.windows_shown().end(), "frmWait"), 2);
    EXPECT_TRUE(driver.boxes().empty());
}

// A start of a site that has every index and step writes nothing to
// standard error: the statements the start expects to fail there are
// skipped without a word.
// The start-up holds the program's one thread: on a large site it takes
// seconds, during which only the wait window is on the screen. It is painted
// as it shows, before any item is read, and the windows repaint a few times
// a second throughout: while the listing's rows are read, while its entries
// are added, and while the parent item's list is filled; the user's input
// waits meanwhile (the events run while busy).
TEST_F(StartUpTest, TheWaitWindowIsPaintedAsItShowsAndRepaintsThroughTheLongSteps)
{
    constexpr int kItems = 20000;
    add_items(kItems);
    // The clock moves as long work reads it.
    driver.set_clock_step(0.01);
    struct Seen {
        bool wait_shown;
        int listed;
        int parents;
    };
    std::vector<Seen> seen;
    driver.watch_busy_do_events([&] {
        seen.push_back({ forms::is_loaded<addin::frmWait>() && forms::instance<addin::frmWait>().visible(),
            f().List1.list_count(), f().Combo17.list_count() });
    });

    ASSERT_FALSE(start());

    EXPECT_EQ(driver.windows_painted_when_shown(), std::vector<std::string> { "frmWait" });
    ASSERT_FALSE(seen.empty()) << "no window repainted during the start";
    const auto during = [&](const std::function<bool(const Seen&)>& when) {
        return std::count_if(seen.begin(), seen.end(), when);
    };
    EXPECT_EQ(during([](const Seen& s) { return s.wait_shown; }), static_cast<long>(seen.size()));
    EXPECT_GT(during([](const Seen& s) { return s.listed == 0; }), 0) << "while the listing's rows are read";
    EXPECT_GT(during([&](const Seen& s) { return s.listed > 0 && s.listed < kItems; }), 0)
        << "while the listing's entries are added";
    EXPECT_GT(during([&](const Seen& s) { return s.listed == kItems && s.parents < kItems; }), 0)
        << "while the parent items are read and listed";
    EXPECT_EQ(f().List1.list_count(), kItems);
}

TEST_F(StartUpTest, TheStartOfAnExistingSiteWritesNothingToStandardError)
{
    add_item("AHU-01", "AIR HANDLING UNIT");
    ASSERT_FALSE(start());
    ::testing::internal::CaptureStderr();
    ASSERT_FALSE(start());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(driver.boxes().empty());
}

// What prints killed while they wrote their pages left in the pages folder
// goes at the start, gigabytes as it may be; a page another copy of the
// program is writing there stays, and so does what is no page's temporary.
TEST_F(StartUpTest, TheStartRemovesThePagesKilledPrintsLeftAndNoOtherFile)
{
    const fs::path pages = root / "pages";
    fs::create_directories(pages);
    printing::set_page_folder(pages.string());
    for (const char* name : { "hitmp.htm.keldor-Ab12Cd", "tbltmp.htm.keldor-Run123", "notes.htm" })
        std::ofstream(pages / name) << "page";
    // The other copy holds the page it writes.
    const int other_copy = ::open((pages / "tbltmp.htm.keldor-Run123").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_EQ(::flock(other_copy, LOCK_EX), 0);

    ASSERT_FALSE(start());
    ::close(other_copy);
    printing::set_page_folder("");
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(pages))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string> { "notes.htm", "tbltmp.htm.keldor-Run123" }));
}

using Write = std::function<void(const std::function<void()>& under_way)>;

// Runs `write` in a child process, another copy of the program, and answers
// it once the write calls the `under_way` it is given, where it then waits
// until killed; -1 when the write ended before.
pid_t paused_in_the_middle(const Write& write)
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
void kill_copy(pid_t copy)
{
    ::kill(copy, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(copy, &status, 0), copy);
}

// Runs `write` in a child process and kills it once the write calls the
// `under_way` it is given.
void killed_in_the_middle(const Write& write)
{
    const pid_t child = paused_in_the_middle(write);
    ASSERT_GT(child, 0) << "the write ended before it was under way";
    kill_copy(child);
}

std::string bytes_of(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> names_in(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The names in `folder` that hold `part`.
std::vector<std::string> names_holding(const fs::path& folder, std::string_view part)
{
    std::vector<std::string> names = names_in(folder);
    std::erase_if(names, [&](const std::string& name) { return name.find(part) == std::string::npos; });
    return names;
}

// The temporaries among a folder's files.
std::vector<std::string> temporaries_in(const fs::path& folder) { return names_holding(folder, ".keldor-"); }

// Writes killed in their middle (a workbook export, a restore, a print to a
// file of the user's) leave their temporaries, megabytes each, in the
// workbook folder, beside the database and beside the user's file; the next
// start removes them all. A write that another copy of the program is
// running keeps its temporary, and a user's own file that merely looks like
// one stays.
TEST_F(StartUpTest, TheStartRemovesWhatKilledWritesLeftAndKeepsWhatARunningCopyWrites)
{
    add_item("AHU-01", "AIR HANDLING UNIT");
    const fs::path workbooks = root / "workbooks";
    const fs::path documents = root / "documents";
    fs::create_directories(workbooks);
    fs::create_directories(documents);
    struct OwnFolders {
        OwnFolders(const fs::path& workbooks, const fs::path& notes)
        {
            xlsx::set_workbook_folder(workbooks.string());
            vb::set_temporary_notes_folder(notes.string());
        }
        ~OwnFolders()
        {
            xlsx::set_workbook_folder("");
            vb::set_temporary_notes_folder("");
        }
    } const own_folders(workbooks, root / "notes");
    dao::ReleaseWriteAheadLog(equipment_db().string());
    fs::copy_file(equipment_db(), site.backup() / "GEINFO.BAK", fs::copy_options::overwrite_existing);
    std::ofstream(documents / "report.pdf") << "earlier print";
    std::ofstream(documents / "memo.txt.keldor-Ab12Cd") << "the user's own";
    const std::string live_before = bytes_of(equipment_db());

    killed_in_the_middle([&](const std::function<void()>& under_way) {
        auto sheet = xlsx::Worksheet::written_as_set(workbooks.string());
        for (int row = 1; row <= 200; ++row)
            sheet->set_text(row, 1, "row " + std::to_string(row));
        sheet->on_save_progress([&](double) { under_way(); });
        sheet->save_as_new(workbooks.string(), "Report", std::time(nullptr));
    });
    killed_in_the_middle([&](const std::function<void()>& under_way) {
        WrappingVfs vfs;
        vfs.hooks.open = [&](const std::string& path, bool) {
            if (path.find(".RESTORE") != std::string::npos)
                under_way();
            return SQLITE_OK;
        };
        admintools::RestoreDatabase(site.data().string(), (site.backup() / "GEINFO.BAK").string());
    });
    killed_in_the_middle([&](const std::function<void()>& under_way) {
        vb::ReplacingFile print((documents / "report.pdf").string());
        print.write("%PDF-1.4 half a print");
        under_way();
    });
    ASSERT_EQ(temporaries_in(workbooks).size(), 2u);
    ASSERT_EQ(temporaries_in(site.data()).size(), 1u);
    // What a restore killed under an earlier version left, under the copy's
    // plain name.
    for (const char* left : { "gEInfo.mdb.RESTORE", "gEInfo.mdb.RESTORE-journal" })
        std::ofstream(site.data() / left) << "an earlier restore's copy";
    ASSERT_EQ(temporaries_in(documents).size(), 2u);
    EXPECT_TRUE(bytes_of(equipment_db()) == live_before) << "the killed restore left the database as it was";

    // Another copy of the program, writing meanwhile.
    vb::ReplacingFile running((documents / "list.csv").string());
    running.write("being written");
    const std::string running_temporary = fs::path(running.temporary()).filename().string();

    ASSERT_FALSE(start());

    EXPECT_EQ(temporaries_in(workbooks), std::vector<std::string> {});
    EXPECT_EQ(temporaries_in(site.data()), std::vector<std::string> {});
    EXPECT_FALSE(fs::exists(site.data() / "gEInfo.mdb.RESTORE"));
    EXPECT_FALSE(fs::exists(site.data() / "gEInfo.mdb.RESTORE-journal"));
    std::vector<std::string> kept { "memo.txt.keldor-Ab12Cd", running_temporary };
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(temporaries_in(documents), kept);
    EXPECT_EQ(bytes_of(documents / "report.pdf"), "earlier print");
    EXPECT_EQ(names_in(root / "notes").size(), 1u) << "the running write's note";

    running.commit();
}

// A backup killed while it copies leaves its copy, as large as the whole
// database, in the backup folder, where nothing else would remove it until
// the next backup into that folder: the next start removes it. The backup
// another copy of the program is taking meanwhile keeps its copy, and the
// earlier backup stays as it was.
TEST_F(StartUpTest, TheStartRemovesTheCopyOfAKilledBackupAndKeepsThatOfARunningOne)
{
    add_item("AHU-01", "AIR HANDLING UNIT");
    const fs::path killed = root / "backups";
    const fs::path running = root / "other backups";
    fs::create_directories(killed);
    fs::create_directories(running);
    struct OwnNotes {
        explicit OwnNotes(const fs::path& notes) { vb::set_temporary_notes_folder(notes.string()); }
        ~OwnNotes() { vb::set_temporary_notes_folder(""); }
    } const own_notes(root / "notes");
    admintools::BackupDatabase(site.data().string(), killed.string());
    const std::string earlier = bytes_of(killed / "GEINFO.BAK");
    const auto backup_into = [&](const fs::path& folder) {
        return [&, folder](const std::function<void()>& under_way) {
            WrappingVfs vfs;
            vfs.hooks.write = [&](const std::string& path) {
                if (path.find("GEINFO.BAK.NEW") != std::string::npos)
                    under_way();
                return SQLITE_OK;
            };
            admintools::BackupDatabase(site.data().string(), folder.string());
        };
    };

    killed_in_the_middle(backup_into(killed));
    ASSERT_EQ(names_in(killed).size(), 2u) << "the earlier backup and the killed one's copy";
    const pid_t other_copy = paused_in_the_middle(backup_into(running));
    ASSERT_GT(other_copy, 0);
    const std::vector<std::string> running_copy = names_in(running);
    ASSERT_EQ(running_copy.size(), 1u);

    const bool ended = start();
    const std::vector<std::string> left_by_the_killed = names_in(killed);
    const std::vector<std::string> left_by_the_running = names_in(running);
    const std::size_t notes_left = names_in(root / "notes").size();
    kill_copy(other_copy);
    ASSERT_FALSE(ended);
    EXPECT_EQ(left_by_the_killed, std::vector<std::string> { "GEINFO.BAK" });
    EXPECT_EQ(bytes_of(killed / "GEINFO.BAK"), earlier);
    EXPECT_EQ(left_by_the_running, running_copy);
    EXPECT_EQ(notes_left, 1u) << "the running backup's note";
}

// The host library as the console provides it, which calls `at_log`, when
// set, as lines are about to be written to the log, and `after_log` once
// they are.
class StoppedAtTheLog : public standins::clsMivo {
public:
    using standins::clsMivo::clsMivo;
    static inline std::function<void()> at_log;
    static inline std::function<void()> after_log;
    void writeLogLines(const std::vector<std::string>& lines, const std::string& userName,
        const com::LogRunStarting& starting) override
    {
        if (at_log)
            at_log();
        standins::clsMivo::writeLogLines(lines, userName, starting);
        if (after_log)
            after_log();
    }
};

// Kills the program when the import's count is painted with `stage`.
struct KilledAtStage : forms::Observer {
    forms::Label& count;
    std::string stage;
    KilledAtStage(forms::Label& label, std::string at)
        : count(label)
        , stage(std::move(at))
    {
    }
    void property_changed(forms::Control& control, forms::Property property) override
    {
        if (&control == &count && property == forms::Property::Repaint
            && count.caption().find(stage) != std::string::npos)
            ::raise(SIGKILL);
    }
};

// The texts of the site's host log, without the " (Keldor)" tail.
std::vector<std::string> host_log_texts(const fs::path& log)
{
    std::vector<std::string> texts;
    std::ifstream in(log / standins::kHostLogFile);
    for (std::string line; std::getline(in, line);) {
        std::string text = line.substr(line.rfind('\t') + 1);
        if (text.ends_with(" (Keldor)"))
            text.resize(text.size() - std::string(" (Keldor)").size());
        texts.push_back(text);
    }
    return texts;
}

// The lines of the site's host log that are not whole: three fields apart
// by tabs, the first the time.
std::vector<std::string> broken_log_lines(const fs::path& log)
{
    std::vector<std::string> broken;
    std::ifstream in(log / standins::kHostLogFile);
    for (std::string line; std::getline(in, line);)
        if (std::count(line.begin(), line.end(), '\t') != 2 || line.find('\t') != std::string("yyyy-mm-dd hh:mm:ss").size())
            broken.push_back(line);
    return broken;
}

// A line another copy of the program writes to the site's log.
void another_copy_logs(const fs::path& log, const std::string& text)
{
    standins::clsMivo library(services::HostAccessValue());
    library.BSLMS(services::HostAccessValue());
    library.MivoPath(log.string());
    library.writeLog(text + " (Keldor)", "Bob Other");
}

// New items, A-1 to A-`count` (or of another `prefix`), as an export file
// holds them.
void write_import_file(const fs::path& file, int count = 3, const std::string& prefix = "A-")
{
    const std::string dot = "\xB7";
    std::string lines;
    for (int item = 1; item <= count; ++item) {
        std::string line = prefix + std::to_string(item) + dot + "PUMP";
        for (int field = 3; field <= 45; ++field)
            line += dot;
        lines += line + "\r\n";
    }
    std::ofstream(file, std::ios::binary) << lines;
}

const std::vector<std::string> kImportLogged { "Equipment Import performed.", "Imported Data: A-1",
    "Imported Data: A-2", "Imported Data: A-3" };

// An import of `file`'s items by the program started in this process, with
// the host library that stops where it is told.
void import_items(const fs::path& file)
{
    const com::ScopedClass host(
        com::kHostLibraryProgId, [] { return std::make_shared<StoppedAtTheLog>(services::HostAccessValue()); });
    keldor::testing::ImportItemsFrom(file.string());
}

// The notes of log lines beside the databases in `folder`.
std::vector<std::string> notes_in(const fs::path& folder) { return names_holding(folder, ".log-"); }

// Another copy of the program, started by `start`, that has committed its
// import of `file` and is about to write its log lines, where it waits
// until killed.
pid_t copy_paused_at_its_log(const std::function<void()>& start, const fs::path& file)
{
    return paused_in_the_middle([&](const std::function<void()>& under_way) {
        start();
        StoppedAtTheLog::at_log = under_way;
        import_items(file);
    });
}

// An import stores its lines in one commit and writes their log lines
// after it: the log cannot be part of the database's transaction. Killed
// anywhere, before its commit, between the commit and the log lines, or
// after them, the next start leaves the log and the stored items agreeing:
// one line for the run and one per item stored, each once, or none.
TEST_F(StartUpTest, AfterAKilledImportTheNextStartLeavesTheLogAndTheItemsAgreeing)
{
    const fs::path import_file = root / "items.txt";
    write_import_file(import_file);
    const fs::path kept = root / "kept";
    fs::copy(site.root, kept, fs::copy_options::recursive);

    struct Case {
        const char* killed;
        const char* stage; // the count painted as the kill comes; "" for the log's write
        bool after_the_write; // for the log's write: once it is done, before its note goes
        long stored;
    };
    const Case cases[] = {
        { "before its commit", "saving", false, 0 },
        { "between its commit and its log lines", "", false, 3 },
        { "between its log lines and the removal of their note", "", true, 3 },
        { "after its log lines", "refreshing", false, 3 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.killed);
        fs::remove_all(site.root);
        fs::copy(kept, site.root, fs::copy_options::recursive);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            start();
            auto& w = forms::instance<transfer::frmImport>();
            KilledAtStage kill(w.lblCount, *c.stage ? c.stage : "never");
            w.add_observer(kill);
            if (!*c.stage)
                (c.after_the_write ? StoppedAtTheLog::after_log : StoppedAtTheLog::at_log) = [] { ::raise(SIGKILL); };
            import_items(import_file);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        EXPECT_EQ(rows_in(equipment_db(), "SELECT e_ID FROM Equip"), c.stored);

        ASSERT_FALSE(start());
        EXPECT_EQ(rows_in(equipment_db(), "SELECT e_ID FROM Equip"), c.stored);
        EXPECT_EQ(host_log_texts(site.log()), c.stored == 0 ? std::vector<std::string> {} : kImportLogged);
        EXPECT_EQ(notes_in(site.data()), std::vector<std::string> {});
    }
}

// Another copy of the program that has committed its import and is about
// to write its log lines keeps them: a start meanwhile writes none of them,
// and they are written once, by the start that follows that copy's kill.
TEST_F(StartUpTest, AStartLeavesTheLogLinesOfAnImportAnotherCopyIsRunning)
{
    const fs::path import_file = root / "items.txt";
    write_import_file(import_file);
    const pid_t other_copy = copy_paused_at_its_log([&] { start(); }, import_file);
    ASSERT_GT(other_copy, 0);
    const bool ended = start();
    const std::vector<std::string> logged_meanwhile = host_log_texts(site.log());
    kill_copy(other_copy);
    ASSERT_FALSE(ended);
    EXPECT_EQ(rows_in(equipment_db(), "SELECT e_ID FROM Equip"), 3);
    EXPECT_EQ(logged_meanwhile, std::vector<std::string> {});

    ASSERT_FALSE(start());
    EXPECT_EQ(host_log_texts(site.log()), kImportLogged);
}

// The lines of an import, one of the run and one per item, without the
// " (Keldor)" tail.
std::vector<std::string> import_logged(int items, const std::string& prefix = "A-")
{
    std::vector<std::string> texts { "Equipment Import performed." };
    for (int item = 1; item <= items; ++item)
        texts.push_back("Imported Data: " + prefix + std::to_string(item));
    return texts;
}

// The program's file calls, through which the next appends stop the
// program, as a kill would, once `most` of their bytes are written.
class KilledAfterBytes : public vb::FileCalls {
public:
    explicit KilledAfterBytes(std::size_t most)
        : m_left(most)
    {
        vb::set_file_calls(this);
    }
    ssize_t write(int fd, const void* bytes, std::size_t count) override
    {
        const std::size_t now = std::min(count, m_left);
        if (now > 0)
            FileCalls::write(fd, bytes, now);
        m_left -= now;
        if (now < count)
            ::raise(SIGKILL);
        return static_cast<ssize_t>(now);
    }

private:
    std::size_t m_left;
};

// The run's lines are written after its commit in one write, which a kill
// can stop anywhere, the last line cut in its middle; another copy of the
// program may have written lines before the run and write more before the
// next start. That start writes what the write did not: each line of the
// run stands in the log once and whole, the other copy's lines as they were.
TEST_F(StartUpTest, AStartAfterAKillInTheMiddleOfTheLogWriteWritesEachLineOnceAndWhole)
{
    constexpr int kItems = 300;
    const fs::path import_file = root / "items.txt";
    write_import_file(import_file, kItems);
    const fs::path kept = root / "kept";
    fs::copy(site.root, kept, fs::copy_options::recursive);
    const fs::path log_file = site.log() / standins::kHostLogFile;
    const std::vector<std::string> run = import_logged(kItems);

    for (const std::size_t written : { 100, 1000, 9000, 17000 }) {
        SCOPED_TRACE(std::to_string(written) + " bytes of the run written");
        fs::remove_all(site.root);
        fs::copy(kept, site.root, fs::copy_options::recursive);
        another_copy_logs(site.log(), "before the run");
        const std::uintmax_t before = fs::file_size(log_file);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            start();
            std::optional<KilledAfterBytes> killing;
            StoppedAtTheLog::at_log = [&] { killing.emplace(written); };
            import_items(import_file);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        const std::string left = bytes_of(log_file);
        ASSERT_EQ(left.size(), before + written);
        ASSERT_NE(left.back(), '\n') << "the kill came at a line's end";
        const auto standing = static_cast<std::size_t>(std::count(left.begin() + static_cast<std::ptrdiff_t>(before), left.end(), '\n'));
        another_copy_logs(site.log(), "after the kill");

        ASSERT_FALSE(start());
        std::vector<std::string> expected { "before the run" };
        expected.insert(expected.end(), run.begin(), run.begin() + static_cast<std::ptrdiff_t>(standing));
        expected.push_back("after the kill");
        expected.insert(expected.end(), run.begin() + static_cast<std::ptrdiff_t>(standing), run.end());
        EXPECT_EQ(host_log_texts(site.log()), expected);
        EXPECT_EQ(broken_log_lines(site.log()), std::vector<std::string> {});
        EXPECT_EQ(rows_in(equipment_db(), "SELECT e_ID FROM Equip"), kItems);
        EXPECT_EQ(notes_in(site.data()), std::vector<std::string> {});

        // The next run logs as before, after all of it.
        another_copy_logs(site.log(), "next");
        EXPECT_EQ(host_log_texts(site.log()).back(), "next");
    }
}

// The marks of committed transactions the equipment database holds.
std::vector<std::string> marks_in(const fs::path& database)
{
    std::vector<std::string> marks;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT mark FROM _keldor_commit_marks", -1, &statement, nullptr) == SQLITE_OK)
            while (sqlite3_step(statement) == SQLITE_ROW)
                marks.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return marks;
}

// A mark committed as a run commits it, standing for a run that ended
// without letting it go.
void leave_mark(const fs::path& database, const std::string& mark)
{
    auto db = dao::OpenDatabase(database.string());
    db.BeginTrans();
    dao::MarkTransaction(db, mark);
    db.CommitTrans();
    db.Close();
}

// A note beside the database as a run would make it, of `records`: each
// its length, ":", the text and a line end.
void forge_note(const fs::path& database, const std::string& name, const std::vector<std::string>& records)
{
    std::string note;
    for (const std::string& record : records)
        note += std::to_string(record.size()) + ":" + record + "\n";
    std::ofstream(database.string() + ".log-" + name, std::ios::binary) << note;
}

const std::string kBlankStart(64, ' ');

// A note is a file beside the database that whoever may write in the data
// folder may make, naming a mark the database holds. A start writes noted
// lines only into this site's own log and never through a link there; a
// note naming another folder or the mark of another note writes nothing;
// and the next action logs as before.
TEST_F(StartUpTest, ANoteWritesOnlyIntoTheSitesOwnLogAndNeverThroughALink)
{
    const fs::path elsewhere = root / "elsewhere";
    fs::create_directories(elsewhere);
    const fs::path own_file = root / "own.txt";
    std::ofstream(own_file) << "a person's own notes\n";
    const std::string own_bytes = bytes_of(own_file);
    fs::create_symlink(own_file, elsewhere / standins::kHostLogFile);
    fs::create_symlink(own_file, site.log() / standins::kHostLogFile);
    const std::string one(32, '1');
    const std::string two(32, '2');
    leave_mark(equipment_db(), one);
    leave_mark(equipment_db(), two);
    // As notes were once laid out: mark, user, log folder, lines.
    forge_note(equipment_db(), "Forge1", { one, "Somebody Else", elsewhere.string(), "Forged elsewhere" });
    forge_note(equipment_db(), "Forge2", { two, kBlankStart, "Somebody Else", "Forged here" });

    ASSERT_FALSE(start());
    EXPECT_EQ(bytes_of(own_file), own_bytes);
    EXPECT_EQ(names_in(elsewhere), std::vector<std::string> { standins::kHostLogFile });
    EXPECT_TRUE(fs::is_symlink(site.log() / standins::kHostLogFile));
    EXPECT_EQ(marks_in(equipment_db()), std::vector<std::string> {});
    EXPECT_EQ(notes_in(site.data()), std::vector<std::string> {});

    // Another copy's run, committed and about to log: a note naming its
    // mark writes nothing, and its own lines are written once, after its kill.
    fs::remove(site.log() / standins::kHostLogFile);
    const fs::path import_file = root / "items.txt";
    write_import_file(import_file);
    const pid_t other_copy = copy_paused_at_its_log([&] { start(); }, import_file);
    ASSERT_GT(other_copy, 0);
    const std::vector<std::string> running = marks_in(equipment_db());
    if (running.size() == 1)
        forge_note(equipment_db(), "Forge3", { running[0], kBlankStart, "Somebody Else", "Forged beside a run" });
    const bool ended = start();
    const std::vector<std::string> logged_meanwhile = host_log_texts(site.log());
    const std::vector<std::string> marks_meanwhile = marks_in(equipment_db());
    kill_copy(other_copy);
    ASSERT_EQ(running.size(), 1u);
    ASSERT_FALSE(ended);
    EXPECT_EQ(logged_meanwhile, std::vector<std::string> {});
    EXPECT_EQ(marks_meanwhile, running);

    ASSERT_FALSE(start());
    EXPECT_EQ(host_log_texts(site.log()), kImportLogged);
    EXPECT_EQ(marks_in(equipment_db()), std::vector<std::string> {});
}

// A mark outlives its run when the run is killed between removing its note
// and its mark, or when another copy's transaction keeps the removal out.
// The next start lets go every mark no note names.
TEST_F(StartUpTest, AStartLetsGoTheMarksOfEndedRunsThatNoNoteNames)
{
    const fs::path import_file = root / "items.txt";
    write_import_file(import_file);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        start();
        WrappingVfs files;
        bool logged = false;
        StoppedAtTheLog::after_log = [&] { logged = true; };
        // The first write to the database after the log's is the mark's removal.
        files.hooks.write = [&](const std::string&) {
            if (logged)
                ::raise(SIGKILL);
            return SQLITE_OK;
        };
        import_items(import_file);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    EXPECT_EQ(marks_in(equipment_db()).size(), 1u) << "the killed run's mark";

    ASSERT_FALSE(start());
    EXPECT_EQ(marks_in(equipment_db()), std::vector<std::string> {});
    EXPECT_EQ(host_log_texts(site.log()), kImportLogged);

    // Another copy's transaction holds the database as the run lets its mark go.
    write_import_file(import_file, 4);
    sqlite3* other_copy = nullptr;
    StoppedAtTheLog::after_log = [&] {
        sqlite3_open(equipment_db().c_str(), &other_copy);
        sqlite3_exec(other_copy, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    };
    import_items(import_file);
    StoppedAtTheLog::after_log = nullptr;
    sqlite3_exec(other_copy, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other_copy);
    EXPECT_EQ(marks_in(equipment_db()).size(), 1u) << "the run's mark, kept out";

    ASSERT_FALSE(start());
    EXPECT_EQ(marks_in(equipment_db()), std::vector<std::string> {});
    EXPECT_EQ(rows_in(equipment_db(), "SELECT e_ID FROM Equip"), 4);
}

// How a copy of the program was killed in its import.
enum class KilledAt {
    BeforeItsLogWrite, // after its commit
    InItsLogWrite,     // a few lines of the run written, the next cut short
};

// Another copy of the program, started by `start`, that imports `file`'s
// items and is killed where `killed` says.
void import_killed(const std::function<void()>& start, const fs::path& file, KilledAt killed)
{
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        start();
        std::optional<KilledAfterBytes> killing;
        if (killed == KilledAt::BeforeItsLogWrite)
            StoppedAtTheLog::at_log = [] { ::raise(SIGKILL); };
        else
            StoppedAtTheLog::at_log = [&] { killing.emplace(150); };
        import_items(file);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
}

template<typename Texts>
std::vector<std::string> sorted(Texts texts)
{
    std::vector<std::string> in_order(texts.begin(), texts.end());
    std::sort(in_order.begin(), in_order.end());
    return in_order;
}

// The program's file calls, through which the site's log cannot be
// written: it cannot be opened, as on a disk mounted read-only, or its
// appends fail, as on a full disk.
class UnwritableLog : public vb::FileCalls {
public:
    UnwritableLog(int error_number, bool at_open)
        : m_error_number(error_number)
        , m_at_open(at_open)
    {
        vb::set_file_calls(this);
    }
    ~UnwritableLog() override { vb::set_file_calls(nullptr); }
    int open(const char* path, int flags, mode_t mode) override
    {
        if (m_at_open && std::string_view(path).ends_with(standins::kHostLogFile)) {
            errno = m_error_number;
            return -1;
        }
        return FileCalls::open(path, flags, mode);
    }
    ssize_t write(int fd, const void* bytes, std::size_t count) override
    {
        if (m_at_open)
            return FileCalls::write(fd, bytes, count);
        errno = m_error_number;
        return -1;
    }

private:
    int m_error_number;
    bool m_at_open;
};

// A start that cannot write the lines of killed runs to the log (a full
// disk, the log a link, a folder or a FIFO, or on a read-only disk) leaves
// the log as it was, keeps their notes and marks, and says once that the
// log could not be written; a later start that can write it writes each of
// their lines once and whole, and says nothing.
TEST_F(StartUpTest, AStartThatCannotWriteTheLogKeepsTheNotedLinesForALaterStartAndSaysSoOnce)
{
    const fs::path log_file = site.log() / standins::kHostLogFile;
    const fs::path own_file = root / "own.txt";
    const fs::path kept = root / "kept";
    write_import_file(root / "a.txt", 3, "A-");
    write_import_file(root / "b.txt", 3, "B-");
    another_copy_logs(site.log(), "before the runs");
    import_killed([&] { start(); }, root / "a.txt", KilledAt::BeforeItsLogWrite);
    // Held, as by a running copy, so that the start of the copy killed next
    // leaves it.
    const std::vector<std::string> first = notes_in(site.data());
    ASSERT_EQ(first.size(), 1u);
    const int held = ::open((site.data() / first[0]).c_str(), O_RDONLY);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    import_killed([&] { start(); }, root / "b.txt", KilledAt::InItsLogWrite);
    ::close(held);
    ASSERT_EQ(notes_in(site.data()).size(), 2u);
    fs::copy(site.root, kept, fs::copy_options::recursive);
    std::vector<std::string> logged { "before the runs" };
    std::ranges::copy(import_logged(3, "A-"), std::back_inserter(logged));
    std::ranges::copy(import_logged(3, "B-"), std::back_inserter(logged));

    struct Case {
        const char* log;
        std::function<void()> make; // puts another file in the log's place
        int error_number;           // of the file calls, 0 for none
        bool at_open;
    };
    const Case cases[] = {
        { "on a full disk", nullptr, ENOSPC, false },
        { "on a read-only disk", nullptr, EROFS, true },
        { "a link to a person's file", [&] {
             std::ofstream(own_file) << "a person's own notes\n";
             fs::create_symlink(own_file, log_file);
         }, 0, false },
        { "a folder", [&] { fs::create_directory(log_file); }, 0, false },
        { "a FIFO", [&] { ASSERT_EQ(::mkfifo(log_file.c_str(), 0644), 0); }, 0, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("the log ") + c.log);
        fs::remove_all(site.root);
        fs::copy(kept, site.root, fs::copy_options::recursive);
        // What the log holds of the killed writes, and the same without the
        // end of the line cut short, which a start that opens the log cuts.
        const std::string log_before = bytes_of(log_file);
        const std::string log_cut = log_before.substr(0, log_before.rfind('\n') + 1);
        if (c.make) {
            fs::remove(log_file);
            c.make();
        }
        driver.clear_boxes();
        {
            std::optional<UnwritableLog> unwritable;
            if (c.error_number != 0)
                unwritable.emplace(c.error_number, c.at_open);
            ASSERT_FALSE(start());
        }
        EXPECT_EQ(box_titles(), std::vector<std::string> { "Log Not Written" });
        EXPECT_EQ(notes_in(site.data()).size(), 2u);
        EXPECT_EQ(marks_in(equipment_db()).size(), 2u);
        if (c.make) {
            if (fs::exists(own_file)) {
                EXPECT_EQ(bytes_of(own_file), "a person's own notes\n");
            }
            fs::remove(own_file);
            fs::remove(log_file);
        } else {
            const std::string log_after = bytes_of(log_file);
            EXPECT_TRUE(log_after == log_before || log_after == log_cut) << "lines went to the log: " << log_after;
        }

        driver.clear_boxes();
        ASSERT_FALSE(start());
        EXPECT_EQ(box_titles(), std::vector<std::string> {});
        // A log put in place of the other holds only the runs' lines.
        EXPECT_EQ(sorted(host_log_texts(site.log())),
            sorted(c.make ? std::vector<std::string>(logged.begin() + 1, logged.end()) : logged));
        EXPECT_EQ(broken_log_lines(site.log()), std::vector<std::string> {});
        EXPECT_EQ(notes_in(site.data()), std::vector<std::string> {});
        EXPECT_EQ(marks_in(equipment_db()), std::vector<std::string> {});
    }
}

// An import whose log lines the log does not take keeps the items it
// stored, keeps their lines for a later start, and says once that the log
// could not be written; the next start writes each line once.
TEST_F(StartUpTest, AnImportWhoseLogCannotBeWrittenKeepsItsItemsAndItsLinesAndSaysSo)
{
    const fs::path import_file = root / "items.txt";
    write_import_file(import_file);
    ASSERT_FALSE(start());
    {
        const UnwritableLog full_disk(ENOSPC, false);
        import_items(import_file);
    }
    EXPECT_EQ(rows_in(equipment_db(), "SELECT e_ID FROM Equip"), 3);
    EXPECT_EQ(box_titles(), (std::vector<std::string> { "Log Not Written", "Notice" }));
    EXPECT_NE(driver.boxes().front().text.find("Disk full"), std::string::npos) << driver.boxes().front().text;
    EXPECT_EQ(host_log_texts(site.log()), std::vector<std::string> {});
    EXPECT_EQ(notes_in(site.data()).size(), 1u);

    driver.clear_boxes();
    ASSERT_FALSE(start());
    EXPECT_EQ(host_log_texts(site.log()), kImportLogged);
    EXPECT_EQ(box_titles(), std::vector<std::string> {});
    EXPECT_EQ(notes_in(site.data()), std::vector<std::string> {});
    EXPECT_EQ(marks_in(equipment_db()), std::vector<std::string> {});
}

// The start that finishes a killed run can itself be killed, or fail, at
// any of its calls to the file system, its database's included: after
// either, and the start that follows, each line of the run stands in the
// log once and whole, and so does every line another copy wrote. The run
// was killed before its log write, or in its middle with another copy's
// line after the run's whole lines, which puts the finishing write
// elsewhere than the run's.
TEST_F(StartUpTest, AStartKilledOrFailingAtAnyCallWhileItFinishesARunLeavesEachLineOnceAndWhole)
{
    const fs::path import_file = root / "items.txt";
    write_import_file(import_file, 20);
    const fs::path clean = root / "clean";
    fs::copy(site.root, clean, fs::copy_options::recursive);
    const fs::path kept = root / "kept";
    // The data and the log are what a start finishes a run in.
    const auto keep = [&](const fs::path& from, const fs::path& to) {
        for (const fs::path& folder : { site.data().lexically_relative(site.root), site.log().lexically_relative(site.root) }) {
            fs::remove_all(to / folder);
            fs::copy(from / folder, to / folder, fs::copy_options::recursive);
        }
    };

    for (const KilledAt killed : { KilledAt::BeforeItsLogWrite, KilledAt::InItsLogWrite }) {
        SCOPED_TRACE(killed == KilledAt::BeforeItsLogWrite ? "the run killed before its log write"
                                                           : "the run killed in its log write");
        fs::remove_all(site.root);
        fs::copy(clean, site.root, fs::copy_options::recursive);
        another_copy_logs(site.log(), "before the run");
        import_killed([&] { start(); }, import_file, killed);
        another_copy_logs(site.log(), "after the kill");
        fs::remove_all(kept);
        fs::copy(site.root, kept, fs::copy_options::recursive);
        std::vector<std::string> logged { "before the run", "after the kill", "after the finishing start" };
        std::ranges::copy(import_logged(20), std::back_inserter(logged));
        ASSERT_FALSE(start()); // the program as it runs: its state, its paths
        for (const auto action : { StoppingFileCalls::Action::Stop, StoppingFileCalls::Action::Fail }) {
            const bool kills = action == StoppingFileCalls::Action::Stop;
            bool reached = true;
            long at = 1;
            for (; reached; ++at) {
                SCOPED_TRACE((kills ? "killed at call " : "failing at call ") + std::to_string(at));
                keep(kept, site.root);
                std::string calls_made;
                const auto finishing_start = [&] {
                    StoppingFileCalls calls(at, action);
                    WrappingVfs database_files;
                    const auto counted = [&](const std::string&) {
                        return calls.call("sqlite write") ? SQLITE_IOERR : SQLITE_OK;
                    };
                    database_files.hooks.write = counted;
                    database_files.hooks.sync = counted;
                    services::WriteLogLinesKilledRunsLeft();
                    for (const std::string& name : calls.names())
                        calls_made += name + " ";
                    return calls.reached();
                };
                if (kills) {
                    const pid_t child = ::fork();
                    ASSERT_GE(child, 0);
                    if (child == 0)
                        ::_exit(finishing_start() ? 1 : 0);
                    int status = 0;
                    ASSERT_EQ(::waitpid(child, &status, 0), child);
                    reached = WIFSIGNALED(status);
                    ASSERT_TRUE(reached || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << status;
                } else {
                    driver.clear_boxes();
                    reached = finishing_start();
                    EXPECT_LE(driver.boxes().size(), 1u);
                }
                another_copy_logs(site.log(), "after the finishing start");

                driver.clear_boxes();
                services::WriteLogLinesKilledRunsLeft();
                EXPECT_EQ(sorted(host_log_texts(site.log())), sorted(logged)) << calls_made;
                EXPECT_EQ(broken_log_lines(site.log()), std::vector<std::string> {}) << calls_made;
                EXPECT_EQ(notes_in(site.data()), std::vector<std::string> {}) << calls_made;
                EXPECT_EQ(marks_in(equipment_db()), std::vector<std::string> {}) << calls_made;
                EXPECT_EQ(box_titles(), std::vector<std::string> {}) << calls_made;
                if (HasFailure())
                    return;
            }
            EXPECT_GT(at, 20) << "the finishing start makes more calls than that";
        }
    }
}

// A note is a file that whoever may write in the data folder may copy or
// make. A copy of a genuine note beside it, naming the same mark, writes
// nothing and does not keep the genuine note from writing its lines; a note
// naming a mark whose own note is gone writes no line of its own, under no
// user's name and no date.
TEST_F(StartUpTest, ACopiedNoteOrOneNamingALeftOverMarkWritesNothingAndTheGenuineNoteWritesItsLines)
{
    const fs::path import_file = root / "items.txt";
    write_import_file(import_file);
    import_killed([&] { start(); }, import_file, KilledAt::BeforeItsLogWrite);
    const std::vector<std::string> genuine = notes_in(site.data());
    ASSERT_EQ(genuine.size(), 1u);
    for (const char* copy : { "gEInfo.mdb.log-Copy01", "gEInfo.mdb.log-Copy02" })
        fs::copy_file(site.data() / genuine[0], site.data() / copy);
    const std::vector<std::string> marks = marks_in(equipment_db());
    ASSERT_EQ(marks.size(), 1u);

    ASSERT_FALSE(start());
    EXPECT_EQ(host_log_texts(site.log()), kImportLogged);
    EXPECT_EQ(notes_in(site.data()), std::vector<std::string> {});
    EXPECT_EQ(marks_in(equipment_db()), std::vector<std::string> {});

    // A mark left over by a run whose note went before it, and a note naming
    // it with lines of its own, by another user, whichever way it was made.
    leave_mark(equipment_db(), marks[0]);
    const std::string forged_start = std::string("0 2020-01-01 00:00:00").append(64 - 21, ' ');
    forge_note(equipment_db(), "Forge1", { marks[0], forged_start, "Somebody Else", "Forged: an item" });
    forge_note(equipment_db(), "Forge2", { marks[0], kBlankStart, "Somebody Else", "Forged: another item" });
    ASSERT_FALSE(start());
    EXPECT_EQ(host_log_texts(site.log()), kImportLogged);
    EXPECT_EQ(notes_in(site.data()), std::vector<std::string> {});
    EXPECT_EQ(marks_in(equipment_db()), std::vector<std::string> {});
}

// A save whose line the site's log does not take (the log on a full disk,
// a folder in its place, another process holding it, its hidden record a
// link or a folder) stores the item all the same, says once that the log
// could not be written, and keeps the line: the next start that can write
// the log writes each kept line once, and says nothing.
TEST_F(StartUpTest, ASaveWhoseLogLineCannotBeWrittenKeepsItForALaterStartAndSaysSoOnce)
{
    add_item("P-1", "WATER PUMP");
    const fs::path log_file = site.log() / standins::kHostLogFile;
    const fs::path record = standins::write_record_path(log_file.string());
    const fs::path own_file = root / "own.txt";
    const fs::path kept = root / "kept";
    fs::copy(site.root, kept, fs::copy_options::recursive);
    int holder = -1;

    struct Case {
        const char* log;
        std::function<void()> make; // what keeps the log from being written
        int error_number;           // of the file calls, 0 for none
    };
    const Case cases[] = {
        { "on a full disk", nullptr, ENOSPC },
        { "a folder", [&] { fs::create_directory(log_file); }, 0 },
        { "held by another process", [&] {
             holder = ::open(log_file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
             ASSERT_EQ(::flock(holder, LOCK_EX), 0);
         }, 0 },
        { "beside a record that is a link to a person's file", [&] {
             std::ofstream(own_file) << "a person's own notes\n";
             fs::create_symlink(own_file, record);
         }, 0 },
        { "beside a record that is a link to nowhere", [&] { fs::create_symlink(root / "nowhere", record); }, 0 },
        { "beside a record that is a folder", [&] { fs::create_directory(record); }, 0 },
    };
    const auto save_description = [&](const std::string& description) {
        f().List1.user_click_row(0);
        f().Command4.user_click(); // EDIT
        f().Text2.set_text(description, forms::FireEvents::Yes);
        f().Command26.user_click(); // SAVE
    };
    const std::vector<std::string> lines { "Updated record: P-1: PUMP ONE", "Updated record: P-1: PUMP TWO" };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("the log ") + c.log);
        fs::remove_all(site.root);
        fs::copy(kept, site.root, fs::copy_options::recursive);
        ASSERT_FALSE(start());
        driver.clear_boxes();
        if (c.make)
            c.make();
        {
            std::optional<UnwritableLog> unwritable;
            if (c.error_number != 0)
                unwritable.emplace(c.error_number, false);
            save_description("PUMP ONE");
            save_description("PUMP TWO");
        }
        EXPECT_EQ(rows_in(equipment_db(), "SELECT e_ID FROM Equip WHERE e_Desc = 'PUMP TWO'"), 1);
        std::vector<std::string> titles = box_titles();
        std::erase(titles, "Confirm");
        EXPECT_EQ(titles, (std::vector<std::string> { "Log Not Written", "Success", "Success" }));
        EXPECT_EQ(host_log_texts(site.log()), std::vector<std::string> {});
        EXPECT_EQ(notes_in(site.data()).size(), 2u);
        if (fs::exists(own_file)) {
            EXPECT_EQ(bytes_of(own_file), "a person's own notes\n");
        }
        if (holder >= 0)
            ::close(std::exchange(holder, -1));
        fs::remove(own_file);
        fs::remove_all(record);
        if (fs::is_directory(log_file))
            fs::remove(log_file);

        driver.clear_boxes();
        ASSERT_FALSE(start());
        EXPECT_EQ(box_titles(), std::vector<std::string> {});
        EXPECT_EQ(sorted(host_log_texts(site.log())), lines);
        EXPECT_EQ(broken_log_lines(site.log()), std::vector<std::string> {});
        EXPECT_EQ(notes_in(site.data()), std::vector<std::string> {});
        EXPECT_EQ(marks_in(equipment_db()), std::vector<std::string> {});
        ASSERT_FALSE(start());
        EXPECT_EQ(sorted(host_log_texts(site.log())), lines) << "written once";
    }
}

// A note's start record replaced by `record`, in place.
void edit_start_record(const fs::path& note, const std::string& record)
{
    std::string bytes = bytes_of(note);
    const std::size_t start_at = bytes.find(':', bytes.find('\n')) + 1;
    std::string text = record;
    text.resize(64, ' ');
    bytes.replace(start_at, 64, text);
    std::ofstream(note, std::ios::binary | std::ios::trunc) << bytes;
}

// Whatever a start reads of a note is bound to the note's mark, or is kept
// where no copy of the note reaches. A copy of a genuine note taken while
// its run was writing its lines, put back after the run was killed with
// its lines written and its mark left, writes none of them again; nor does
// a note whose record of where its lines began names another place in the
// log, or another time: each line stands in the log once, with the time
// its run wrote it.
TEST_F(StartUpTest, AReplayedOrEditedNoteWritesNoLineTwice)
{
    constexpr int kItems = 20;
    const fs::path import_file = root / "items.txt";
    write_import_file(import_file, kItems);
    const fs::path clean = root / "clean";
    fs::copy(site.root, clean, fs::copy_options::recursive);
    const fs::path log_file = site.log() / standins::kHostLogFile;
    // Where a copy of the run's note is taken, under its own name.
    const fs::path copies = root / "copies";
    std::vector<std::string> logged { "before the run" };
    std::ranges::copy(import_logged(kItems), std::back_inserter(logged));

    struct Case {
        const char* note;
        bool killed_after_the_write; // else in its middle
        // Changes the note left, given the log's bytes before the run.
        std::function<void(const fs::path& note, const std::string& before)> change;
    };
    const auto stamp_of_run = [&](const std::string& before) {
        return bytes_of(log_file).substr(before.size(), std::string("yyyy-mm-dd hh:mm:ss").size());
    };
    const Case cases[] = {
        { "a copy taken as the run wrote, put back after its kill", true,
            [&](const fs::path& note, const std::string&) { fs::copy_file(copies / note.filename(), note); } },
        { "its start record naming the log's first line", false,
            [&](const fs::path& note, const std::string& before) {
                edit_start_record(note, "0 " + stamp_of_run(before));
            } },
        { "its start record naming another time", false,
            [&](const fs::path& note, const std::string& before) {
                edit_start_record(note, std::to_string(before.size()) + " 2020-01-01 00:00:00");
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        fs::remove_all(site.root);
        fs::copy(clean, site.root, fs::copy_options::recursive);
        fs::remove_all(copies);
        fs::create_directories(copies);
        another_copy_logs(site.log(), "before the run");
        const std::string before = bytes_of(log_file);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            start();
            std::optional<KilledAfterBytes> killing;
            WrappingVfs files;
            bool logged_all = false;
            StoppedAtTheLog::at_log = [&] {
                const std::vector<std::string> notes = notes_in(site.data());
                if (notes.size() == 1)
                    fs::copy_file(site.data() / notes[0], copies / notes[0]);
                if (!c.killed_after_the_write)
                    killing.emplace(150);
            };
            StoppedAtTheLog::after_log = [&] { logged_all = true; };
            // The first write to the database after the log's lets the mark
            // go, after the note went.
            files.hooks.write = [&](const std::string&) {
                if (logged_all)
                    ::raise(SIGKILL);
                return SQLITE_OK;
            };
            import_items(import_file);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        const std::vector<std::string> copied = notes_in(copies);
        ASSERT_EQ(copied.size(), 1u);
        ASSERT_EQ(marks_in(equipment_db()).size(), 1u);
        ASSERT_EQ(notes_in(site.data()).size(), c.killed_after_the_write ? 0u : 1u);
        c.change(site.data() / copied[0], before);

        ASSERT_FALSE(start());
        EXPECT_EQ(host_log_texts(site.log()), logged);
        EXPECT_EQ(broken_log_lines(site.log()), std::vector<std::string> {});
        EXPECT_EQ(bytes_of(log_file).find("2020-01-01"), std::string::npos);
        EXPECT_EQ(notes_in(site.data()), std::vector<std::string> {});
        EXPECT_EQ(marks_in(equipment_db()), std::vector<std::string> {});
    }
}

TEST_F(StartUpTest, ThePendingItemIsSelectedAndADeletedOneIsReportedAfterTheWindowShows)
{
    struct Case {
        const char* pending;
        int selected; // -1: none, and "Invalid Object" shown
    };
    const Case cases[] = {
        { "P-100: CIRCULATION PUMP", 1 },
        { "  p-100: circulation pump ", 1 }, // compared upper-cased and trimmed, as IsInListing does
        { "GONE-7: SCRAPPED FAN", -1 },
    };
    add_item("AHU-01", "AIR HANDLING UNIT");
    add_item("P-100", "CIRCULATION PUMP");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pending);
        driver.clear_boxes();
        bool visibleAtTheBox = false;
        driver.answer_with([&](const forms::MessageBoxRequest&) {
            visibleAtTheBox = f().visible();
            return forms::vbOK;
        });
        ASSERT_FALSE(start(std::string(c.pending)));
        EXPECT_EQ(f().List1.list_index(), c.selected);
        EXPECT_TRUE(f().visible());
        if (c.selected >= 0) {
            EXPECT_TRUE(driver.boxes().empty());
            EXPECT_EQ(f().Text1.text(), "P-100");
            continue;
        }
        ASSERT_EQ(driver.boxes().size(), 1u);
        const auto& box = driver.last_box();
        EXPECT_EQ(box.title, "Invalid Object");
        EXPECT_EQ(box.text, "The object referenced in this alert / reminder no longer exists.");
        EXPECT_EQ(box.icon, forms::vbCritical);
        EXPECT_EQ(box.buttons, forms::vbOKOnly);
        EXPECT_TRUE(visibleAtTheBox);
    }
}

TEST_F(StartUpTest, AnEmptyListingOpensWithNothingSelectedAndNoMessage)
{
    ASSERT_FALSE(start());
    EXPECT_TRUE(f().visible());
    EXPECT_EQ(f().List1.list_count(), 0);
    EXPECT_EQ(f().List1.list_index(), -1);
    EXPECT_EQ(f().Label12.caption(), "0");
    EXPECT_TRUE(driver.boxes().empty());
}

// Without its equipment database the program still opens: the listing
// reports that it could not be read and stays empty, and with no entry
// selected there is no item to load, so the load reports nothing.
TEST_F(StartUpTest, AStartWithoutTheEquipmentDatabaseLoadsNoItemAndReportsNoLoad)
{
    fs::remove(equipment_db());
    ASSERT_FALSE(fs::exists(equipment_db()));
    ASSERT_FALSE(start());
    EXPECT_TRUE(f().visible());
    EXPECT_EQ(f().List1.list_count(), 0);
    const std::vector<std::string> titles = box_titles();
    const auto shown = [&](const std::string& title) { return std::count(titles.begin(), titles.end(), title); };
    EXPECT_EQ(shown("KD119 : Retrieval Error"), 1) << "the listing's report";
    EXPECT_EQ(shown("KD120 : Retrieval Error"), 0) << "the load's report";
}

TEST_F(StartUpTest, WithASitePathTheCaptionNamesTheSiteAndItsNumberIsLookedUp)
{
    // With a site path every add-in keeps its data there, the contacts'
    // companies included.
    services::state().paths.gSitePath = site.data().string();
    standins::create_sibling_files(standins::Sibling::Contacts, site.data().string());
    add_item("AHU-01", "AIR HANDLING UNIT");
    ASSERT_FALSE(start());
    EXPECT_EQ(box_titles(), std::vector<std::string> {});
    EXPECT_EQ(f().caption(), "MIVO" + vb::Chr(153) + " Keldor - SITE");
    EXPECT_EQ(services::state().flags.gSiteId, 1);
    EXPECT_EQ(entries(f().List1), std::vector<std::string> { "AHU-01: AIR HANDLING UNIT" });
}

TEST_F(StartUpTest, TheMaximizeOptionKeepsTheMaximizedSize)
{
    execute(site.data() / "gESecdf.mdb", "UPDATE eSecurity SET MaxScreen = '1'");
    ASSERT_FALSE(start());
    EXPECT_EQ(f().window_state(), forms::vbMaximized);
    EXPECT_EQ(f().width(), forms::screen().width());
    EXPECT_EQ(f().height(), forms::screen().height());
}

TEST_F(StartUpTest, TheAdministrationButtonAndTheAboutPictureOpenTheirWindowsModal)
{
    ASSERT_FALSE(start());
    auto& w = f();
    w.Picture1.set_picture(forms::Picture("logo.png", 85, 62));
    ASSERT_TRUE(w.Command21.visible()); // the site's account is an administrator

    std::string adminLogo;
    driver.on_modal("frmAdmin", [&](forms::Form& admin) {
        adminLogo = forms::instance<settings::frmAdmin>().Picture1.picture().path();
        admin.hide();
    });
    w.Command21.user_click();
    driver.on_modal("frmAbout", [](forms::Form& about) { about.press_key(forms::vbKeyEscape); });
    w.Picture5.user_click();

    EXPECT_EQ(driver.modal_windows_shown(), (std::vector<std::string> { "frmAdmin", "frmAbout" }));
    EXPECT_EQ(adminLogo, "logo.png");
}

template<typename Window>
bool is(forms::Form& window)
{
    return dynamic_cast<Window*>(&window) != nullptr;
}

// Each of the main window's item buttons (and the pop-up's image browser)
// opens its subsystem's own window, not a stub one, whichever subsystem
// connected last.
TEST_F(StartUpTest, TheItemButtonsOpenTheWindowsOfTheirSubsystems)
{
    add_item("P-100", "CIRCULATION PUMP", "MAIN PLANT");
    add_item("AHU-01", "AIR HANDLING UNIT", "MAIN PLANT");
    execute(equipment_db(), "UPDATE Equip SET ParentItem = 'AHU-01' WHERE e_ID = 'P-100'");
    ASSERT_FALSE(start("P-100: CIRCULATION PUMP"));
    auto& w = f();
    ASSERT_EQ(w.Text1.text(), "P-100");
    ASSERT_FALSE(vb::Trim(w.Combo17.text()).empty());
    struct Case {
        forms::Control* control;
        bool popupEntry; // chosen from the pop-up menu, never clicked on screen
        const char* window;
        bool (*isReal)(forms::Form&);
    };
    const Case cases[] = {
        { &w.Command48, false, "frmZoom", is<views::frmZoom> },
        { &w.Command31, false, "frmMainClip", is<views::frmMainClip> },
        { &w.Command19, false, "frmSearch", is<views::frmSearch> },
        { &w.Command49, false, "frmEquipDetail", is<views::frmEquipDetail> },
        { &w.Command12, false, "frmAttach", is<attachments::frmAttach> },
        { &w.imgSearch, true, "frmPicSearch", is<attachments::frmPicSearch> },
        { &w.Command47, false, "frmHierarchy", is<listing::frmHierarchy> },
        { &w.Command44, false, "frmRepQuery", is<reports::frmRepQuery> },
    };
    for (const Case& c : cases) {
        bool real = false;
        driver.on_modal(c.window, [&](forms::Form& window) {
            real = c.isReal(window);
            window.unload();
        });
        if (c.popupEntry)
            c.control->fire_click();
        else
            EXPECT_TRUE(c.control->user_click()) << c.window;
        EXPECT_TRUE(real) << c.window;
        ASSERT_FALSE(driver.modal_windows_shown().empty());
        EXPECT_EQ(driver.modal_windows_shown().back(), c.window);
    }
    EXPECT_EQ(driver.modal_windows_shown().size(), std::size(cases));
}

// A region and a preferred format that disagree end the program before the
// upgrade, with the main window never shown.
TEST_F(StartUpTest, ADateFormatMismatchEndsTheProgramBeforeTheUpgrade)
{
    services::state().flags.gDateFormat = "mm/dd/yyyy";
    execute(equipment_db(), "DELETE FROM Keys WHERE [Key] = 'V50'");
    ASSERT_TRUE(start());
    EXPECT_EQ(box_titles(), std::vector<std::string> { "Date Formatting Error" });
    EXPECT_EQ(driver.last_box().icon, forms::vbCritical);
    EXPECT_EQ(driver.last_box().text,
        "The Keldor as detected a difference between your regional settings and your preferred date format.\r\n"
        "Please change the preferred date format setting within your Mivo Console to match your regional "
        "settings.");
    EXPECT_FALSE(f().visible());
    EXPECT_EQ(rows_in(equipment_db(), "SELECT * FROM Keys WHERE [Key] = 'V50'"), 0);
}

}
}
