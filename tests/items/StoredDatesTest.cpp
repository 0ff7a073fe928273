#include "ItemToolsFixture.h"
#include "ItemImport.h"
#include "RealRegion.h"

#include "alerts/ConnectAlerts.h"
#include "platform/com/ComObject.h"
#include "stand-ins/hostlib/clsMivo.h"
#include "items/commands/ItemAlertServices.h"
#include "mainwindow/commands/Reminder.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Format.h"
#include "templates/ConnectTemplates.h"
#include "templates/TemplateWindow.h"
#include "templates/frmTemplate.h"
#include "transfer/ConnectTransfer.h"

#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace items {
namespace {

using forms::FireEvents;
using keldor::testing::RealRegion;
using keldor::testing::RegionVariant;
using Texts = std::vector<std::string>;

// A region the program runs in, with what a user there sees.
struct Region {
    std::variant<const char*, RegionVariant> locale;
    const char* picture;    // the region's short date, as the program reads it
    const char* hostFormat; // a host date format that agrees with the region
    const char* picked;     // 24 December 2027 as the calendar answers it there
    const char* purchased;  // 4 March 2026 as the item shows it there
    const char* opensOn;    // the date the warranty's calendar is handed (25 December 2026), as the region writes it

    std::string name() const
    {
        return locale.index() == 0 ? std::get<0>(locale) : std::get<1>(locale).name();
    }
};

// No region of the system writes the month first with another separator
// than "/"; a user may make one.
const RegionVariant kMonthFirstDashes { "en_US.UTF-8", "dashes", "%m-%d-%Y" };

const Region kRegions[] = {
    { "de_DE.UTF-8", "dd.MM.yyyy", "DD/MM/YYYY", "24.12.2027", "04.03.2026", "25.12.2026" },
    { "nl_NL.UTF-8", "dd-MM-yyyy", "DD/MM/YYYY", "24-12-2027", "04-03-2026", "25-12-2026" },
    { "fr_FR.UTF-8", "dd/MM/yyyy", "DD/MM/YYYY", "24/12/2027", "04/03/2026", "25/12/2026" },
    { "en_US.UTF-8", "MM/dd/yyyy", "MM/dd/yyyy", "12/24/2027", "03/04/2026", "12/25/2026" },
    { kMonthFirstDashes, "MM-dd-yyyy", "MM/dd/yyyy", "12-24-2027", "03-04-2026", "12-25-2026" },
    // A text after each number, in characters of more than one byte each.
    { "ja_JP.UTF-8", "yyyy年MM月dd日", "YYYY/MM/DD", "2027年12月24日", "2026年03月04日", "2026年12月25日" },
    { "zh_CN.UTF-8", "yyyy年MM月dd日", "YYYY/MM/DD", "2027年12月24日", "2026年03月04日", "2026年12月25日" },
    { "ko_KR.UTF-8", "yyyy년 MM월 dd일", "YYYY/MM/DD", "2027년 12월 24일", "2026년 03월 04일", "2026년 12월 25일" },
};

const std::string kDot = "\xB7"; // the import file's separator

// The main window over a site whose item PUMP-1 holds dates whose day and
// month can be told apart, with the calendars, the template window, the
// reminder and the import at hand; today is 16 December 2026, alerts and
// reminders fall due a week later.
class StoredDatesTest : public testing::ItemToolsFixture {
protected:
    StoredDatesTest()
    {
        templates::ConnectTemplates();
        transfer::ConnectTransfer();
        alerts::ConnectAlerts();
        vb::set_clock([] { return vb::DateSerial(2026, 12, 16) + 0.5; });
        auto& s = services::state();
        s.account.gAccessLevel = "2";
        s.settings.gSettingsLoaded = true;
        s.flags.gReminderDays = "7";
        execute("INSERT INTO eTemplate (etName) VALUES ('PUMPS')");
        for (int n = 1; n <= templates::kTemplateRows; ++n)
            execute("INSERT INTO UTemplate (uTemplate, FieldNum, FieldTitle) VALUES ('PUMPS', ?, ?)",
                { std::to_string(n), "FIELD " + std::to_string(n) });
        execute("INSERT INTO Alerts (AlertUser, AlertType, AlertPr) VALUES ('ADMIN', 'EDITED', 'HIGH')");
    }
    ~StoredDatesTest() override { item_alert_services() = {}; }

