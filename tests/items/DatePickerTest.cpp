/*
 * Checks the item window's four date buttons and its toolbar calendar against a fake host object
 * that records its calls and answers gLoadCal. A date button hands the host a format, a mode and
 * an opening date, reads the picked text in the region's form, then writes it twice: in
 * gDateFormat to the visible field and month first to the twin that is saved. An error repeats the
 * attempt up to gRetryLimit and ends in one box. host->clear() drops the recorded calls, so it
 * goes before a case that counts them.
 */
#include "items/DatePickers.h"

#include "ItemToolsFixture.h"

namespace items {
namespace {

class DatePickerTest : public testing::ItemToolsFixture {
protected:
    // Boxes and host calls from start-up are dropped, so the tests see just what their own clicks
    // cause.
    DatePickerTest()
    {
        start_up();
        driver.clear_boxes();
        host->clear();
    }

    // The calendar answers this text to every gLoadCal.
    void calendar_picks(const std::string& picked) { host->answer("gLoadCal", picked); }

    // Looks at the first CurDate call since the last host->clear(); at() throws if there was none.
    std::string opened_on() const { return vb::text_of(host->calls_of("CurDate").at(0).args.at(0)); }
};

// The buttons are clicked in turn with a different day each. After the second click (i = 1) the
// first two pairs hold the 20th and the 21st and the other two are still empty, so a button that
// writes to a wrong pair shows up.
TEST_F(DatePickerTest, EachButtonWritesItsOwnFieldAndTwin)
{
    struct Row {
        forms::CommandButton* button;
        forms::TextBox* field;
        forms::TextBox* twin;
    };
    const std::vector<Row> rows { { &f.Command29, &f.Text7, &f.Text20 }, { &f.Command30, &f.Text8, &f.Text22 },
        { &f.Command33, &f.Text9, &f.Text23 }, { &f.Command32, &f.Text10, &f.Text24 } };
    services::state().flags.gDateFormat = "MM/dd/yyyy";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string picked = "12/" + std::to_string(20 + i) + "/2026";
        calendar_picks(picked);
        rows[i].button->fire_click();
        for (std::size_t j = 0; j < rows.size(); ++j) {
            const std::string expected = j <= i ? "12/" + std::to_string(20 + j) + "/2026" : "";
            EXPECT_EQ(rows[j].field->text(), expected) << "after button " << i << ", field " << j;
            EXPECT_EQ(rows[j].twin->text(), expected) << "after button " << i << ", twin " << j;
        }
    }
}

// With region dd/MM/yyyy and host format d MMM yyyy, the answer 25/12/2026 is shown as 25 Dec 2026
// and kept as 12/25/2026.
TEST_F(DatePickerTest, ShownInTheHostFormatAndKeptMonthFirstInEveryRegion)
{
    struct Case {
        const char* region;
        const char* hostFormat;
        const char* picked;
        const char* shown;
    };
    const std::vector<Case> cases {
        { "M/d/yyyy", "MM/dd/yyyy", "12/25/2026", "12/25/2026" },
        { "dd/MM/yyyy", "dd/MM/yyyy", "25/12/2026", "25/12/2026" },
        { "dd.MM.yyyy", "dd/MM/yyyy", "25.12.2026", "25.12.2026" }, // "/" is the region's separator
        { "M/d/yyyy", "yyyy-MM-dd", "12/25/2026", "2026-12-25" },
        { "dd/MM/yyyy", "d MMM yyyy", "25/12/2026", "25 Dec 2026" },
    };
    for (const auto& c : cases) {
        region(c.region);
        services::state().flags.gDateFormat = c.hostFormat;
        calendar_picks(c.picked);
        f.Command29.fire_click();
        EXPECT_EQ(f.Text7.text(), c.shown) << c.region << " " << c.hostFormat;
        // The save stores the twin, and stored dates are read month first.
        EXPECT_EQ(f.Text20.text(), "12/25/2026") << c.region << " " << c.hostFormat;
    }
    EXPECT_TRUE(driver.boxes().empty());
}

// The mode and the opening date have to be with the host before gLoadCal shows the calendar. An
// empty answer still releases the object.
TEST_F(DatePickerTest, TheHostIsToldWhoAsksThenTheFormatThenThePickMode)
{
    services::state().flags.gDateFormat = "dd/MM/yyyy";
    calendar_picks("");
    f.Command30.fire_click();
    EXPECT_EQ(host_members(), (std::vector<std::string> { "<create>", "BSLMS", "setDTFormat", "NoClick",
                                  "CurDate", "gLoadCal", "<release>" }));
    EXPECT_EQ(vb::text_of(host->calls_of("BSLMS").at(0).args.at(0)), "QZ7K2");
    EXPECT_EQ(vb::text_of(host->calls_of("setDTFormat").at(0).args.at(0)), "dd/MM/yyyy");
    // A date button passes 0 here; the toolbar calendar, which changes no field, passes 1.
    EXPECT_EQ(host->calls_of("NoClick").at(0).args.at(0), vb::Variant::integer(0));
}

// 07/03/2026 in the twin is the 3rd of July and opens as 03/07/2026 under dd/MM/yyyy. Taking the
// field's text instead would go wrong where gDateFormat and the region differ.
TEST_F(DatePickerTest, TheCalendarOpensOnTheFieldsDateOrToday)
{
    struct Case {
        const char* region;
        const char* field;
        const char* twin;
        const char* opened;
    };
    // The field's stored date (its twin's) or today, in the region's short
    // date: the form the calendar and the reading of its answer take alike.
    const std::vector<Case> cases {
        { "M/d/yyyy", "", "", "3/5/2024" },                         // no date: today
        { "M/d/yyyy", "SOON", "SOON", "3/5/2024" },                 // not a date: today
        { "M/d/yyyy", "Dec 25, 2026", "12/25/2026", "12/25/2026" }, // the twin, not the host's form
        { "dd/MM/yyyy", "25/12/2026", "12/25/2026", "25/12/2026" },
        { "dd/MM/yyyy", "03/07/2026", "07/03/2026", "03/07/2026" },
        { "dd/MM/yyyy", "", "", "05/03/2024" },
        { "yyyy-MM-dd", "03/07/2026", "07/03/2026", "2026-07-03" }, // whatever the field shows
    };
    for (const auto& c : cases) {
        region(c.region);
        f.Text7.set_text(c.field, forms::FireEvents::No);
        f.Text20.set_text(c.twin, forms::FireEvents::No);
        host->clear();
        calendar_picks("");
        f.Command29.fire_click();
        EXPECT_EQ(opened_on(), c.opened) << c.region << " " << c.twin;
    }
}

// Blanks count as no pick, like an empty answer: no field changes and no error is reported.
TEST_F(DatePickerTest, NoPickLeavesBothFields)
{
    f.Text10.set_text("01/02/2020", forms::FireEvents::No);
    f.Text24.set_text("01/02/2020", forms::FireEvents::No);
    for (const char* nothing : { "", "   " }) {
        calendar_picks(nothing);
        f.Command32.fire_click();
        EXPECT_EQ(f.Text10.text(), "01/02/2020");
        EXPECT_EQ(f.Text24.text(), "01/02/2020");
    }
    EXPECT_TRUE(driver.boxes().empty());
}

// Mode 1 becomes argument 3, and the other modes tried become 2. One click on a field button and
// one on the toolbar show that both paths follow the same rule.
TEST_F(DatePickerTest, CalendarModeOneAsksForModeThree)
{
    for (const auto& [mode, argument] : std::vector<std::pair<int, int>> { { 1, 3 }, { 0, 2 }, { 2, 2 }, { 7, 2 } }) {
        services::state().flags.gCalendarMode = static_cast<std::uint8_t>(mode);
        host->clear();
        calendar_picks("");
        f.Command33.fire_click();
        f.Command46.fire_click();
        const auto calls = host->calls_of("gLoadCal");
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[0].args.at(0), vb::Variant::integer(static_cast<std::int16_t>(argument))) << mode;
        EXPECT_EQ(calls[1].args.at(0), vb::Variant::integer(static_cast<std::int16_t>(argument))) << mode;
    }
}

