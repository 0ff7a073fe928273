#include <gtest/gtest.h>

#include "StandInFixture.h"
#include "SmallFileSystem.h"
#include "StoppingFileCalls.h"
#include "platform/com/ComObject.h"
#include "platform/vb/Dates.h"
#include "platform/vb/Error.h"
#include "platform/vb/FileCalls.h"
#include "platform/vb/Strings.h"
#include "stand-ins/hostlib/AppendedFile.h"
#include "stand-ins/hostlib/LogRuns.h"
#include "stand-ins/hostlib/clsMivo.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <thread>

namespace standins::testing {

namespace {

namespace fs = std::filesystem;

// The time of a change, as the lines of its run carry it.
// Later than any line the system's clock stamps in these tests: a run is
// never stamped before the line its place follows. The program's clock
// stands a day after it, as a run is never stamped after the moment it is
// written.
const double kWhen = vb::DateSerial(2090, 6, 1) + vb::TimeSerial(9, 5, 22);
constexpr const char* kWhenStamp = "2090-06-01 09:05:22";

class HostLibraryTest : public StandInFixture {
protected:
    HostLibraryTest()
    {
        register_host_library("AB12C");
        vb::set_clock([] { return kWhen + 1; });
    }
    ~HostLibraryTest() override
    {
        vb::set_clock({});
        com::unregister_class(com::kHostLibraryProgId);
    }