    // The host's date format and the order the start-up reads, as they are
    // in the region entered.
    void agree_with(const Region& region)
    {
        services::state().flags.gDateFormat = region.hostFormat;
        services::state().gMonthFirst = vb::regional_short_date_format().starts_with('M') ? -1 : 0;
    }

    // PUMP-1 as stored before each case, listed and selected.
    void fresh_item()
    {
        mainwindow::edit_mode_state().gEditMode = "";
        edit_state() = {};
        execute("DELETE FROM Equip");
        insert({ { "e_ID", "PUMP-1" }, { "e_Desc", "FEED PUMP" }, { "e_Cat", "GENERAL" },
            { "e_Purchased", "03/04/2026" }, { "e_DateInstalled", "06/30/2025" }, { "e_Warranty", "12/25/2026" },
            { "e_DateRetired", "" }, { "Last_Updated", "12/01/2026" }, { "eTemplate", "PUMPS" } });
        start_up();
        select("PUMP-1");
        host->clear();
        driver.clear_boxes();
    }

    void edit() { f.Command4.fire_click(); }
    void save() { f.Command26.fire_click(); }
    void abort() { f.Command25.fire_click(); }

    Texts stored_dates(const std::string& id)
    {
        return { stored(id, "e_Purchased"), stored(id, "e_DateInstalled"), stored(id, "e_Warranty"),
            stored(id, "e_DateRetired"), stored(id, "Last_Updated") };
    }

    Texts twins() const { return { f.Text20.text(), f.Text22.text(), f.Text23.text(), f.Text24.text() }; }

    // Edits the shown item's template values and saves them.
    void save_template_values()
    {
        edit();
        driver.on_modal("frmTemplate", [](forms::Form& form) {
            auto& w = static_cast<templates::frmTemplate&>(form);
            w.Command4.user_click();
            w.ValueBox(1).set_text("220 V", FireEvents::Yes);
            w.Command1.user_click();
            w.unload();
        });
        templates::OpenTemplateWindow(f.Combo18.text(), templates::TemplateOpening::View);
        abort();
    }

    // Imports one item line of the program's own export form.
    void import_item(const std::string& id)
    {
        std::string line;
        const std::map<int, std::string> fields { { 1, id }, { 2, "SPARE PUMP" }, { 5, "GENERAL" },
            { 9, "03/04/2026" }, { 10, "12/25/2026" }, { 11, "06/30/2025" }, { 44, "01/01/2020" } };
        for (int field = 1; field <= 45; ++field)
            line += (field > 1 ? kDot : "") + (fields.count(field) ? fields.at(field) : "");
        const std::string path = (root / "items.txt").string();
        std::ofstream(path, std::ios::binary) << line << "\r\n";
        keldor::testing::ImportItemsFrom(path).unload();
    }

