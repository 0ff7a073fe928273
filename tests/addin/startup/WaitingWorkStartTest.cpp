// The outbox's waiting work as a start and a user's changes meet it, where
// anyone who can write the equipment file can put an entry there, another
// copy of the program may be draining it, and a queue may be long: each
// line reaches the log once, whole, without a control character, with a
// time that is a date, and no change waits for another copy.

#include "CopiesOfTheProgram.h"
#include "HostLogLines.h"
#include "ItemImport.h"
#include "PausedCopy.h"
#include "NoFileLocks.h"
#include "StartUpFixture.h"
#include "StraightSql.h"
#include "WrappingVfs.h"

#include <sqlite3.h>

#include <sys/file.h>
#include <unistd.h>

#include <fstream>
#include <optional>

#include "platform/vb/CountedRecords.h"
#include "platform/vb/Dates.h"
#include "platform/vb/FileCalls.h"
#include "services/LoggedChanges.h"
#include "stand-ins/hostlib/LogRuns.h"
#include "stand-ins/hostlib/StandInFiles.h"

namespace startup::testing {
namespace {

using test_support::straight_sql;

class WaitingWorkStartTest : public StartUpFixture {
protected:
    fs::path log_file() const { return site.log() / standins::kHostLogFile; }

    // An entry of log lines as anyone who can write the file may write it,
    // in the form the program reads (or `form`), without a place in the log.
    void forge_entry(const std::string& user, const std::string& when, const std::vector<std::string>& texts,
        const std::string& form = "1", const std::string& place = "")
    {
        std::string body;
        for (const std::string& record : { form, user, when })
            vb::add_counted_record(body, record);
        for (const std::string& text : texts)
            vb::add_counted_record(body, text);
        forge_outbox_row("host log lines", place, body);
    }

    static std::string date_text(double when)
    {
        char text[64];
        std::snprintf(text, sizeof text, "%.10f", when);
        return text;
    }

    void save_description(const std::string& description)
    {
        f().List1.user_click_row(0);
        f().Command4.user_click(); // EDIT
        f().Text2.set_text(description, forms::FireEvents::Yes);
        f().Command26.user_click(); // SAVE
    }