    std::shared_ptr<com::HostLibrary> admitted()
    {
        auto library = com::create<com::HostLibrary>("MIVOLIB.CLSMIVO");
        library->BSLMS("AB12C");
        library->setDTFormat("MM/dd/yyyy");
        return library;
    }
};

TEST_F(HostLibraryTest, EveryMemberRefusesWithoutTheAccessValue)
{
    auto library = com::create<com::HostLibrary>(com::kHostLibraryProgId);
    EXPECT_THROW(library->BSLMS("WRONG"), vb::Error);
    const std::string log = folder("log");
    std::vector<std::function<void()>> members {
        [&] { library->MivoPath(log); },
        [&] { library->writeLog("line", "user"); },
        [&] { library->writeLogLinesOnce({ "line" }, "user", kWhen, std::nullopt); },
        [&] { library->logEnd(); },
        [&] { library->logPlaceSince(kWhen); },
        [&] { library->ecode("x"); },
        [&] { library->compinfo(1); },
        [&] { library->gBrowser("https://example.org", 1, 0); },
    };
    for (const auto& member : members) {
        try {
            member();
            ADD_FAILURE() << "a member ran without the access value";
        } catch (const vb::Error& error) {
            EXPECT_EQ(error.number(), 70);
        }
    }
    EXPECT_FALSE(std::filesystem::exists(root / "log" / kHostLogFile));
}

TEST_F(HostLibraryTest, LogLinesAreAppendedInTheLogFolder)
{
    const std::string log = folder("log");
    for (const char* line : { "Updated record: PUMP-1 (Keldor)", "second\tline (Keldor)" }) {
        auto library = admitted();
        library->MivoPath(log);
        library->writeLog(line, "Ada Admin");
    }
    const auto lines = lines_of(root / "log" / kHostLogFile);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(fields_of(lines[0]).at(1), "Ada Admin");
    EXPECT_EQ(fields_of(lines[0]).at(2), "Updated record: PUMP-1 (Keldor)");
    EXPECT_EQ(fields_of(lines[1]).at(2), "second line (Keldor)");
}

// A line of the log is read in a terminal or a pager: no control character
// reaches it, whatever a text or a user's name holds (a terminal's escape
// and its title, the bell, a null, DEL, a control of UTF-8's second block),
// each of them a blank. The lines of a piece carry its time, but never one
// before the line they follow nor one after the moment of their writing;
// a time that is no date takes the time of the line they follow.
TEST_F(HostLibraryTest, NoControlCharacterReachesTheLogAndEachTimeIsADateInOrder)
{
    // The program's clock a day after the system's, which stamps the lines
    // of writeLog.
    vb::set_clock({});
    const double moment = vb::Now() + 1;
    vb::set_clock([moment] { return moment; });
    auto library = admitted();
    library->MivoPath(folder("log"));
    const fs::path log_file = root / "log" / kHostLogFile;
    library->writeLog(std::string("esc \x1b[31mred\x1b[0m bel \x07 nul ") + '\0' + " del \x7f c1 \xc2\x9b" "2J",
        "Ada\x1b]0;title\x07");
    const std::string today = fields_of(lines_of(log_file).back()).at(0);
    library->writeLogLinesOnce({ "a year back\x1b", "second\x7f" }, "Ada\x07", moment - 367, library->logEnd());
    library->writeLogLinesOnce({ "no date" }, "Ada", -1e300, library->logEnd());
    library->writeLogLinesOnce({ "not a number" }, "Ada", std::numeric_limits<double>::quiet_NaN(), library->logEnd());
    library->writeLogLinesOnce({ "ahead of every clock" }, "Ada", moment + 3650, library->logEnd());

    const std::string bytes = bytes_of(log_file);
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        const auto byte = static_cast<unsigned char>(bytes[at]);
        EXPECT_FALSE((byte < 0x20 && byte != '\t' && byte != '\n') || byte == 0x7F) << "byte " << int(byte) << " at " << at;
        EXPECT_FALSE(byte == 0xC2 && at + 1 < bytes.size() && (static_cast<unsigned char>(bytes[at + 1]) & 0xE0) == 0x80);
    }
    const std::vector<std::string> lines = lines_of(log_file);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(fields_of(lines[0]).at(1), "Ada ]0;title ");
    EXPECT_EQ(fields_of(lines[0]).at(2), "esc  [31mred [0m bel   nul   del   c1  2J");
    EXPECT_EQ(fields_of(lines[1]).at(2), "a year back ");
    EXPECT_EQ(fields_of(lines[2]).at(2), "second ");
    const std::string now = stamp_of(moment);
    for (std::size_t line = 1; line < lines.size(); ++line) {
        ASSERT_EQ(fields_of(lines[line]).size(), 3u) << lines[line];
        EXPECT_EQ(fields_of(lines[line]).at(0), line == 5 ? now : today) << lines[line];
    }
}

// Lines handed over together land as the same lines written one by one
// would, in their order, after what the log held, with the time of the
// work they tell of; the place after them is answered.
TEST_F(HostLibraryTest, SeveralLinesLandAsSingleLinesWouldInTheirOrderWithTheirTime)
{
    const std::string log = folder("log");
    const fs::path log_file = root / "log" / kHostLogFile;
    auto library = admitted();
    library->MivoPath(log);
    EXPECT_EQ(library->logEnd().offset, 0u) << "no log yet";
    library->writeLog("first (Keldor)", "Ada Admin");
    const com::LogPlace end = library->logEnd();
    EXPECT_EQ(end.offset, fs::file_size(log_file));
    EXPECT_EQ(end.before, bytes_of(log_file));
    EXPECT_EQ(library->writeLogLinesOnce({}, "Ada Admin", kWhen, end).offset, end.offset);
    const com::LogPlace after = library->writeLogLinesOnce(
        { "Imported Data: B-2 (Keldor)", "tab\there (Keldor)", "Imported Data: A-1 (Keldor)" }, "Ada Admin", kWhen,
        end);
    EXPECT_EQ(after.offset, fs::file_size(log_file));
    EXPECT_EQ(after.before, std::string(kWhenStamp) + "\tAda Admin\tImported Data: A-1 (Keldor)\n");
    library->writeLog("last (Keldor)", "Ada Admin");
    const auto lines = lines_of(root / "log" / kHostLogFile);
    std::vector<std::vector<std::string>> fields;
    for (const auto& line : lines)
        fields.push_back(fields_of(line));
    ASSERT_EQ(fields.size(), 5u);
    const std::vector<std::string> texts { "first (Keldor)", "Imported Data: B-2 (Keldor)", "tab here (Keldor)",
        "Imported Data: A-1 (Keldor)", "last (Keldor)" };
    for (std::size_t i = 0; i < texts.size(); ++i) {
        ASSERT_EQ(fields[i].size(), 3u) << lines[i];
        EXPECT_EQ(fields[i][0].size(), fields[0][0].size()) << lines[i]; // the same time stamp form
        if (i >= 1 && i <= 3) {
            EXPECT_EQ(fields[i][0], kWhenStamp);
        }
        EXPECT_EQ(fields[i][1], "Ada Admin");
        EXPECT_EQ(fields[i][2], texts[i]);
    }
}

TEST_F(HostLibraryTest, AMissingLogFolderFails)
{
    auto library = admitted();
    library->MivoPath((root / "nowhere").string());
    EXPECT_THROW(library->writeLog("line", "user"), vb::Error);
    EXPECT_THROW(library->writeLogLinesOnce({ "line", "next" }, "user", kWhen, std::nullopt), vb::Error);
}

// A log on a disk with room for a few bytes more: lines that do not fit
// are refused as a full disk, and the log is left as it was.
TEST_F(HostLibraryTest, ALogOnAFullDiskSaysTheDiskIsFullAndStaysAsItWas)
{
    const std::string log = folder("log");
    const auto answer = keldor::testing::on_small_file_system(log, 256 * 1024, [&] {
        auto library = admitted();
        library->MivoPath(log);
        library->writeLog("first (Keldor)", "user");
        const std::string before = bytes_of(root / "log" / kHostLogFile);
        if (!keldor::testing::fill_up(log, 100))
            return std::string("the disk could not be filled");
        std::string found;
        try {
            library->writeLogLinesOnce(
                std::vector<std::string>(500, "Imported Data: PUMP-1 (Keldor)"), "user", kWhen, library->logEnd());
            found += "the lines went to a full disk\n";
        } catch (const vb::Error& error) {
            found += std::to_string(error.number()) + " " + error.description() + "\n";
        }
        found += bytes_of(root / "log" / kHostLogFile) == before ? "as it was\n" : "changed\n";
        return found;
    });
    if (!answer)
        GTEST_SKIP() << "no file system can be mounted here";
    EXPECT_EQ(*answer, "61 Disk full\nas it was\n");
}

// A link in the log folder, whether to a person's file or to nowhere, takes
// no line: the log is opened only as a file of its own.
TEST_F(HostLibraryTest, TheLogIsNeverWrittenThroughALink)
{
    const std::string log = folder("log");
    const fs::path kept = root / "kept.txt";
    std::ofstream(kept) << "a person's own notes\n";
    auto library = admitted();
    library->MivoPath(log);
    for (const fs::path& target : { kept, root / "nowhere.txt" }) {
        SCOPED_TRACE(target.string());
        fs::remove(root / "log" / kHostLogFile);
        fs::create_symlink(target, root / "log" / kHostLogFile);
        const std::vector<std::function<void()>> writes {
            [&] { library->writeLog("line (Keldor)", "user"); },
            [&] { library->writeLogLinesOnce({ "line (Keldor)", "next (Keldor)" }, "user", kWhen, std::nullopt); },
            [&] { library->logEnd(); },
            [&] { library->logPlaceSince(kWhen); },
        };
        for (const auto& write : writes) {
            try {
                write();
                ADD_FAILURE() << "a line went through a link";
            } catch (const vb::Error& error) {
                EXPECT_EQ(error.number(), 75);
            }
        }
    }
    EXPECT_EQ(bytes_of(kept), "a person's own notes\n");
    EXPECT_FALSE(fs::exists(root / "nowhere.txt"));
}

// The program's file calls, through which a write to the log is stopped
// after `cut` of its bytes, as a kill in its middle would stop it.
class CutWrite : public vb::FileCalls {
public:
    explicit CutWrite(std::size_t cut)
        : m_cut(cut)
    {
        vb::set_file_calls(this);
    }
    ~CutWrite() override { vb::set_file_calls(nullptr); }
    ssize_t write(int fd, const void* bytes, std::size_t count) override
    {
        FileCalls::write(fd, bytes, std::min(count, m_cut));
        throw StoppedHere {};
    }

private:
    std::size_t m_cut;
};

// A run of lines killed in the middle of its write leaves the log with the
// first bytes of the run, the last line cut anywhere; another copy may
// write its lines before the run is written again. Written again with the
// same lines and place, each line of the run stands in the log once and
// whole, the other copy's lines untouched and no line glued to another;
// written again right after the kill, the log is as the whole write would
// have left it.
TEST_F(HostLibraryTest, ARunKilledAnywhereInItsWriteIsFinishedWithEachLineOnceAndWhole)
{
    const std::string log = folder("log");
    const fs::path log_file = root / "log" / kHostLogFile;
    const std::vector<std::string> run { "Equipment Import performed. (Keldor)", "Imported Data: A-1 (Keldor)",
        "Imported Data: A-22 (Keldor)", "Imported Data: A-333 (Keldor)" };
    auto library = admitted();
    library->MivoPath(log);
    const auto line_of = [&](const std::string& text) { return std::string(kWhenStamp) + "\tAda Admin\t" + text + "\n"; };
    std::string run_text;
    for (const std::string& text : run)
        run_text += line_of(text);

    struct Case {
        const char* killed;
        long cut; // bytes of the run written, from its start; -1 for one short of a line's end
        int line; // the line whose end `cut` counts from when it is -1
    };
    const Case cases[] = {
        { "before its first byte", 0, 0 },
        { "after its first byte", 1, 0 },
        { "one byte short of its first line's end", -1, 0 },
        { "one byte short of its last line's end", -1, 3 },
        { "after its second line", -2, 1 },
        { "after its last line, before its flush", -2, 3 },
    };
    // Where the cut falls: the end of a line of the run, less one byte for -1.
    const auto cut_at = [&](const Case& c) {
        if (c.cut >= 0)
            return static_cast<std::size_t>(c.cut);
        std::size_t end = 0;
        for (int line = 0; line <= c.line; ++line)
            end += line_of(run[static_cast<std::size_t>(line)]).size();
        return end - (c.cut == -1 ? 1 : 0);
    };
    for (const bool other_copy_meanwhile : { false, true }) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.killed) + (other_copy_meanwhile ? ", another copy writing meanwhile" : ""));
            fs::remove(log_file);
            library->writeLog("before (Keldor)", "Bob Other");
            const std::string before = bytes_of(log_file);
            const com::LogPlace place = library->logEnd();
            ASSERT_EQ(place.offset, before.size());
            try {
                const CutWrite cutting(cut_at(c));
                library->writeLogLinesOnce(run, "Ada Admin", kWhen, place);
                ADD_FAILURE() << "the write was not stopped";
            } catch (const StoppedHere&) {
            }
            const std::string kept_lines = run_text.substr(0, cut_at(c));
            ASSERT_EQ(bytes_of(log_file), before + kept_lines) << "the kill left the run's first bytes";
            const auto standing = static_cast<std::size_t>(std::count(kept_lines.begin(), kept_lines.end(), '\n'));
            if (other_copy_meanwhile)
                library->writeLog("meanwhile (Keldor)", "Bob Other");

            library->writeLogLinesOnce(run, "Ada Admin", kWhen, place);

            if (!other_copy_meanwhile) {
                EXPECT_EQ(bytes_of(log_file), before + run_text);
            }
            const auto of_run = [&](std::size_t from, std::size_t to) {
                std::vector<std::string> entries;
                for (std::size_t line = from; line < to; ++line)
                    entries.push_back("Ada Admin: " + run[line]);
                return entries;
            };
            std::vector<std::string> expected { "Bob Other: before (Keldor)" };
            std::ranges::copy(of_run(0, standing), std::back_inserter(expected));
            if (other_copy_meanwhile)
                expected.push_back("Bob Other: meanwhile (Keldor)");
            std::ranges::copy(of_run(standing, run.size()), std::back_inserter(expected));
            std::vector<std::string> texts;
            for (const std::string& line : lines_of(log_file)) {
                const std::vector<std::string> fields = fields_of(line);
                ASSERT_EQ(fields.size(), 3u) << line;
                if (fields[1] == "Ada Admin") {
                    EXPECT_EQ(fields[0], kWhenStamp) << line;
                }
                texts.push_back(fields[1] + ": " + fields[2]);
            }
            EXPECT_EQ(texts, expected);

            library->writeLogLinesOnce(run, "Ada Admin", kWhen, place);
            EXPECT_EQ(lines_of(log_file).size(), expected.size()) << "written a third time";
        }
    }
}