// Each attempt creates its own host object and releases it even when the call fails, so there must
// be as many releases as creations. The user gets one box and the log one line, after the last
// attempt.
TEST_F(DatePickerTest, AFailingCalendarIsTriedUpToTheLimitThenReported)
{
    struct Case {
        ItemDate date;
        const char* code;
    };
    const std::vector<Case> cases { { ItemDate::Purchased, "KD703" }, { ItemDate::Installed, "KD704" },
        { ItemDate::Retired, "KD705" }, { ItemDate::Warranty, "KD706" } };
    vb::retry_state().gRetryLimit = 3;
    // The failure stays set when host->clear() drops the recorded calls, so setting it once covers
    // all four dates.
    host->fail("gLoadCal");
    for (const auto& c : cases) {
        host->clear();
        driver.clear_boxes();
        PickItemDate(c.date);
        EXPECT_EQ(host->calls_of("gLoadCal").size(), 3u) << c.code;
        // Every attempt lets its object go.
        EXPECT_EQ(host->calls_of("<release>").size(), host->calls_of("<create>").size());
        const std::string title = std::string(c.code) + " : DLL Call Failure";
        ASSERT_EQ(box_titles(), std::vector<std::string> { title });
        EXPECT_EQ(driver.last_box().text,
            "Could not invoke calendar. \r\nEnsure you are using the latest version of the Mivo DLL.\r\n"
            "(FakeClass: 5: Invalid procedure call or argument)");
        EXPECT_EQ(driver.last_box().icon, forms::vbCritical);
        EXPECT_EQ(log_lines(), std::vector<std::string> { "ERROR: " + title });
    }
}

