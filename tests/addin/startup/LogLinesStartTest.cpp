// The host log's lines of changes as a user meets them across kills and
// starts: each written once, by the change's own run or the next start, in
// the order and with the time of its change, whatever was killed, refused,
// replayed or forged between.

#include "ItemImport.h"
#include "StartUpFixture.h"
#include "CopiesOfTheProgram.h"
#include "HostLogLines.h"

#include <sqlite3.h>

#include "StoppingFileCalls.h"
#include "WrappingVfs.h"
#include "platform/dao/CommitMarks.h"
#include "platform/forms/Observer.h"
#include "platform/vb/CountedRecords.h"
#include "platform/vb/FileCalls.h"
#include "platform/vb/Sha256.h"
#include "services/LoggedChanges.h"
#include "stand-ins/hostlib/AppendedFile.h"
#include "stand-ins/hostlib/clsMivo.h"
#include "support/FaultPositions.h"
#include "support/RowCount.h"
#include "transfer/frmImport.h"
#include "items/frmRename.h"
#include "platform/vb/Dates.h"
#include "stand-ins/hostlib/StandInFiles.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>

namespace startup::testing {
namespace {

class LogLinesStartTest : public StartUpFixture { };

using test_support::rows_in;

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

// The notes of log lines an earlier build left beside the databases in `folder`.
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
TEST_F(LogLinesStartTest, AfterAKilledImportTheNextStartLeavesTheLogAndTheItemsAgreeing)
{
    const fs::path import_file = root / "items.txt";
    write_import_file(import_file);
    const fs::path kept = root / "kept";
    fs::copy(site.root, kept, fs::copy_options::recursive);

    struct Case {
        const char* killed;
        const char* stage; // the count painted as the kill comes; "" for the log's write
        bool after_the_write; // for the log's write: once it is done, before its entry goes
        long stored;
    };
    const Case cases[] = {
        { "before its commit", "saving", false, 0 },
        { "between its commit and its log lines", "", false, 3 },
        { "between its log lines and the removal of their entry", "", true, 3 },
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
        EXPECT_EQ(outbox_in(equipment_db()), std::vector<std::string> {});
    }
}

// Another copy of the program that has committed its import and is about
// to write its log lines keeps them: a start meanwhile writes none of them,
// and they are written once, by the start that follows that copy's kill.
TEST_F(LogLinesStartTest, AStartLeavesTheLogLinesOfAnImportAnotherCopyIsRunning)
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
TEST_F(LogLinesStartTest, AStartAfterAKillInTheMiddleOfTheLogWriteWritesEachLineOnceAndWhole)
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
        EXPECT_EQ(outbox_in(equipment_db()), std::vector<std::string> {});

        // The next run logs as before, after all of it.
        another_copy_logs(site.log(), "next");
        EXPECT_EQ(host_log_texts(site.log()).back(), "next");
    }
}

// The marks of committed transactions an earlier build left in the
// equipment database.
std::vector<std::string> marks_in(const fs::path& database)
{
    return hidden_texts(database, "SELECT mark FROM _keldor_commit_marks");
}

// A mark committed as an earlier build's run committed it, standing for a
// run that ended without letting it go.
void leave_mark(const fs::path& database, const std::string& mark)
{
    auto db = dao::OpenDatabase(database.string());
    db.BeginTrans();
    dao::MarkTransaction(db, mark);
    db.CommitTrans();
    db.Close();
}

// A note beside the database as an earlier build's run would make it, of
// `records`: each its length, ":", the text and a line end.
void forge_note(const fs::path& database, const std::string& name, const std::vector<std::string>& records)
{
    std::string note;
    for (const std::string& record : records)
        note += std::to_string(record.size()) + ":" + record + "\n";
    std::ofstream(database.string() + ".log-" + name, std::ios::binary) << note;
}

const std::string kBlankStart(64, ' ');