// What a run's writer is given again after a kill may not be what it was
// first given: its place may name another offset or lie beyond a log grown
// shorter, be missing, or its time may be another. The log holds an
// earlier run of the same lines under another time, and the killed run's
// first two lines, then another copy's. Written again, the run's lines
// stand once each, under the time they were first written with, and none
// is taken for the earlier run's; a time earlier than the line the place
// follows is never written.
TEST_F(HostLibraryTest, ARunWrittenAgainFindsWhatStandsWhateverItsPlaceOrTimeSays)
{
    const std::string log = folder("log");
    const fs::path log_file = root / "log" / kHostLogFile;
    const std::vector<std::string> run { "Equipment Import performed. (Keldor)", "Imported Data: A-1 (Keldor)",
        "Imported Data: A-22 (Keldor)", "Imported Data: A-333 (Keldor)" };
    const double earlier_run = vb::DateSerial(2025, 6, 1);
    const double forged_time = vb::DateSerial(2020, 1, 1);
    auto library = admitted();
    library->MivoPath(log);

    struct Case {
        const char* given;
        bool killed_in_its_write; // else before its first byte
        std::function<std::optional<com::LogPlace>(const com::LogPlace&)> place;
        double when;
    };
    const Case cases[] = {
        { "the same place and time", true, [](const com::LogPlace& p) { return p; }, kWhen },
        { "another time", true, [](const com::LogPlace& p) { return p; }, forged_time },
        { "a later time", true, [](const com::LogPlace& p) { return p; }, kWhen + 3 },
        { "another offset", true, [](com::LogPlace p) { p.offset += 7; return p; }, kWhen },
        { "an offset beyond the log's end", true, [](com::LogPlace p) { p.offset += 100000; return p; }, kWhen },
        { "no place", true, [](const com::LogPlace&) { return std::nullopt; }, kWhen },
        { "another time, none of it written", false, [](const com::LogPlace& p) { return p; }, forged_time },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        fs::remove(log_file);
        library->writeLogLinesOnce(run, "Ada Admin", earlier_run, std::nullopt);
        library->writeLog("before (Keldor)", "Bob Other");
        const com::LogPlace place = library->logEnd();
        const std::string before_stamp = fields_of(lines_of(log_file).back()).at(0);
        if (c.killed_in_its_write) {
            try {
                const CutWrite cutting((std::string(kWhenStamp) + "\tAda Admin\t" + run[0] + "\n").size()
                    + (std::string(kWhenStamp) + "\tAda Admin\t" + run[1] + "\n").size());
                library->writeLogLinesOnce(run, "Ada Admin", kWhen, place);
                ADD_FAILURE() << "the write was not stopped";
            } catch (const StoppedHere&) {
            }
        }
        library->writeLog("meanwhile (Keldor)", "Bob Other");

        library->writeLogLinesOnce(run, "Ada Admin", c.when, c.place(place));

        std::vector<std::string> texts;
        std::vector<std::string> stamps_of_run;
        for (const std::string& line : lines_of(log_file)) {
            const std::vector<std::string> fields = fields_of(line);
            ASSERT_EQ(fields.size(), 3u) << line;
            texts.push_back(fields[2]);
            if (texts.size() > run.size() && fields[1] == "Ada Admin")
                stamps_of_run.push_back(fields[0]);
        }
        std::vector<std::string> expected = run;
        expected.push_back("before (Keldor)");
        if (c.killed_in_its_write) {
            expected.insert(expected.end(), run.begin(), run.begin() + 2);
            expected.push_back("meanwhile (Keldor)");
            expected.insert(expected.end(), run.begin() + 2, run.end());
        } else {
            expected.push_back("meanwhile (Keldor)");
            expected.insert(expected.end(), run.begin(), run.end());
        }
        EXPECT_EQ(texts, expected);
        ASSERT_EQ(stamps_of_run.size(), run.size());
        for (const std::string& stamp : stamps_of_run)
            EXPECT_EQ(stamp, c.killed_in_its_write ? std::string(kWhenStamp) : before_stamp);
    }
}