// The calendar itself succeeds here; reading its answer is what fails, and that counts as a failed
// attempt too. The fields are written after the reading, so both still hold the 1st of February
// 2020, the field day first and the twin month first.
TEST_F(DatePickerTest, APickThatIsNoDateKeepsTheTwinAndIsReported)
{
    region("dd/MM/yyyy");
    vb::retry_state().gRetryLimit = 2;
    f.Text8.set_text("01/02/2020", forms::FireEvents::No);
    f.Text22.set_text("02/01/2020", forms::FireEvents::No);
    calendar_picks("next week");
    f.Command30.fire_click();
    // The calendar is shown again on the second attempt.
    EXPECT_EQ(host->calls_of("gLoadCal").size(), 2u);
    // Neither field takes an answer that is no day.
    EXPECT_EQ(f.Text8.text(), "01/02/2020");
    EXPECT_EQ(f.Text22.text(), "02/01/2020");
    EXPECT_EQ(box_titles(), std::vector<std::string> { "KD704 : DLL Call Failure" });
    EXPECT_NE(driver.last_box().text.find(": 13: Type mismatch)"), std::string::npos)
        << driver.last_box().text;
}

// Here CurDate comes before setDTFormat, the reverse of the date buttons. The calendar's answer is
// ignored, so Text7 and its twin stay as they were.
TEST_F(DatePickerTest, TheToolbarCalendarShowsTodayAndChangesNothing)
{
    services::state().flags.gDateFormat = "dd/MM/yyyy";
    f.Text7.set_text("x", forms::FireEvents::No);
    calendar_picks("12/25/2026");
    f.Command46.fire_click();
    EXPECT_EQ(host_members(), (std::vector<std::string> { "<create>", "BSLMS", "CurDate", "setDTFormat", "NoClick",
                                  "gLoadCal", "<release>" }));
    EXPECT_EQ(opened_on(), "3/5/2024"); // the region's short date
    EXPECT_EQ(host->calls_of("NoClick").at(0).args.at(0), vb::Variant::integer(1));
    EXPECT_EQ(f.Text7.text(), "x");
    EXPECT_EQ(f.Text20.text(), "");
}

// The toolbar calendar repeats its attempts like the date buttons but ends in a fixed text,
// without the error in brackets that they add.
TEST_F(DatePickerTest, AFailingToolbarCalendarAsksForANewerLibrary)
{
    vb::retry_state().gRetryLimit = 2;
    host->fail("gLoadCal");
    f.Command46.fire_click();
    EXPECT_EQ(host->calls_of("gLoadCal").size(), 2u);
    EXPECT_EQ(box_titles(), std::vector<std::string> { "KD702 : DLL Call Failure" });
    EXPECT_EQ(driver.last_box().text,
        "An incompatibility problem has been experienced with your DLL.\r\nYour MIVOLIB.DLL file needs to be "
        "updated.");
    EXPECT_EQ(log_lines(), std::vector<std::string> { "ERROR: KD702 : DLL Call Failure" });
}

}
}