// A note as an earlier build made it for lines of `user_name` at a commit,
// bound to the mark it names, which the database holds as committed;
// answers the mark.
std::string earlier_builds_note(const fs::path& database, const std::string& name, const std::string& user_name,
    const std::vector<std::string>& texts)
{
    const std::string file_name = database.filename().string() + ".log-" + name;
    vb::Sha256 digest;
    std::string record;
    for (const std::string& text : { file_name, user_name }) {
        record.clear();
        vb::add_counted_record(record, text);
        digest.add(record);
    }
    for (const std::string& text : texts) {
        record.clear();
        vb::add_counted_record(record, text);
        digest.add(record);
    }
    const std::string mark = std::string(32, 'a') + name.substr(0, 1) + "-" + digest.hex_digest();
    std::vector<std::string> records { mark, kBlankStart, user_name };
    records.insert(records.end(), texts.begin(), texts.end());
    forge_note(database, name, records);
    leave_mark(database, mark);
    return mark;
}

// A note of an earlier build is a file beside the database that whoever
// may write in the data folder may make, naming a mark the database holds.
// A start writes noted lines only into this site's own log and never
// through a link there; a note naming another folder or the mark of
// another note writes nothing; and the next action logs as before.
TEST_F(LogLinesStartTest, ANoteWritesOnlyIntoTheSitesOwnLogAndNeverThroughALink)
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
    EXPECT_EQ(outbox_in(equipment_db()), std::vector<std::string> {});

    // The next action logs as before.
    fs::remove(site.log() / standins::kHostLogFile);
    const fs::path import_file = root / "items.txt";
    write_import_file(import_file);
    import_items(import_file);
    EXPECT_EQ(host_log_texts(site.log()), kImportLogged);
}

// A run killed once its lines were written, before its entry went, or one
// whose entry another copy's transaction kept from going, leaves its entry;
// the next start lets it go and writes none of its lines again. Marks an
// earlier build left without a note go too.
TEST_F(LogLinesStartTest, AnEntryLeftAfterItsLinesWereWrittenGoesWithoutWritingThemAgain)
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
        // The first write to the database after the log's is the entry's removal.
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
    EXPECT_EQ(outbox_in(equipment_db()).size(), 1u) << "the killed run's entry";
    EXPECT_EQ(host_log_texts(site.log()), kImportLogged);
    leave_mark(equipment_db(), std::string(32, '7'));

    ASSERT_FALSE(start());
    EXPECT_EQ(outbox_in(equipment_db()), std::vector<std::string> {});
    EXPECT_EQ(marks_in(equipment_db()), std::vector<std::string> {});
    EXPECT_EQ(host_log_texts(site.log()), kImportLogged);

    // Another copy's transaction holds the database as the run lets its entry go.
    write_import_file(import_file, 4, "B-");
    sqlite3* other_copy = nullptr;
    StoppedAtTheLog::after_log = [&] {
        sqlite3_open(equipment_db().c_str(), &other_copy);
        sqlite3_exec(other_copy, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    };
    import_items(import_file);
    StoppedAtTheLog::after_log = nullptr;
    sqlite3_exec(other_copy, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other_copy);
    EXPECT_EQ(outbox_in(equipment_db()).size(), 1u) << "the run's entry, kept";

    ASSERT_FALSE(start());
    EXPECT_EQ(outbox_in(equipment_db()), std::vector<std::string> {});
    std::vector<std::string> logged = kImportLogged;
    std::ranges::copy(import_logged(4, "B-"), std::back_inserter(logged));
    EXPECT_EQ(host_log_texts(site.log()), logged);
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
// the log as it was, keeps their entries, and says once that the log could
// not be written; a later start that can write it writes each of their
// lines once and whole, and says nothing.
TEST_F(LogLinesStartTest, AStartThatCannotWriteTheLogKeepsTheLinesForALaterStartAndSaysSoOnce)
{
    const fs::path log_file = site.log() / standins::kHostLogFile;
    const fs::path own_file = root / "own.txt";
    const fs::path kept = root / "kept";
    write_import_file(root / "a.txt", 3, "A-");
    write_import_file(root / "b.txt", 3, "B-");
    another_copy_logs(site.log(), "before the runs");
    // Two copies of the program started here: the first killed before its
    // log write, the second in its log write, the first run's, after its
    // own commit.
    ASSERT_FALSE(start());
    import_killed([] {}, root / "a.txt", KilledAt::BeforeItsLogWrite);
    import_killed([] {}, root / "b.txt", KilledAt::InItsLogWrite);
    ASSERT_EQ(outbox_in(equipment_db()).size(), 2u);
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
        EXPECT_EQ(outbox_in(equipment_db()).size(), 2u);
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
        EXPECT_EQ(outbox_in(equipment_db()), std::vector<std::string> {});
    }
}