// Where a run an earlier build began to write may stand: the first line
// written at a time or later, the log's end when none was.
TEST_F(HostLibraryTest, ThePlaceSinceATimeIsTheFirstLineWrittenThenOrLater)
{
    const std::string log = folder("log");
    const fs::path log_file = root / "log" / kHostLogFile;
    auto library = admitted();
    library->MivoPath(log);
    EXPECT_EQ(library->logPlaceSince(kWhen).offset, 0u) << "no log yet";
    std::ofstream(log_file, std::ios::binary) << "2026-01-01 10:00:00\tA\tone\nno time at all\n"
                                                 "2026-01-01 10:00:05\tB\ttwo\n2026-01-01 10:00:03\tC\tlate\n";
    const std::string bytes = bytes_of(log_file);
    const auto offset_of = [&](const char* text) { return bytes.find(text); };
    const double ten = vb::DateSerial(2026, 1, 1) + vb::TimeSerial(10, 0, 0);
    EXPECT_EQ(library->logPlaceSince(ten).offset, 0u);
    const com::LogPlace two = library->logPlaceSince(ten + vb::TimeSerial(0, 0, 1));
    EXPECT_EQ(two.offset, offset_of("2026-01-01 10:00:05"));
    EXPECT_EQ(two.before, "no time at all\n");
    EXPECT_EQ(library->logPlaceSince(ten + vb::TimeSerial(0, 0, 5)).offset, offset_of("2026-01-01 10:00:05"));
    EXPECT_EQ(library->logPlaceSince(ten + vb::TimeSerial(0, 0, 6)).offset, bytes.size());
}