    std::string handed_to_host(const std::string& member, std::size_t position) const
    {
        const auto calls = host->calls_of(member);
        return calls.empty() ? "<no " + member + ">" : vb::text_of(calls.front().args.at(position));
    }
};

// Every date the program stores, compares or hands to another program is
// month first with "/" between, whatever the region; only what the user is
// shown takes the region's form.
TEST_F(StoredDatesTest, EveryDateStoredOrHandedOnIsMonthFirstWithSlashesInEveryRegion)
{
    struct Place {
        const char* what;
        std::function<Texts(const Region&)> run;
        std::function<Texts(const Region&)> expected;
    };
    const auto same = [](Texts texts) { return [texts](const Region&) { return texts; }; };
    const Place places[] = {
        { "the item loaded: its hidden twins",
            [this](const Region&) { return twins(); },
            same({ "03/04/2026", "06/30/2025", "12/25/2026", "" }) },
        { "an untouched edit saved",
            [this](const Region&) {
                edit();
                save();
                return stored_dates("PUMP-1");
            },
            same({ "03/04/2026", "06/30/2025", "12/25/2026", "", "12/16/2026" }) },
        { "an untouched edit saved, then shown again",
            [this](const Region&) {
                edit();
                save();
                select("PUMP-1");
                return Texts { f.Text7.text(), f.Text20.text() };
            },
            [](const Region& r) { return Texts { r.purchased, "03/04/2026" }; } },
        { "a picked date saved, then saved untouched",
            [this](const Region& r) {
                edit();
                host->answer("gLoadCal", r.picked);
                f.Command33.fire_click();
                const std::string opensOn = handed_to_host("CurDate", 0);
                save();
                edit();
                save();
                Texts texts = stored_dates("PUMP-1");
                texts.push_back(opensOn);
                return texts;
            },
            [](const Region& r) { return Texts { "03/04/2026", "06/30/2025", "12/24/2027", "", "12/16/2026", r.opensOn }; } },
        { "the template window's save",
            [this](const Region&) {
                save_template_values();
                return Texts { stored("PUMP-1", "Last_Updated") };
            },
            same({ "12/16/2026" }) },
        { "an item alert's due date",
            [this](const Region&) {
                edit();
                save();
                return Texts { handed_to_host("CAlert", 6) };
            },
            same({ "12/23/2026" }) },
        { "a reminder's dates",
            [this](const Region&) {
                mainwindow::CreateReminder();
                return Texts { handed_to_host("RemCreate", 2), handed_to_host("RemCreate", 3) };
            },
            same({ "12/16/2026", "12/23/2026" }) },
        { "the import's date of today",
            [this](const Region&) {
                import_item("P-2");
                return stored_dates("P-2");
            },
            same({ "03/04/2026", "06/30/2025", "12/25/2026", "", "12/16/2026" }) },
    };
    for (const Region& region : kRegions) {
        SCOPED_TRACE(region.name());
        auto entered = std::visit([](const auto& locale) { return std::make_unique<RealRegion>(locale); },
            region.locale);
        ASSERT_TRUE(entered->entered()) << entered->why();
        ASSERT_EQ(vb::regional_short_date_format(), region.picture);
        agree_with(region);
        for (const Place& place : places) {
            SCOPED_TRACE(place.what);
            fresh_item();
            EXPECT_EQ(place.run(region), place.expected(region));
        }
    }
}

// A site is shared by users in several regions: what one stores, another
// reads as the same dates, and an untouched save there changes nothing.
TEST_F(StoredDatesTest, ASiteWrittenInOneRegionReadsTheSameInAnother)
{
    {
        RealRegion writer("de_DE.UTF-8");
        ASSERT_TRUE(writer.entered()) << writer.why();
        agree_with(kRegions[0]);
        fresh_item();
        edit();
        host->answer("gLoadCal", "24.12.2027");
        f.Command33.fire_click();
        save();
        save_template_values();
        import_item("P-2");
    }
    const std::vector<Texts> written {
        { "P-2", "03/04/2026", "06/30/2025", "12/25/2026", "", "12/16/2026" },
        { "PUMP-1", "03/04/2026", "06/30/2025", "12/24/2027", "", "12/16/2026" },
    };
    const auto stored_rows = [this] {
        std::vector<Texts> rows;
        for (const char* id : { "P-2", "PUMP-1" }) {
            Texts row = stored_dates(id);
            row.insert(row.begin(), id);
            rows.push_back(row);
        }
        return rows;
    };
    ASSERT_EQ(stored_rows(), written);

    struct Reader {
        const char* name;
        const char* hostFormat;
        Texts shown; // purchased, installed, warranty, retired, last updated
    };
    const Reader readers[] = {
        { "en_US.UTF-8", "MM/dd/yyyy", { "03/04/2026", "06/30/2025", "12/24/2027", "", "12/16/2026" } },
        { "fr_FR.UTF-8", "DD/MM/YYYY", { "04/03/2026", "30/06/2025", "24/12/2027", "", "16/12/2026" } },
        { "nl_NL.UTF-8", "DD/MM/YYYY", { "04-03-2026", "30-06-2025", "24-12-2027", "", "16-12-2026" } },
        { "ja_JP.UTF-8", "YYYY/MM/DD", { "2026年03月04日", "2025年06月30日", "2027年12月24日", "", "2026年12月16日" } },
        { "zh_CN.UTF-8", "YYYY/MM/DD", { "2026年03月04日", "2025年06月30日", "2027年12月24日", "", "2026年12月16日" } },
        { "ko_KR.UTF-8", "YYYY/MM/DD",
            { "2026년 03월 04일", "2025년 06월 30일", "2027년 12월 24일", "", "2026년 12월 16일" } },
    };
    for (const Reader& reader : readers) {
        SCOPED_TRACE(reader.name);
        RealRegion region(reader.name);
        ASSERT_TRUE(region.entered()) << region.why();
        services::state().flags.gDateFormat = reader.hostFormat;
        services::state().gMonthFirst = vb::regional_short_date_format().starts_with('M') ? -1 : 0;
        start_up();
        select("PUMP-1");
        EXPECT_EQ((Texts { f.Text7.text(), f.Text8.text(), f.Text9.text(), f.Text10.text(), f.Label29.caption() }),
            reader.shown);
        EXPECT_EQ(twins(), (Texts { "03/04/2026", "06/30/2025", "12/24/2027", "" }));
        edit();
        save();
        EXPECT_EQ(stored_rows(), written);
    }
}

// A region where the calendar is opened, with how it writes the dates the
// calendar offers and the user types: 5 January 2027 (today, a day whose
// number could be a month's), 4 March 2026 and 3 February 2027.
struct CalendarRegion {
    const char* name;
    const char* hostFormat;
    const char* today;
    const char* purchased;
    const char* typed;
};

const CalendarRegion kCalendarRegions[] = {
    { "de_DE.UTF-8", "DD/MM/YYYY", "05.01.2027", "04.03.2026", "03.02.2027" },
    { "en_GB.UTF-8", "DD/MM/YYYY", "05/01/2027", "04/03/2026", "03/02/2027" },
    { "nl_NL.UTF-8", "DD/MM/YYYY", "05-01-2027", "04-03-2026", "03-02-2027" },
    { "sv_SE.UTF-8", "YYYY-MM-DD", "2027-01-05", "2026-03-04", "2027-02-03" },
    { "en_US.UTF-8", "MM/dd/yyyy", "01/05/2027", "03/04/2026", "02/03/2027" },
    // The calendar offers what the field shows, and takes it back typed as
    // shown or with "/".
    { "ja_JP.UTF-8", "YYYY/MM/DD", "2027年01月05日", "2026年03月04日", "2027年02月03日" },
    { "ja_JP.UTF-8", "YYYY/MM/DD", "2027年01月05日", "2026年03月04日", "2027/02/03" },
    { "zh_CN.UTF-8", "YYYY/MM/DD", "2027年01月05日", "2026年03月04日", "2027年2月3日" },
    { "ko_KR.UTF-8", "YYYY/MM/DD", "2027년 01월 05일", "2026년 03월 04일", "2027년 02월 03일" },
    { "ko_KR.UTF-8", "YYYY/MM/DD", "2027년 01월 05일", "2026년 03월 04일", "2027/02/03" },
};

// A click on a calendar button that opens the calendar a user meets: the
// console's own, asking for the date through the driver. Only the calendar:
// the save's log lines and alerts still go to the recording host.
void pick_in_console_calendar(forms::CommandButton& button)
{
    com::ScopedClass calendar(com::kHostLibraryProgId, [] { return std::make_shared<standins::clsMivo>("QZ7K2"); });
    button.fire_click();
}

// The date the calendar offers, taken with OK, is the date stored: for an
// empty field (today) as for a filled one, in a region that writes the day
// or the year first too, and again at the next pick after the save.
TEST_F(StoredDatesTest, TheCalendarsOfferedDateTakenWithOkIsTheDateStoredInEveryRegion)
{
    for (const CalendarRegion& r : kCalendarRegions) {
        SCOPED_TRACE(std::string(r.name) + " typing " + r.typed);
        RealRegion region(r.name);
        ASSERT_TRUE(region.entered()) << region.why();
        services::state().flags.gDateFormat = r.hostFormat;
        services::state().gMonthFirst = vb::regional_short_date_format().starts_with('M') ? -1 : 0;
        vb::set_clock([] { return vb::DateSerial(2027, 1, 5) + 0.5; });
        fresh_item();
        const auto offered = [this] { return driver.input_boxes().back().default_text; };
        Texts offers;
        edit();
        driver.take_offered_input();
        pick_in_console_calendar(f.Command32); // retired: empty, so today
        offers.push_back(offered());
        EXPECT_EQ(f.Text10.text(), r.today);
        driver.take_offered_input();
        pick_in_console_calendar(f.Command29); // purchased: 4 March 2026
        offers.push_back(offered());
        EXPECT_EQ(f.Text7.text(), r.purchased);
        save();
        EXPECT_EQ(stored_dates("PUMP-1"), (Texts { "03/04/2026", "06/30/2025", "12/25/2026", "01/05/2027", "01/05/2027" }));
        edit();
        driver.take_offered_input();
        pick_in_console_calendar(f.Command32); // retired, now filled
        offers.push_back(offered());
        driver.input(r.typed);
        pick_in_console_calendar(f.Command30); // installed, typed the region's way
        save();
        EXPECT_EQ(offers, (Texts { r.today, r.purchased, r.today }));
        EXPECT_EQ(stored_dates("PUMP-1"), (Texts { "03/04/2026", "02/03/2027", "12/25/2026", "01/05/2027", "01/05/2027" }));
        EXPECT_EQ(twins(), (Texts { "03/04/2026", "02/03/2027", "12/25/2026", "01/05/2027" }));
        for (const auto& box : driver.boxes())
            EXPECT_EQ(box.title, "Success") << box.text;
    }
}

// A date typed into the calendar with the month's name reads in the user's
// language, and in English as dates were shown before; a text that is no
// date is said to be none and asked for again, never dropped in silence.
TEST_F(StoredDatesTest, TheCalendarReadsMonthNamesInTheUsersLanguageAndSaysWhatIsNoDate)
{
    struct Case {
        const char* region;
        const char* named; // 15 March 2026
    };
    const Case cases[] = {
        { "de_DE.UTF-8", "15 Mär 2026" },
        { "de_DE.UTF-8", "15. März 2026" },
        { "nl_NL.UTF-8", "15 mrt 2026" },
        { "fr_FR.UTF-8", "15 mars 2026" },
        { "sv_SE.UTF-8", "15 mars 2026" },
        { "de_DE.UTF-8", "15 Mar 2026" },
        { "en_US.UTF-8", "March 15, 2026" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.region) + " " + c.named);
        RealRegion region(c.region);
        ASSERT_TRUE(region.entered()) << region.why();
        services::state().flags.gDateFormat = "DD MMM YYYY";
        fresh_item();
        edit();
        driver.input("15 Lenz 2026");
        driver.input(c.named);
        pick_in_console_calendar(f.Command32);
        ASSERT_EQ(driver.boxes().size(), 1u);
        EXPECT_EQ(driver.last_box().text, "\"15 Lenz 2026\" is not a date.");
        EXPECT_EQ(driver.input_boxes().back().default_text, "15 Lenz 2026"); // asked again with the text kept
        EXPECT_EQ(f.Text24.text(), "03/15/2026");
        EXPECT_EQ(f.Text10.text(), vb::Format(vb::Variant::date(vb::DateSerial(2026, 3, 15)), "DD MMM YYYY"));
        save();
        EXPECT_EQ(stored("PUMP-1", "e_DateRetired"), "03/15/2026");
    }
}