    // The host log's lines, each whole.
    std::vector<std::string> log_lines() const
    {
        std::vector<std::string> lines;
        std::ifstream in(log_file(), std::ios::binary);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    // The bytes of the log that are control characters other than the
    // tabs between fields and the line ends.
    std::string control_characters() const
    {
        std::string found;
        for (const char c : bytes_of(log_file())) {
            const auto byte = static_cast<unsigned char>(c);
            if ((byte < 0x20 && c != '\t' && c != '\n') || byte == 0x7F)
                found += std::to_string(byte) + " ";
        }
        const std::string bytes = bytes_of(log_file());
        for (std::size_t at = 0; at + 1 < bytes.size(); ++at)
            if (static_cast<unsigned char>(bytes[at]) == 0xC2 && (static_cast<unsigned char>(bytes[at + 1]) & 0xE0) == 0x80)
                found += "C1 ";
        return found;
    }
    std::vector<std::string> outbox() const { return outbox_in(equipment_db()); }
};

std::string stamp_of_line(const std::string& line) { return line.substr(0, line.find('\t')); }

// Entries anyone who can write the file may put there: a forged user, a
// time a year back after today's lines, times that are no date, and texts
// holding a terminal's escapes, its bell, a null, DEL and a control of
// UTF-8's second block. Each is written once, as one line of three fields
// without a control character, none stamped before the line it follows,
// one with no date taking its neighbour's time; and the entries after them
// are written too, with no word of a refusal. One of this program's form
// that cannot be read goes, with a line of the log naming it.
TEST_F(WaitingWorkStartTest, ForgedEntriesReachTheLogWithoutAControlCharacterOrATimeBeforeTheirNeighbours)
{
    ASSERT_FALSE(start());
    another_copy_logs(site.log(), "today's line");
    const double now = vb::Now();
    forge_entry("Evil\x1b[31mUser\x1b[0m", date_text(now - 365), { "\x1b[31mRED\x1b[0m \x1b]0;title\x07",
                                                                     std::string("nul\0end del\x7f", 12) });
    forge_entry("Site Administrator", "-1e300", { "no date" });
    forge_entry("Site Administrator", "nan", { "not a number \xc2\x9b" "2J" });
    forge_entry("Site Administrator", "yesterday", { "of this form, but its time unreadable" });
    forge_entry("Site Administrator", date_text(now), { "after them" });
    driver.clear_boxes();

    ASSERT_FALSE(start());
    EXPECT_EQ(box_titles(), std::vector<std::string> {});
    EXPECT_EQ(control_characters(), "");
    EXPECT_EQ(broken_log_lines(site.log()), std::vector<std::string> {});
    const std::vector<std::string> lines = log_lines();
    ASSERT_EQ(lines.size(), 7u);
    std::vector<std::string> texts = host_log_texts(site.log());
    // The entry that can never be written goes, with one line naming it.
    const std::string dropped = texts.back();
    texts.pop_back();
    EXPECT_EQ(texts,
        (std::vector<std::string> { "today's line", " [31mRED [0m  ]0;title ", "nul end del ", "no date",
            "not a number  2J", "after them" }));
    EXPECT_TRUE(dropped.starts_with("Dropped waiting work ")) << dropped;
    EXPECT_NE(dropped.find("(host log lines): The log lines it keeps cannot be read."), std::string::npos) << dropped;
    EXPECT_NE(lines[1].find("\tEvil [31mUser [0m\t"), std::string::npos) << lines[1];
    for (std::size_t line = 1; line < lines.size(); ++line)
        EXPECT_GE(stamp_of_line(lines[line]), stamp_of_line(lines[line - 1])) << lines[line];
    EXPECT_EQ(stamp_of_line(lines[3]), stamp_of_line(lines[2])) << "no date: its neighbour's time";
    EXPECT_EQ(outbox(), std::vector<std::string> {});
}

// What a user types or imports reaches the log as it is logged, without a
// control character: a description pasted with a terminal's escape and
// bell and a control of UTF-8's second block, an identifier of a file
// holding DEL (the import refuses the other controls).
TEST_F(WaitingWorkStartTest, ATypedOrImportedValueReachesTheLogWithoutAControlCharacter)
{
    add_item("P-1", "PUMP ONE");
    ASSERT_FALSE(start());
    save_description("PASTE\x1b[31mRED\x1b]0;T\x07 L1\xc2\x9b" "2J");
    const fs::path file = root / "items.txt";
    std::string line = std::string("B\x7f-1") + "\xB7" + "PUMP";
    for (int field = 3; field <= 45; ++field)
        line += "\xB7";
    std::ofstream(file, std::ios::binary) << line << "\r\n";
    keldor::testing::ImportItemsFrom(file.string());

    EXPECT_EQ(control_characters(), "");
    EXPECT_EQ(broken_log_lines(site.log()), std::vector<std::string> {});
    const std::vector<std::string> texts = host_log_texts(site.log());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Updated record: P-1: PASTE [31MRED ]0;T  L1 2J"), texts.end())
        << ::testing::PrintToString(texts);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Imported Data: B -1"), texts.end())
        << ::testing::PrintToString(texts);
}

// A long queue (a log that took no line through a busy week) is written
// in a few appends and let go in a few transactions at the next start: the
// writes grow with the entries, never with their square.
TEST_F(WaitingWorkStartTest, TenThousandAndAHundredThousandWaitingEntriesGoInAFewWrites)
{
    const fs::path clean = root / "clean";
    fs::copy(site.root, clean, fs::copy_options::recursive);
    const double first = vb::DateSerial(2026, 3, 14) + vb::TimeSerial(9, 0, 0);
    struct Counts {
        long database {};
        long log {};
    };
    // The program's own writes to files other than databases: the log's.
    class CountedWrites : public vb::FileCalls {
    public:
        CountedWrites() { vb::set_file_calls(this); }
        ~CountedWrites() override { vb::set_file_calls(nullptr); }
        ssize_t write(int fd, const void* bytes, std::size_t count) override
        {
            ++writes;
            return FileCalls::write(fd, bytes, count);
        }
        ssize_t pwrite(int fd, const void* bytes, std::size_t count, off_t offset) override
        {
            ++writes;
            return FileCalls::pwrite(fd, bytes, count, offset);
        }
        long writes = 0;
    };
    std::vector<Counts> counted;
    for (const int entries : { 10000, 100000 }) {
        SCOPED_TRACE(std::to_string(entries) + " entries");
        fs::remove_all(site.root);
        fs::copy(clean, site.root, fs::copy_options::recursive);
        // As the build before this one left them, written past the program.
        ASSERT_EQ(straight_sql(equipment_db().string(),
                      "CREATE TABLE _keldor_outbox (id INTEGER PRIMARY KEY, kind TEXT NOT NULL, place BLOB NOT NULL, "
                      "body BLOB NOT NULL);"
                      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                          + std::to_string(entries)
                          + "), b(i, w, t) AS (SELECT i, printf('%.10f', " + date_text(first)
                          + " + i / 86400.0), 'Updated record: P-1: D' || i FROM n) "
                            "INSERT INTO _keldor_outbox (kind, place, body) SELECT 'host log lines', x'', "
                            "CAST('1:1' || char(10) || '18:Site Administrator' || char(10) || length(w) || ':' || w || "
                            "char(10) || length(t) || ':' || t || char(10) AS BLOB) FROM b"),
            "");
        Counts counts;
        {
            WrappingVfs files;
            files.hooks.write = [&](const std::string& path) {
                counts.database += path.starts_with(equipment_db().string());
                return SQLITE_OK;
            };
            CountedWrites writes;
            ASSERT_FALSE(start());
            counts.log = writes.writes;
        }
        counted.push_back(counts);
        const std::vector<std::string> texts = host_log_texts(site.log());
        ASSERT_EQ(texts.size(), static_cast<std::size_t>(entries));
        EXPECT_EQ(texts.front(), "Updated record: P-1: D1");
        EXPECT_EQ(texts.back(), "Updated record: P-1: D" + std::to_string(entries));
        EXPECT_EQ(outbox(), std::vector<std::string> {});
        EXPECT_LT(counts.database, entries / 2) << "pages written to the database";
        EXPECT_LT(counts.log, entries / 10) << "writes to the log";
    }
    ASSERT_EQ(counted.size(), 2u);
    EXPECT_LT(counted[1].database, 20 * counted[0].database) << "ten times the entries";
}

// While another copy drains, a start and a save wait for nothing: they
// leave their entries to that drain, which writes the save's line before it
// ends. The same where the data folder cannot be locked (a network share).
TEST_F(WaitingWorkStartTest, AStartAndASaveWhileAnotherCopyDrainsWaitForNothingAndItWritesTheirLines)
{
    add_item("P-1", "PUMP ONE");
    const fs::path clean = root / "clean";
    fs::copy(site.root, clean, fs::copy_options::recursive);
    for (const bool folder_locks : { true, false }) {
        SCOPED_TRACE(folder_locks ? "the folder can be locked" : "the folder cannot be locked");
        fs::remove_all(site.root);
        fs::copy(clean, site.root, fs::copy_options::recursive);
        std::optional<test_support::NoFileLocks> no_locks;
        if (!folder_locks)
            no_locks.emplace();
        const double when = vb::Now();
        forge_entry("Site Administrator", date_text(when), { "waiting one" });
        forge_entry("Site Administrator", date_text(when), { "waiting two" });
        driver.clear_boxes();
        {
            // Another copy, stopped as its start's drain is about to write the log.
            test_support::PausedCopy other([&](const std::function<void()>& pause) {
                const com::ScopedClass host(com::kHostLibraryProgId,
                    [] { return std::make_shared<StoppedAtTheLog>(services::HostAccessValue()); });
                StoppedAtTheLog::at_log = pause;
                start();
            });
            ASSERT_TRUE(other.under_way());
            ASSERT_FALSE(start());
            save_description("PUMP SAVED");
            EXPECT_EQ(driver.paused_milliseconds(), 0) << "no wait for the other copy";
            std::vector<std::string> titles = box_titles();
            std::erase(titles, "Confirm");
            EXPECT_EQ(titles, std::vector<std::string> { "Success" });
            EXPECT_EQ(host_log_texts(site.log()), std::vector<std::string> {}) << "the other copy's to write";
            EXPECT_TRUE(other.finish());
        }
        EXPECT_EQ(host_log_texts(site.log()),
            (std::vector<std::string> { "waiting one", "waiting two", "Updated record: P-1: PUMP SAVED" }));
        EXPECT_EQ(outbox(), std::vector<std::string> {}) << "nothing waits once the last drain is over";
    }
}

// A line of the same user and text standing after an entry's place under
// another time is not the entry's: the entry's line is written with its
// own time. Nor does an entry of a form this build cannot read go undone:
// it stays for a build that can, and holds nothing back.
TEST_F(WaitingWorkStartTest, OnlyALineOfItsOwnTimeStandsForAnEntryAndABodyOfAnotherFormStays)
{
    ASSERT_FALSE(start());
    const std::string place = services::LogPlaceText(com::LogPlace {});
    {
        std::ofstream log(log_file(), std::ios::binary | std::ios::app);
        log << "2025-01-01 09:00:00\tSite Administrator\tUpdated administrative options. (Keldor)\n";
    }
    const double when = vb::Now() - 1;
    forge_entry("Site Administrator", date_text(when), { "Updated administrative options." }, "1", place);
    forge_entry("Site Administrator", date_text(when), { "of a later build" }, "2");
    forge_entry("Site Administrator", date_text(when), { "after it" });

    ASSERT_FALSE(start());
    const std::vector<std::string> lines = log_lines();
    ASSERT_EQ(lines.size(), 3u) << ::testing::PrintToString(lines);
    EXPECT_EQ(lines[1], standins::stamp_of(when) + "\tSite Administrator\tUpdated administrative options. (Keldor)");
    EXPECT_EQ(host_log_texts(site.log()).back(), "after it");
    EXPECT_EQ(outbox(), std::vector<std::string> { "host log lines" }) << "the later build's entry";
    ASSERT_FALSE(start());
    EXPECT_EQ(log_lines().size(), 3u);
}

// Whatever stands under the outbox's name (a view, here) fails no save and
// no delete, after restarts too; their lines are written.
TEST_F(WaitingWorkStartTest, AViewUnderTheOutboxsNameFailsNoSaveAndNoDelete)
{
    add_item("P-1", "PUMP ONE");
    add_item("P-2", "PUMP TWO");
    ASSERT_EQ(straight_sql(equipment_db().string(), "CREATE VIEW _keldor_outbox AS SELECT 1 AS id, 'x' AS kind"), "");
    ASSERT_FALSE(start());
    driver.clear_boxes();
    save_description("PUMP SAVED");
    f().List1.user_click_row(0);
    driver.answer(forms::vbYes);
    f().Command3.fire_click(); // DEL
    std::vector<std::string> titles = box_titles();
    std::erase(titles, "Confirm");
    EXPECT_EQ(titles, (std::vector<std::string> { "Success", "Success" }));
    EXPECT_EQ(host_log_texts(site.log()),
        (std::vector<std::string> { "Updated record: P-1: PUMP SAVED", "Deleted record: P-1" }));
    EXPECT_EQ(outbox(), std::vector<std::string> {});
    ASSERT_FALSE(start());
}

}
}