// The host's files hold lines that other programs of the host write too,
// and one of them may leave its last line without a line end. Opening the
// file to append cuts only what this program's own killed write left: the
// other program's line stays whole, ended by the next append, and a file
// with no line end at all is not emptied.
TEST_F(HostLibraryTest, AnotherProgramsLineWithoutItsLineEndIsKeptAndEnded)
{
    const std::string reminders = folder("reminders");
    const std::string log = folder("log");
    auto library = admitted();
    library->MivoPath(log);
    struct Case {
        const char* file;
        fs::path path;
        std::function<void()> append;
        std::string appended; // the text the append ends with
    };
    com::ReminderArgs reminder;
    reminder.reminderPath = reminders;
    reminder.dueDate = "03/21/2023";
    reminder.itemText = "PUMP-1: WATER PUMP";
    com::AlertArgs alert;
    alert.reminderPath = reminders;
    alert.message = "Item added";
    alert.itemText = "PUMP-1: WATER PUMP";
    const Case cases[] = {
        { "reminders", root / "reminders" / kRemindersFile, [&] { library->RemCreate(reminder); },
            "\tPUMP-1: WATER PUMP\n" },
        { "alerts", root / "reminders" / kAlertsFile, [&] { library->CAlert(alert); }, "\tPUMP-1: WATER PUMP\n" },
        { "log", root / "log" / kHostLogFile, [&] { library->writeLog("line (Keldor)", "Ada Admin"); },
            "\tAda Admin\tline (Keldor)\n" },
    };
    for (const Case& c : cases) {
        for (const std::string others : { "REMINDER ONE\r\nREMINDER TWO", "NO LINE END AT ALL" }) {
            SCOPED_TRACE(std::string(c.file) + ": " + others);
            std::ofstream(c.path, std::ios::binary | std::ios::trunc) << others;
            c.append();
            const std::string bytes = bytes_of(c.path);
            ASSERT_TRUE(bytes.starts_with(others + "\n")) << bytes;
            EXPECT_TRUE(bytes.ends_with(c.appended)) << bytes;
            EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), std::count(others.begin(), others.end(), '\n') + 2);
        }
    }
}