// A day typed into the calendar is read in the region's order alone: a
// text whose numbers give a day only in another order is no date there,
// is said to be none and asked for again, and the field keeps its date.
TEST_F(StoredDatesTest, TheCalendarSaysThatADateInAnotherOrderIsNone)
{
    struct Case {
        const char* region;
        const char* hostFormat;
        const char* typed; // 13 January 2026 in another order than the region's
    };
    const Case cases[] = {
        { "sv_SE.UTF-8", "YYYY-MM-DD", "2026-13-01" },
        { "en_US.UTF-8", "MM/DD/YYYY", "13/01/2026" },
        { "nl_NL.UTF-8", "DD-MM-YYYY", "01-13-2026" },
        { "de_DE.UTF-8", "DD.MM.YYYY", "32.13.2026" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.region) + " " + c.typed);
        RealRegion region(c.region);
        ASSERT_TRUE(region.entered()) << region.why();
        services::state().flags.gDateFormat = c.hostFormat;
        fresh_item();
        edit();
        const std::string shown = f.Text7.text();
        driver.input(c.typed);
        driver.input(""); // then the calendar is closed
        pick_in_console_calendar(f.Command29);
        ASSERT_EQ(driver.boxes().size(), 1u);
        EXPECT_EQ(driver.last_box().text, "\"" + std::string(c.typed) + "\" is not a date.");
        EXPECT_EQ(driver.input_boxes().back().default_text, c.typed);
        EXPECT_EQ(f.Text20.text(), "03/04/2026");
        EXPECT_EQ(f.Text7.text(), shown);
        save();
        EXPECT_EQ(stored("PUMP-1", "e_Purchased"), "03/04/2026");
    }
}

}
}