// An import whose log lines the log does not take keeps the items it
// stored, keeps their lines for a later start, and says once that the log
// could not be written; the next start writes each line once.
TEST_F(LogLinesStartTest, AnImportWhoseLogCannotBeWrittenKeepsItsItemsAndItsLinesAndSaysSo)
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
    EXPECT_EQ(outbox_in(equipment_db()).size(), 1u);

    driver.clear_boxes();
    ASSERT_FALSE(start());
    EXPECT_EQ(host_log_texts(site.log()), kImportLogged);
    EXPECT_EQ(box_titles(), std::vector<std::string> {});
    EXPECT_EQ(outbox_in(equipment_db()), std::vector<std::string> {});
}

// The start that finishes a killed run can itself be killed, or fail, at
// any of its calls to the file system, its database's included: after
// either, and the start that follows, each line of the run stands in the
// log once and whole, and so does every line another copy wrote. The run
// was killed before its log write, or in its middle with another copy's
// line after the run's whole lines, which puts the finishing write
// elsewhere than the run's.
TEST_F(LogLinesStartTest, AStartKilledOrFailingAtAnyCallWhileItFinishesARunLeavesEachLineOnceAndWhole)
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
                EXPECT_EQ(outbox_in(equipment_db()), std::vector<std::string> {}) << calls_made;
                EXPECT_EQ(box_titles(), std::vector<std::string> {}) << calls_made;
                if (HasFailure())
                    return;
            }
            EXPECT_GT(at, 20) << "the finishing start makes more calls than that";
        }
    }
}

// A note of an earlier build is a file that whoever may write in the data
// folder may copy or make. A copy of a genuine note beside it, naming the
// same mark, writes
// nothing and does not keep the genuine note from writing its lines; a note
// naming a mark whose own note is gone writes no line of its own, under no
// user's name and no date.
TEST_F(LogLinesStartTest, ACopiedNoteOrOneNamingALeftOverMarkWritesNothingAndTheGenuineNoteWritesItsLines)
{
    const std::vector<std::string> marks { earlier_builds_note(
        equipment_db(), "Run123", "Site Administrator", kImportLogged) };
    for (const char* copy : { "gEInfo.mdb.log-Copy01", "gEInfo.mdb.log-Copy02" })
        fs::copy_file(site.data() / "gEInfo.mdb.log-Run123", site.data() / copy);

    ASSERT_FALSE(start());
    EXPECT_EQ(host_log_texts(site.log()), kImportLogged);
    EXPECT_EQ(notes_in(site.data()), std::vector<std::string> {});
    EXPECT_EQ(marks_in(equipment_db()), std::vector<std::string> {});
    EXPECT_EQ(outbox_in(equipment_db()), std::vector<std::string> {});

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
TEST_F(LogLinesStartTest, ASaveWhoseLogLineCannotBeWrittenKeepsItForALaterStartAndSaysSoOnce)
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
        EXPECT_EQ(outbox_in(equipment_db()).size(), 2u);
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
        EXPECT_EQ(host_log_texts(site.log()), lines) << "in the order of the saves";
        EXPECT_EQ(broken_log_lines(site.log()), std::vector<std::string> {});
        EXPECT_EQ(outbox_in(equipment_db()), std::vector<std::string> {});
        ASSERT_FALSE(start());
        EXPECT_EQ(host_log_texts(site.log()), lines) << "written once";
    }
}