// A line whose append a kill stopped in its middle is cut at the next
// opening, and only it: the next line starts where it began.
TEST_F(HostLibraryTest, TheProgramsOwnLineCutShortByAKillIsCutAtTheNextOpening)
{
    const std::string reminders = folder("reminders");
    const fs::path alerts = root / "reminders" / kAlertsFile;
    auto library = admitted();
    com::AlertArgs alert;
    alert.reminderPath = reminders;
    alert.message = "first";
    library->CAlert(alert);
    std::ofstream(alerts, std::ios::binary | std::ios::app) << "ANOTHER PROGRAM'S LINE\r\n";
    const std::string before = bytes_of(alerts);
    alert.message = "killed";
    {
        CutWrite cutting(12);
        EXPECT_THROW(library->CAlert(alert), StoppedHere);
    }
    ASSERT_EQ(bytes_of(alerts).size(), before.size() + 12);
    alert.message = "next";
    library->CAlert(alert);
    const std::vector<std::string> lines = lines_of(alerts);
    ASSERT_EQ(lines.size(), 3u) << bytes_of(alerts);
    EXPECT_EQ(fields_of(lines[0]).at(5), "first");
    EXPECT_EQ(lines[1], "ANOTHER PROGRAM'S LINE\r");
    EXPECT_EQ(fields_of(lines[2]).at(5), "next");
}

