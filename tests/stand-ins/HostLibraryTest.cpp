#include <gtest/gtest.h>

#include "StandInFixture.h"
#include "SmallFileSystem.h"
#include "platform/com/ComObject.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "stand-ins/hostlib/clsMivo.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <optional>

namespace standins::testing {

namespace {

namespace fs = std::filesystem;

std::string bytes_of(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class HostLibraryTest : public StandInFixture {
protected:
    HostLibraryTest() { register_host_library("AB12C"); }
    ~HostLibraryTest() override { com::unregister_class(com::kHostLibraryProgId); }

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
        [&] { library->writeLogLines({ "line" }, "user", {}); },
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

// Lines handed over together land as the same lines written one by one
// would, in their order, after what the log held.
TEST_F(HostLibraryTest, SeveralLinesLandAsSingleLinesWouldInTheirOrder)
{
    const std::string log = folder("log");
    auto library = admitted();
    library->MivoPath(log);
    library->writeLog("first (Keldor)", "Ada Admin");
    library->writeLogLines({}, "Ada Admin", {});
    library->writeLogLines({ "Imported Data: B-2 (Keldor)", "tab\there (Keldor)", "Imported Data: A-1 (Keldor)" },
        "Ada Admin", {});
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
        EXPECT_EQ(fields[i][1], "Ada Admin");
        EXPECT_EQ(fields[i][2], texts[i]);
    }
}

TEST_F(HostLibraryTest, AMissingLogFolderFails)
{
    auto library = admitted();
    library->MivoPath((root / "nowhere").string());
    EXPECT_THROW(library->writeLog("line", "user"), vb::Error);
    EXPECT_THROW(library->writeLogLines({ "line", "next" }, "user", {}), vb::Error);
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
            library->writeLogLines(std::vector<std::string>(500, "Imported Data: PUMP-1 (Keldor)"), "user", {});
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
            [&] { library->writeLogLines({ "line (Keldor)", "next (Keldor)" }, "user", {}); },
            [&] { library->finishLogLines({ "line (Keldor)" }, "user", { 0, "2026-12-17 00:08:35" }); },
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

// A run of lines killed in the middle of its write leaves the log with the
// first bytes of the run, the last line cut anywhere; another copy may
// write its lines before the run is finished. Finished from where it began,
// each line of the run stands in the log once and whole, the other copy's
// lines untouched and no line glued to another; finished right after the
// kill, the log is as the whole write would have left it.
TEST_F(HostLibraryTest, ARunKilledAnywhereInItsWriteIsFinishedWithEachLineOnceAndWhole)
{
    const std::string log = folder("log");
    const fs::path log_file = root / "log" / kHostLogFile;
    const std::vector<std::string> run { "Equipment Import performed. (Keldor)", "Imported Data: A-1 (Keldor)",
        "Imported Data: A-22 (Keldor)", "Imported Data: A-333 (Keldor)" };
    auto library = admitted();
    library->MivoPath(log);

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
        { "after its last line", -2, 3 },
    };
    for (const bool other_copy_meanwhile : { false, true }) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.killed) + (other_copy_meanwhile ? ", another copy writing meanwhile" : ""));
            fs::remove(log_file);
            library->writeLog("before (Keldor)", "Bob Other");
            std::optional<com::LogRunStart> started;
            library->writeLogLines(run, "Ada Admin", [&](const com::LogRunStart& start) { started = start; });
            ASSERT_TRUE(started);
            const std::string whole = bytes_of(log_file);
            ASSERT_EQ(started->offset, bytes_of(log_file).find("\n") + 1);
            // Where the cut falls: the end of a line of the run, less one byte for -1.
            std::size_t cut = static_cast<std::size_t>(c.cut);
            if (c.cut < 0) {
                std::size_t line_end = started->offset;
                for (int line = 0; line <= c.line; ++line)
                    line_end = whole.find('\n', line_end) + 1;
                cut = line_end - started->offset - (c.cut == -1 ? 1 : 0);
            }
            fs::resize_file(log_file, started->offset + cut);
            const std::string kept_lines = whole.substr(started->offset, cut);
            const auto standing = static_cast<std::size_t>(std::count(kept_lines.begin(), kept_lines.end(), '\n'));
            if (other_copy_meanwhile)
                library->writeLog("meanwhile (Keldor)", "Bob Other");

            library->finishLogLines(run, "Ada Admin", *started);

            if (!other_copy_meanwhile) {
                EXPECT_EQ(bytes_of(log_file), whole);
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
                EXPECT_EQ(fields[0].size(), started->stamp.size()) << line;
                texts.push_back(fields[1] + ": " + fields[2]);
            }
            EXPECT_EQ(texts, expected);
        }
    }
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
