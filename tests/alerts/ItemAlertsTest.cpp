/*
 * Drives RaiseItemAlerts against a test equipment database and a scripted host object, then reads
 * back the recorded CAlert calls argument by argument. Rows in Alerts are the conditions, and the
 * kind passed in selects them by AlertType: 0 for ADDED, 1 for EDITED, 2 for DELETED. Conditions
 * and settings must be in place before the call, because the alerts are raised during it. Failures
 * are looked for in the fixture's log, not as exceptions.
 */
#include "AlertsFixture.h"

#include "alerts/ItemAlerts.h"

namespace alerts::testing {
namespace {

class ItemAlertsTest : public AlertsFixture {
protected:
    void add_condition(const vb::Variant& user, const std::string& type, const vb::Variant& priority)
    {
        execute(equipment(), "Insert into Alerts (AlertUser, AlertType, AlertPr) values (?, ?, ?)",
            { user, type, priority });
    }
    std::vector<com::fakes::Call> alerts() const { return host.script->calls_of("CAlert"); }
};

TEST_F(ItemAlertsTest, EachConditionOfTheKindRaisesOneAlertWithItsPositions)
{
    // The stored blanks and lower case are tidied on the way: the alert carries JDOE and priority
    // 2. The EDITED and DELETED rows must stay silent for kind 0.
    add_condition(" jdoe ", "ADDED", "high");
    add_condition("MARY", "EDITED", "URGENT");
    add_condition("ANN", "DELETED", "LOW");

    RaiseItemAlerts(0, "PUMP-7: FEED PUMP");
    auto calls = alerts();
    ASSERT_EQ(calls.size(), 1u);
    const auto& a = calls[0].args;
    EXPECT_EQ(vb::text_of(a[0]), "R:\\REM");
    EXPECT_EQ(vb::text_of(a[1]), services::state().paths.gUserDbPath);
    EXPECT_EQ(vb::text_of(a[2]), "JSMITH");
    EXPECT_EQ(vb::text_of(a[3]), "J. SMITH");
    EXPECT_EQ(vb::text_of(a[4]), "KELDOR");
    EXPECT_EQ(vb::text_of(a[5]), "JDOE");
    // Three days after the 03/05/2026 stamp in the message below, so this date depends on the
    // reminder days in force.
    EXPECT_EQ(vb::text_of(a[6]), "03/08/2026");
    EXPECT_EQ(vb::text_of(a[7]), "2");
    EXPECT_EQ(vb::text_of(a[8]),
        "This is a system-invoked alert to inform you that the following item has been added:\r\n\r\n"
        "PUMP-7: FEED PUMP\r\nAdded by J. SMITH on: 03/05/2026 02:07:09 PM");
    EXPECT_EQ(vb::text_of(a[9]), "KELDORAN.CLSMAIN");
    EXPECT_EQ(vb::text_of(a[10]), "PUMP-7: FEED PUMP");
    // One host object, given its access value and date format first.
    const auto members = host.script->members();
    ASSERT_GE(members.size(), 3u);
    EXPECT_EQ(members[1], "BSLMS");
    EXPECT_EQ(vb::text_of(host.script->calls_of("BSLMS")[0].args[0]), "HAV42");
    EXPECT_EQ(members[2], "setDTFormat");

    // Without the clear, the ADDED alert would still be recorded and the count below would be 2.
    host.script->clear();
    RaiseItemAlerts(2, "PUMP-7");
    calls = alerts();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(vb::text_of(calls[0].args[5]), "ANN");
    EXPECT_EQ(vb::text_of(calls[0].args[10]), ""); // a deleted item is no reference
    EXPECT_NE(vb::text_of(calls[0].args[8]).find("PUMP-7\r\nDeleted by J. SMITH on: "), std::string::npos);
    EXPECT_TRUE(sink.log.empty());
}

TEST_F(ItemAlertsTest, PrioritiesFromStoredText)
{
    // Matching ignores case and outer blanks, so " high " gives 2. Unknown, empty and null text
    // fall to 4, the same as Low.
    const std::pair<vb::Variant, std::int16_t> cases[] = {
        { "URGENT", 1 }, { " high ", 2 }, { "Medium", 3 }, { "Low", 4 }, { "SOON", 4 }, { "", 4 },
        { vb::Variant::null(), 4 },
    };
    for (const auto& [text, number] : cases) {
        SCOPED_TRACE(vb::text_of(text));
        EXPECT_EQ(AlertPriority(text), number);
    }
}

TEST_F(ItemAlertsTest, DueDateFollowsReminderDays)
{
    add_condition("JDOE", "EDITED", "LOW");
    // Days count from 03/05/2026 across month ends: ten back is five to 28 February and five more
    // to the 23rd, thirty on is 26 to 31 March and four more.
    const std::pair<const char*, const char*> cases[] = { { "0", "03/05/2026" }, { "-10", "02/23/2026" },
        { "30", "04/04/2026" } };
    for (const auto& [days, due] : cases) {
        // Calls pile up in the script from one case to the next, so each case has to start with
        // none.
        host.script->clear();
        services::state().flags.gReminderDays = days;
        RaiseItemAlerts(1, "X");
        auto calls = alerts();
        ASSERT_EQ(calls.size(), 1u) << days;
        EXPECT_EQ(vb::text_of(calls[0].args[6]), due) << days;
    }
}

TEST_F(ItemAlertsTest, FailedAttemptsAlertAgainAndLogOnceLeavingTheCallersCount)
{
    add_condition("A", "EDITED", "LOW");
    add_condition("B", "EDITED", "LOW");
    add_condition("C", "EDITED", "LOW");
    vb::retry_state().gRetryLimit = 3;
    vb::retry_state().gRetryCount = 2; // the caller's own count
    // The host object refuses B alone. Each of the three attempts starts again at the first
    // condition, so A is alerted three times and C never gets a turn.
    host.script->answer_with("CAlert", [](const std::vector<vb::Variant>& args) -> vb::Variant {
        if (vb::text_of(args[5]) == "B")
            throw vb::Error(5, "mivolib", "Refused");
        return {};
    });

    RaiseItemAlerts(1, "X");
    std::vector<std::string> users;
    for (const auto& c : alerts())
        users.push_back(vb::text_of(c.args[5]));
    EXPECT_EQ(users, (std::vector<std::string> { "A", "B", "A", "B", "A", "B" }));
    EXPECT_EQ(sink.log, (std::vector<std::string> { "ERROR: KD707 : DLL Call Failure" }));
    EXPECT_TRUE(sink.boxes.empty());
    EXPECT_EQ(vb::retry_state().gRetryCount, 2);
}

TEST_F(ItemAlertsTest, ReminderDaysThatAreNoNumberFailOnlyWithConditions)
{
    // Empty text is no number of days, but that comes to light only when a condition needs a due
    // date.
    services::state().flags.gReminderDays = "";
    RaiseItemAlerts(0, "X"); // no condition: nothing to fail
    EXPECT_TRUE(sink.log.empty());
    EXPECT_FALSE(host.script->calls_of("BSLMS").empty()); // the host object was still made

    add_condition("A", "ADDED", "LOW");
    RaiseItemAlerts(0, "X");
    EXPECT_TRUE(alerts().empty());
    EXPECT_EQ(sink.log, (std::vector<std::string> { "ERROR: KD707 : DLL Call Failure" }));
}

TEST_F(ItemAlertsTest, UnreadableDatabaseLogsOnly)
{
    services::state().data.gDataPath = (root / "nowhere").string();
    // Even with a limit of 0 the failed read is logged once, and no exception reaches the caller.
    vb::retry_state().gRetryLimit = 0;
    RaiseItemAlerts(0, "X");
    EXPECT_EQ(sink.log, (std::vector<std::string> { "ERROR: KD707 : DLL Call Failure" }));
}

}
}