// Once a kill stopped the program's write, another program may append to
// the file before the program opens it again; and the record of where the
// write began is a file whoever writes in the folder may change. The
// opening then cuts nothing: the other program's lines stay whole, its
// line left open is ended, and the next line starts on a line of its own.
TEST_F(HostLibraryTest, AnOpeningCutsNothingAfterAnotherWritersTextOrByAForgedRecord)
{
    const std::string log = folder("log");
    const fs::path log_file = root / "log" / kHostLogFile;
    const fs::path record = write_record_path(log_file.string());
    auto library = admitted();
    library->MivoPath(log);
    const std::vector<std::string> run { "Equipment Import performed. (Keldor)", "Imported Data: A-1 (Keldor)",
        "Imported Data: A-22 (Keldor)" };

    struct Case {
        const char* after;
        std::string others; // what another program appends after the kill
        std::function<void(std::uint64_t)> forge; // the record, written anew, given where the other text begins
    };
    const auto forged = [&](const std::string& text) {
        return [&record, text](std::uint64_t) { std::ofstream(record, std::ios::binary | std::ios::trunc) << text; };
    };
    // Where a write began, its length, and where its piece under way began.
    const auto head = [](std::uint64_t offset, std::uint64_t length) {
        std::string text = std::to_string(offset) + " " + std::to_string(length) + " " + std::to_string(offset);
        text.resize(63, ' ');
        return text + "\n";
    };
    const Case cases[] = {
        { "a whole line and an open one", "2026OTHER-G whole line\nOTHER-H open line", nullptr },
        { "a whole line", "2026OTHER-G whole line\n", nullptr },
        { "an open line", "OTHER-H open line", nullptr },
        { "a record naming the other text's middle", "2026OTHER-G whole line\nOTHER-H open line",
            [&](std::uint64_t at) { forged(head(at + 5, 1000))(at); } },
        { "a record naming it, with bytes of its own",
            "2026OTHER-G whole line\nOTHER-H open line",
            [&](std::uint64_t at) { forged(head(at + 5, 1000) + std::string(1000, 'x'))(at); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.after);
        fs::remove(log_file);
        library->writeLog("before (Keldor)", "Bob Other");
        try {
            // In the middle of the run's second line.
            const CutWrite cutting((std::string(kWhenStamp) + "\tAda Admin\t" + run[0] + "\n").size() + 10);
            library->writeLogLinesOnce(run, "Ada Admin", kWhen, library->logEnd());
            ADD_FAILURE() << "the write was not stopped";
        } catch (const StoppedHere&) {
        }
        const std::string left = bytes_of(log_file);
        std::ofstream(log_file, std::ios::binary | std::ios::app) << c.others;
        if (c.forge)
            c.forge(left.size());

        library->writeLog("next (Keldor)", "Ada Admin");

        const std::string bytes = bytes_of(log_file);
        const std::string kept = left + c.others + (c.others.ends_with('\n') ? "" : "\n");
        if (!bytes.starts_with(kept)) {
            ADD_FAILURE() << "text before the new line was cut: " << bytes;
            continue;
        }
        EXPECT_TRUE(bytes.substr(kept.size()).ends_with("\tAda Admin\tnext (Keldor)\n")) << bytes;
        EXPECT_EQ(std::count(bytes.begin() + static_cast<std::ptrdiff_t>(kept.size()), bytes.end(), '\n'), 1)
            << bytes;
    }
}

// The program's file calls, through which writes to the log stop the
// program, as a kill would, once `most` of their bytes are written.
class CutAfterBytes : public vb::FileCalls {
public:
    explicit CutAfterBytes(std::size_t most)
        : m_left(most)
    {
        vb::set_file_calls(this);
    }
    ~CutAfterBytes() override { vb::set_file_calls(nullptr); }
    ssize_t write(int fd, const void* bytes, std::size_t count) override
    {
        const std::size_t now = std::min(count, m_left);
        if (now > 0)
            FileCalls::write(fd, bytes, now);
        m_left -= now;
        if (now < count)
            throw StoppedHere {};
        return static_cast<ssize_t>(now);
    }

private:
    std::size_t m_left;
};

// A long run goes to the log in pieces, each noted before it. Killed in
// any piece, at a piece's end or in its middle, the run is cut back at the
// next opening to its last whole line, and only while nothing follows it;
// after another program's text nothing is cut.
TEST_F(HostLibraryTest, ALongRunKilledInAnyOfItsPiecesIsCutBackOnlyWhenNothingFollowsIt)
{
    const std::string log = folder("log");
    const fs::path log_file = root / "log" / kHostLogFile;
    auto library = admitted();
    library->MivoPath(log);
    std::vector<std::string> run;
    for (int item = 1; item <= 3000; ++item)
        run.push_back("Imported Data: PUMP-" + std::to_string(item) + " (Keldor)");
    for (const std::size_t cut : { 65535, 65536, 65543, 131072, 150001 }) {
        for (const std::string others : { "", "2026OTHER-G whole line\nOTHER-H open line" }) {
            SCOPED_TRACE(std::to_string(cut) + " bytes written" + (others.empty() ? "" : ", another program's after"));
            fs::remove(log_file);
            library->writeLog("before (Keldor)", "Bob Other");
            const std::string before = bytes_of(log_file);
            try {
                CutAfterBytes cutting(cut);
                library->writeLogLinesOnce(run, "Ada Admin", kWhen, library->logEnd());
                ADD_FAILURE() << "the write was not stopped";
            } catch (const StoppedHere&) {
            }
            const std::string left = bytes_of(log_file);
            ASSERT_EQ(left.size(), before.size() + cut);
            std::ofstream(log_file, std::ios::binary | std::ios::app) << others;

            library->writeLog("next (Keldor)", "Ada Admin");

            const std::string kept
                = others.empty() ? left.substr(0, left.rfind('\n') + 1) : left + others + "\n";
            const std::string bytes = bytes_of(log_file);
            ASSERT_TRUE(bytes.starts_with(kept)) << bytes.substr(bytes.size() - 200);
            const std::string rest = bytes.substr(kept.size());
            EXPECT_TRUE(rest.ends_with("\tAda Admin\tnext (Keldor)\n")) << rest;
            EXPECT_EQ(std::count(rest.begin(), rest.end(), '\n'), 1) << rest;
        }
    }
}

// Another writer that holds the file and does not let go keeps no write
// waiting: after a bounded wait on the window's thread the write fails, as
// a file another program has locked does. The wait counts by the program's
// clock, which the scripted driver moves with each pause.
TEST_F(HostLibraryTest, AWriterThatHoldsTheFileMakesTheWriteFailNotHang)
{
    const std::string log = folder("log");
    const fs::path log_file = root / "log" / kHostLogFile;
    std::ofstream(log_file) << "";
    const int holder = ::open(log_file.c_str(), O_RDWR);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    // Lets go after a while, so that a write that waits for it ends too.
    std::thread letting_go([holder] {
        std::this_thread::sleep_for(std::chrono::seconds(2));
        ::close(holder);
    });
    auto library = admitted();
    library->MivoPath(log);
    const int paused_before = driver.paused_milliseconds();
    try {
        library->writeLog("line (Keldor)", "Ada Admin");
        ADD_FAILURE() << "the write waited for the holder";
    } catch (const vb::Error& error) {
        EXPECT_EQ(error.number(), 70);
    }
    const int waited = driver.paused_milliseconds() - paused_before;
    EXPECT_GE(waited, 1000);
    EXPECT_LE(waited, 10000);
    letting_go.join();
    EXPECT_EQ(bytes_of(log_file), "");
    library->writeLog("line (Keldor)", "Ada Admin");
    EXPECT_EQ(lines_of(log_file).size(), 1u);
}

TEST_F(HostLibraryTest, AlertsAndRemindersLandInTheReminderFolder)
{
    const std::string reminders = folder("reminders");
    auto library = admitted();
    com::AlertArgs alert;
    alert.reminderPath = reminders;
    alert.alertUser = "BOB";
    alert.dueDate = "03/14/2023";
    alert.priority = 2;
    alert.message = "Item added";
    alert.className = "KELDORAN.CLSMAIN";
    alert.itemText = "PUMP-1: WATER PUMP";
    library->CAlert(alert);
    library->DetUser("Ada Admin", "ada@site", "Admin", "ADA");
    com::ReminderArgs reminder;
    reminder.reminderPath = reminders;
    reminder.userName = "Ada Admin";
    reminder.dueDate = "03/21/2023";
    reminder.className = "KELDORAN.CLSMAIN";
    reminder.itemText = "PUMP-1: WATER PUMP";
    library->RemCreate(reminder);

    const auto alerts = lines_of(root / "reminders" / kAlertsFile);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(fields_of(alerts[0]),
        (std::vector<std::string> { "03/14/2023", "2", "BOB", "", "", "Item added", "KELDORAN.CLSMAIN", "PUMP-1: WATER PUMP" }));
    const auto reminder_lines = lines_of(root / "reminders" / kRemindersFile);
    ASSERT_EQ(reminder_lines.size(), 1u);
    EXPECT_EQ(fields_of(reminder_lines[0]).at(0), "03/21/2023");
    EXPECT_EQ(fields_of(reminder_lines[0]).back(), "PUMP-1: WATER PUMP");
}

TEST_F(HostLibraryTest, ReferencesDecodeAfterUpperCasingAndTrimming)
{
    auto library = admitted();
    for (const char* id : { "PUMP-1", "a b c", "\xC3\xBC" "ber", "" }) {
        SCOPED_TRACE(id);
        const std::string code = library->ecode(id);
        EXPECT_EQ(library->dcode(vb::UCase(vb::Trim(" " + vb::LCase(code) + " "))), id);
    }
    EXPECT_NE(library->ecode("PUMP-1"), "PUMP-1");
    for (const char* bad : { "ABC", "ZZ", "1G" })
        EXPECT_THROW(library->dcode(bad), vb::Error) << bad;
}

TEST_F(HostLibraryTest, CompanyAndSupportTextsComeFromTheCompanyFile)
{
    const std::string company = folder("company");
    std::ofstream(root / "company" / kCompanyFile) << "Name=ACME WORKS\nCity=Lyon\nWebSite=acme.example\n"
                                                      "AdminName=Ada\nSupportEMail=help@acme.example\n";
    auto library = admitted();
    library->MivoPath(company);
    EXPECT_EQ(vb::text_of(library->compinfo(1)), "ACME WORKS");
    EXPECT_EQ(vb::text_of(library->compinfo(4)), "Lyon");
    EXPECT_EQ(vb::text_of(library->compinfo(2)), "");
    EXPECT_EQ(vb::text_of(library->compinfo(9)), "acme.example");
    EXPECT_EQ(vb::text_of(library->gSupport(1)), "Ada");
    EXPECT_EQ(vb::text_of(library->gSupport(4)), "help@acme.example");
    EXPECT_EQ(vb::text_of(library->compinfo(10)), "");
}

TEST_F(HostLibraryTest, TheCalendarAsksThroughTheDriver)
{
    auto library = admitted();
    library->NoClick(0);
    library->CurDate("03/07/2018");
    driver.input("03/09/2018");
    EXPECT_EQ(vb::text_of(library->gLoadCal(2)), "03/09/2018");
    ASSERT_EQ(driver.input_boxes().size(), 1u);
    EXPECT_EQ(driver.input_boxes()[0].default_text, "03/07/2018");
    driver.cancel_input();
    EXPECT_EQ(vb::text_of(library->gLoadCal(2)), "");
    // A text that is no date is said to be none, and asked for again.
    driver.input("not a date");
    driver.cancel_input();
    EXPECT_EQ(vb::text_of(library->gLoadCal(3)), "");
    EXPECT_EQ(driver.last_box().text, "\"not a date\" is not a date.");
    EXPECT_EQ(driver.input_boxes().back().default_text, "not a date");

    library->NoClick(1);
    EXPECT_EQ(vb::text_of(library->gLoadCal(2)), "");
    EXPECT_EQ(driver.last_box().text, "03/07/2018");
}

TEST_F(HostLibraryTest, AWebPageOpensThroughTheDriver)
{
    auto library = admitted();
    library->gBrowser("https://www.varnolt.example", 1, 0);
    EXPECT_EQ(driver.opened_documents(), (std::vector<std::string> { "https://www.varnolt.example" }));
    driver.set_open_result(false);
    EXPECT_THROW(library->gBrowser("https://www.varnolt.example", 1, 0), vb::Error);
}

}

}
