#include <gtest/gtest.h>

#include "StandInFixture.h"
#include "platform/com/ComObject.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "stand-ins/hostlib/clsMivo.h"

namespace standins::testing {

namespace {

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
        [&] { library->writeLogLines({ "line" }, "user"); },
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
    library->writeLogLines({}, "Ada Admin");
    library->writeLogLines({ "Imported Data: B-2 (Keldor)", "tab\there (Keldor)", "Imported Data: A-1 (Keldor)" },
        "Ada Admin");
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
    EXPECT_THROW(library->writeLogLines({ "line", "next" }, "user"), vb::Error);
}

// /dev/full fails every write as a full disk does.
TEST_F(HostLibraryTest, ALogOnAFullDiskSaysTheDiskIsFull)
{
    const std::string log = folder("log");
    std::filesystem::create_symlink("/dev/full", root / "log" / kHostLogFile);
    auto library = admitted();
    library->MivoPath(log);
    try {
        library->writeLog("line", "user");
        ADD_FAILURE() << "a line went to a full disk";
    } catch (const vb::Error& error) {
        EXPECT_EQ(error.number(), 61);
        EXPECT_EQ(error.description(), "Disk full");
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