// The one entry of the outbox, its lines and place changed by `change`,
// as whoever may write the database could change them.
void edit_entry(const fs::path& database,
    const std::function<void(services::LoggedLines&, std::optional<com::LogPlace>&)>& change)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(database.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* read = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT id, body, place FROM _keldor_outbox", -1, &read, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(read), SQLITE_ROW);
    const std::int64_t id = sqlite3_column_int64(read, 0);
    std::optional<services::LoggedLines> lines = services::ReadLoggedLines(std::string(
        static_cast<const char*>(sqlite3_column_blob(read, 1)), static_cast<std::size_t>(sqlite3_column_bytes(read, 1))));
    std::optional<com::LogPlace> place = services::ReadLogPlace(std::string(
        static_cast<const char*>(sqlite3_column_blob(read, 2)), static_cast<std::size_t>(sqlite3_column_bytes(read, 2))));
    sqlite3_finalize(read);
    ASSERT_TRUE(lines);
    change(*lines, place);
    const std::string body = services::LoggedLinesBody(*lines);
    const std::string place_text = services::LogPlaceText(place);
    sqlite3_stmt* write = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "UPDATE _keldor_outbox SET body = ?1, place = ?2 WHERE id = ?3", -1, &write, nullptr),
        SQLITE_OK);
    sqlite3_bind_blob(write, 1, body.data(), static_cast<int>(body.size()), SQLITE_TRANSIENT);
    sqlite3_bind_blob(write, 2, place_text.data(), static_cast<int>(place_text.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(write, 3, id);
    EXPECT_EQ(sqlite3_step(write), SQLITE_DONE);
    sqlite3_finalize(write);
    sqlite3_close(db);
}

// Whoever may write the database may copy an entry of the outbox back
// after its run let it go, or change where its lines may stand or the time
// they carry. A run's entry put back after its lines were written writes
// none of them again; a run killed in the middle of its write, whose entry
// then names the log's first line, another offset or an earlier time, has
// each of its lines in the log once, with the time its run wrote them.
TEST_F(LogLinesStartTest, AReplayedOrEditedEntryWritesNoLineTwiceAndBackDatesNone)
{
    constexpr int kItems = 20;
    const fs::path import_file = root / "items.txt";
    write_import_file(import_file, kItems);
    const fs::path clean = root / "clean";
    fs::copy(site.root, clean, fs::copy_options::recursive);
    const fs::path log_file = site.log() / standins::kHostLogFile;
    std::vector<std::string> logged { "before the run" };
    std::ranges::copy(import_logged(kItems), std::back_inserter(logged));
    const double long_ago = vb::DateSerial(2020, 1, 1);

    // A copy of the entry as the run wrote, put back once it went.
    {
        another_copy_logs(site.log(), "before the run");
        ASSERT_FALSE(start());
        const auto by_hand = [&](const char* sql) {
            sqlite3* db = nullptr;
            sqlite3_open(equipment_db().c_str(), &db);
            const int done = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
            sqlite3_close(db);
            return done == SQLITE_OK;
        };
        bool copied = false;
        StoppedAtTheLog::at_log
            = [&] { copied = by_hand("CREATE TABLE replay AS SELECT * FROM _keldor_outbox"); };
        import_items(import_file);
        StoppedAtTheLog::at_log = nullptr;
        ASSERT_TRUE(copied);
        ASSERT_EQ(outbox_in(equipment_db()), std::vector<std::string> {});
        ASSERT_TRUE(by_hand("INSERT INTO _keldor_outbox SELECT * FROM replay"));
        ASSERT_EQ(outbox_in(equipment_db()).size(), 1u);
        ASSERT_FALSE(start());
        EXPECT_EQ(host_log_texts(site.log()), logged);
        EXPECT_EQ(outbox_in(equipment_db()), std::vector<std::string> {});
    }

    struct Case {
        const char* entry;
        std::function<void(services::LoggedLines&, std::optional<com::LogPlace>&)> change;
    };
    const Case cases[] = {
        { "naming the log's first line", [](services::LoggedLines&, std::optional<com::LogPlace>& place) {
             place = com::LogPlace {};
         } },
        { "naming another offset", [](services::LoggedLines&, std::optional<com::LogPlace>& place) {
             place->offset += 5;
         } },
        { "naming no place", [](services::LoggedLines&, std::optional<com::LogPlace>& place) { place.reset(); } },
        { "naming an earlier time", [&](services::LoggedLines& lines, std::optional<com::LogPlace>&) {
             lines.when = long_ago;
         } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        fs::remove_all(site.root);
        fs::copy(clean, site.root, fs::copy_options::recursive);
        another_copy_logs(site.log(), "before the run");
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            start();
            std::optional<KilledAfterBytes> killing;
            StoppedAtTheLog::at_log = [&] { killing.emplace(150); };
            import_items(import_file);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        ASSERT_EQ(outbox_in(equipment_db()).size(), 1u);
        edit_entry(equipment_db(), c.change);

        ASSERT_FALSE(start());
        EXPECT_EQ(host_log_texts(site.log()), logged);
        EXPECT_EQ(broken_log_lines(site.log()), std::vector<std::string> {});
        EXPECT_EQ(bytes_of(log_file).find("2020-01-01"), std::string::npos);
        EXPECT_EQ(outbox_in(equipment_db()), std::vector<std::string> {});
    }
}

// Runs `sql` on a database with the texts bound, as the sqlite3 shell
// would; answers how many rows it gave.
long by_hand(const fs::path& database, const std::string& sql, const std::vector<std::string>& texts = {})
{
    sqlite3* db = nullptr;
    sqlite3_open(database.c_str(), &db);
    sqlite3_stmt* statement = nullptr;
    long rows = 0;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
        for (std::size_t at = 0; at < texts.size(); ++at)
            sqlite3_bind_text(statement, static_cast<int>(at + 1), texts[at].c_str(), -1, SQLITE_TRANSIENT);
        int stepped = SQLITE_ROW;
        while ((stepped = sqlite3_step(statement)) == SQLITE_ROW)
            ++rows;
        EXPECT_EQ(stepped, SQLITE_DONE) << sqlite3_errmsg(db) << " in " << sql;
    } else {
        ADD_FAILURE() << sqlite3_errmsg(db) << " in " << sql;
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

// The row of the listing that shows `id`.
int row_of(const forms::ListBox& list, const std::string& id)
{
    for (int row = 0; row < list.list_count(); ++row)
        if (list.list(row).starts_with(id + ":"))
            return row;
    return -1;
}

// One change a user makes to an item, with the line it logs.
struct ItemChangeMade {
    const char* name;
    std::function<void()> make;
    std::string line;
    const char* query; // of the rows the change is seen by
    long when_stored;  // how many rows it gives once the change is stored
};

// REN, SAVE and DEL of P-1, whose child C-1 names it as its parent.
std::vector<ItemChangeMade> item_changes(forms::ScriptedDriver& driver)
{
    return {
        { "REN",
            [&driver] {
                driver.on_modal("frmRename", [](forms::Form& form) {
                    auto& w = static_cast<items::frmRename&>(form);
                    w.Text2.set_text("ren-1", forms::FireEvents::Yes);
                    w.Command1.user_click();
                    if (forms::is_loaded<items::frmRename>() && w.visible())
                        w.Command25.user_click();
                });
                mainwindow::main_window().Command59.fire_click();
            },
            "Renamed item: P-1 to REN-1", "SELECT * FROM Equip WHERE e_ID = 'REN-1'", 1 },
        { "SAVE",
            [] {
                mainwindow::main_window().Command4.user_click(); // EDIT
                mainwindow::main_window().Text2.set_text("PUMP SAVED", forms::FireEvents::Yes);
                mainwindow::main_window().Command26.user_click(); // SAVE
            },
            "Updated record: P-1: PUMP SAVED", "SELECT * FROM Equip WHERE e_Desc = 'PUMP SAVED'", 1 },
        { "DEL",
            [&driver] {
                driver.answer(forms::vbYes);
                mainwindow::main_window().Command3.fire_click();
            },
            "Deleted record: P-1", "SELECT * FROM Equip WHERE e_ID = 'P-1'", 0 },
    };
}

// A rename, a save or a delete killed, or failing, at any call to the file
// system, the database's included, is stored or not; the start that follows
// leaves the log agreeing with it: the change's line once when it is
// stored, none when it is not. A kill between the commit and the line's
// write loses nothing.
TEST_F(LogLinesStartTest, AChangeKilledOrFailingAnywhereHasItsLineOnceWhenItIsStored)
{
    add_item("P-1", "PUMP ONE");
    add_item("P-2", "PUMP TWO");
    execute(equipment_db(), "INSERT INTO Equip (e_ID, e_Desc, e_Cat, ParentItem) VALUES ('C-1', 'CHILD', 'GENERAL', 'P-1')");
    ASSERT_FALSE(start());
    const fs::path kept = root / "kept";
    // The data and the log are what a change and the next start work in;
    // the program started here, as it runs, is the copy each change forks.
    const auto keep = [&](const fs::path& from, const fs::path& to) {
        for (const fs::path& folder : { site.data().lexically_relative(site.root), site.log().lexically_relative(site.root) }) {
            fs::remove_all(to / folder);
            fs::copy(from / folder, to / folder, fs::copy_options::recursive);
        }
    };
    fs::create_directories(kept);
    keep(site.root, kept);
    for (const ItemChangeMade& change : item_changes(driver)) {
        for (const auto action : { StoppingFileCalls::Action::Stop, StoppingFileCalls::Action::Fail }) {
            const bool kills = action == StoppingFileCalls::Action::Stop;
            long stored_at = 0;
            bool reached = true;
            long at = 1;
            for (; reached; at += test_support::fault_stride()) {
                SCOPED_TRACE(std::string(change.name) + (kills ? " killed at call " : " failing at call ")
                    + std::to_string(at));
                keep(kept, site.root);
                const pid_t child = ::fork();
                ASSERT_GE(child, 0);
                if (child == 0) {
                    f().List1.user_click_row(row_of(f().List1, "P-1"));
                    StoppingFileCalls calls(at, action);
                    WrappingVfs database_files;
                    const auto counted = [&](const std::string&) {
                        return calls.call("sqlite write") ? SQLITE_IOERR : SQLITE_OK;
                    };
                    database_files.hooks.write = counted;
                    database_files.hooks.sync = counted;
                    change.make();
                    ::_exit(calls.reached() ? 1 : 0);
                }
                int status = 0;
                ASSERT_EQ(::waitpid(child, &status, 0), child);
                ASSERT_TRUE(WIFSIGNALED(status) || WIFEXITED(status)) << status;
                reached = kills ? WIFSIGNALED(status) : WIFEXITED(status) && WEXITSTATUS(status) == 1;
                const bool stored = rows_in(equipment_db(), change.query) == change.when_stored;
                if (stored && stored_at == 0)
                    stored_at = at;

                driver.clear_boxes();
                services::WriteLogLinesKilledRunsLeft(); // as the next start does
                const std::vector<std::string> texts = host_log_texts(site.log());
                EXPECT_EQ(std::count(texts.begin(), texts.end(), change.line), stored ? 1 : 0);
                // Besides it, only the report of a failure.
                for (const std::string& text : texts)
                    EXPECT_TRUE(text == change.line || text.starts_with("ERROR: ")) << text;
                EXPECT_EQ(broken_log_lines(site.log()), std::vector<std::string> {});
                EXPECT_EQ(outbox_in(equipment_db()), std::vector<std::string> {});
                if (HasFailure())
                    return;
            }
            if (kills) {
                EXPECT_GT(stored_at, 1) << change.name << ": calls before the commit";
            }
            EXPECT_GT(at, stored_at + 3) << change.name << ": calls after the commit";
        }
    }
}

// Lines the log cannot take (here a FIFO in its place) wait, each change's
// in its own commit; the start that can write the log writes them in the
// order of the changes, each with the time of its change, and a rename
// made after fifty saves comes after their lines.
TEST_F(LogLinesStartTest, LateLinesCarryTheTimeOfTheirChangesInTheirOrder)
{
    add_item("P-1", "PUMP ONE");
    const fs::path log_file = site.log() / standins::kHostLogFile;
    ASSERT_FALSE(start());
    fs::remove(log_file);
    ASSERT_EQ(::mkfifo(log_file.c_str(), 0644), 0);
    const double first = vb::DateSerial(2026, 3, 14) + vb::TimeSerial(9, 0, 0);
    const auto minute = [&](int number) { return first + vb::TimeSerial(0, number, 0); };
    std::vector<std::string> expected;
    std::vector<std::string> stamps;
    const auto stamp_of = [](double when) {
        char text[32];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", vb::Year(when), vb::Month(when),
            vb::Day(when), vb::Hour(when), vb::Minute(when), vb::Second(when));
        return std::string(text);
    };
    driver.clear_boxes();
    for (int save = 1; save <= 50; ++save) {
        vb::set_clock([&, save] { return minute(save); });
        f().List1.user_click_row(row_of(f().List1, "P-1"));
        f().Command4.user_click(); // EDIT
        f().Text2.set_text("D" + std::to_string(save), forms::FireEvents::Yes);
        f().Command26.user_click(); // SAVE
        expected.push_back("Updated record: P-1: D" + std::to_string(save));
        stamps.push_back(stamp_of(minute(save)));
    }
    vb::set_clock([&] { return minute(51); });
    f().List1.user_click_row(row_of(f().List1, "P-1"));
    for (const ItemChangeMade& change : item_changes(driver))
        if (std::string(change.name) == "REN")
            change.make();
    expected.push_back("Renamed item: P-1 to REN-1");
    stamps.push_back(stamp_of(minute(51)));
    vb::set_clock({});
    std::vector<std::string> titles = box_titles();
    EXPECT_EQ(std::count(titles.begin(), titles.end(), "Log Not Written"), 1);
    EXPECT_EQ(outbox_in(equipment_db()).size(), 51u);

    fs::remove(log_file);
    driver.clear_boxes();
    ASSERT_FALSE(start());
    EXPECT_EQ(box_titles(), std::vector<std::string> {});
    EXPECT_EQ(host_log_texts(site.log()), expected);
    std::vector<std::string> written;
    for (const std::string& line : [&] {
             std::vector<std::string> lines;
             std::ifstream in(log_file);
             for (std::string line; std::getline(in, line);)
                 lines.push_back(line);
             return lines;
         }())
        written.push_back(line.substr(0, line.find('\t')));
    EXPECT_EQ(written, stamps);
    EXPECT_EQ(outbox_in(equipment_db()), std::vector<std::string> {});
}

// A note an earlier build left, whose run was killed in the middle of its
// log write, is finished once, whatever the record of where that write
// began says, or when there is none: its row missing, naming another
// offset or a line of the run far ahead, or another time. The log holds an
// earlier run of the same lines, under an earlier time, which is never
// taken for the note's; no line is written twice or back-dated, and none is
// skipped.
TEST_F(LogLinesStartTest, AnEarlierBuildsNoteIsFinishedOnceWhateverItsProgressRowSays)
{
    constexpr int kItems = 200;
    constexpr int kWritten = 80; // of the run's lines, before the kill
    const std::vector<std::string> run = import_logged(kItems - 1);
    const fs::path log_file = site.log() / standins::kHostLogFile;
    const fs::path clean = root / "clean";
    fs::copy(site.root, clean, fs::copy_options::recursive);
    const auto line_of = [](const std::string& stamp, const std::string& text) {
        return stamp + "\tSite Administrator\t" + text + " (Keldor)\n";
    };
    struct Case {
        const char* progress;
        // The record, given where the killed write began and its time; none for no row.
        std::function<std::optional<std::string>(std::uint64_t offset, const std::string& stamp)> record;
    };
    const Case cases[] = {
        { "as the run kept it", [](std::uint64_t offset, const std::string& stamp) {
             return std::to_string(offset) + " " + stamp;
         } },
        { "missing", [](std::uint64_t, const std::string&) { return std::nullopt; } },
        { "naming the log's start", [](std::uint64_t, const std::string& stamp) { return "0 " + stamp; } },
        { "naming another offset", [](std::uint64_t offset, const std::string& stamp) {
             return std::to_string(offset + 1000) + " " + stamp;
         } },
        { "naming another time", [](std::uint64_t offset, const std::string&) {
             return std::to_string(offset) + " 2020-01-01 00:00:00";
         } },
        { "naming a line far ahead", [](std::uint64_t offset, const std::string& stamp) {
             return std::to_string(offset) + "+150 " + stamp;
         } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        fs::remove_all(site.root);
        fs::copy(clean, site.root, fs::copy_options::recursive);
        {
            std::ofstream log(log_file, std::ios::binary);
            for (const std::string& text : run)
                log << line_of("2025-06-01 08:00:00", text);
        }
        another_copy_logs(site.log(), "before the run");
        const std::string mark = earlier_builds_note(equipment_db(), "Run456", "Site Administrator", run);
        const std::uint64_t began = fs::file_size(log_file);
        const std::string stamp = standins::timestamp();
        {
            std::ofstream log(log_file, std::ios::binary | std::ios::app);
            for (int line = 0; line < kWritten; ++line)
                log << line_of(stamp, run[static_cast<std::size_t>(line)]);
        }
        another_copy_logs(site.log(), "after the kill");
        by_hand(equipment_db(),
            "CREATE TABLE IF NOT EXISTS _keldor_mark_progress (mark TEXT PRIMARY KEY NOT NULL, progress TEXT NOT NULL)");
        if (const std::optional<std::string> record = c.record(began, stamp)) {
            std::string progress = *record;
            progress.resize(64, ' ');
            by_hand(equipment_db(), "INSERT INTO _keldor_mark_progress (mark, progress) VALUES (?1, ?2)", { mark, progress });
        }

        ASSERT_FALSE(start());
        std::vector<std::string> expected = run;
        expected.push_back("before the run");
        expected.insert(expected.end(), run.begin(), run.begin() + kWritten);
        expected.push_back("after the kill");
        expected.insert(expected.end(), run.begin() + kWritten, run.end());
        EXPECT_EQ(host_log_texts(site.log()), expected);
        EXPECT_EQ(bytes_of(log_file).find("2020-01-01"), std::string::npos);
        std::ifstream in(log_file);
        int line_number = 0;
        for (std::string line; std::getline(in, line); ++line_number) {
            if (line_number > kItems && line.find("Site Administrator") != std::string::npos) {
                EXPECT_TRUE(line.starts_with(stamp)) << line;
            }
        }
        EXPECT_EQ(notes_in(site.data()), std::vector<std::string> {});
        EXPECT_EQ(marks_in(equipment_db()), std::vector<std::string> {});
        EXPECT_EQ(outbox_in(equipment_db()), std::vector<std::string> {});
        EXPECT_EQ(by_hand(equipment_db(), "SELECT * FROM _keldor_mark_progress"), 0);
    }
}

}
}
