// The alerts as a user meets them: conditions stored on a site the console
// made, an item added with the main window and then deleted, and the alerts
// the console lists afterwards; the operating-status notice in the site's
// mail folder.

#include "addin/startup/StartUpFixture.h"

#include "alerts/frmEMail.h"

#include "support/MailFolder.h"
#include "stand-ins/console/Commands.h"

#include <algorithm>
#include <sstream>

namespace alerts::testing {
namespace {

namespace fs = std::filesystem;
using forms::FireEvents;

// Each test seeds the site's databases first, then starts the add-in, then clears the boxes, so
// the box checks count only what the user's own steps brought up.
class AlertsEndToEndTest : public startup::testing::StartUpFixture {
protected:
    // The console's listing of the alerts the host holds, one line each,
    // split into its tab-separated fields.
    std::vector<std::vector<std::string>> console_alerts()
    {
        std::ostringstream out;
        std::ostringstream err;
        // The console runs inside the test process with its own streams. A non-zero exit is
        // reported together with its error text, and whatever was printed is still parsed.
        EXPECT_EQ(console::run({ "--site", site.root.string(), "alerts" }, out, err), 0) << err.str();
        std::vector<std::vector<std::string>> alerts;
        std::istringstream lines(out.str());
        for (std::string line; std::getline(lines, line);) {
            std::vector<std::string> fields;
            std::istringstream in(line);
            for (std::string field; std::getline(in, field, '\t');)
                fields.push_back(field);
            // getline yields no field after a final tab: "a", tab, "b", tab gives two fields, not
            // three. Without this step the alert for a deleted item, whose last field is blank,
            // would have seven fields instead of eight.
            if (line.ends_with('\t'))
                fields.emplace_back(); // a blank last field
            alerts.push_back(fields);
        }
        return alerts;
    }
};

TEST_F(AlertsEndToEndTest, SaveAndDeleteRaiseTheAlertsTheConsoleLists)
{
    add_item("AHU-01", "AIR HANDLING UNIT");
    // Blanks around the account and mixed case in the priority are deliberate input: the alert
    // must come out for MARY with priority 2.
    execute(equipment_db(), "INSERT INTO Alerts (AlertUser, AlertType, AlertPr) VALUES (?, ?, ?)",
        { " mary ", "ADDED", "High" });
    execute(equipment_db(), "INSERT INTO Alerts (AlertUser, AlertType, AlertPr) VALUES (?, ?, ?)",
        { "O'Neil", "DELETED", "urgent" });
    // This condition waits for edits. The test only adds and deletes an item, so BOB gets no alert
    // and the console lists two, not three.
    execute(equipment_db(), "INSERT INTO Alerts (AlertUser, AlertType, AlertPr) VALUES (?, ?, ?)",
        { "BOB", "EDITED", "" });
    ASSERT_FALSE(start());
    driver.clear_boxes();

    auto& w = f();
    w.Command5.fire_click(); // add
    w.Text1.set_text("pump-9", FireEvents::Yes);
    w.Text2.set_text("FEED PUMP", FireEvents::Yes);
    w.Command26.fire_click(); // save
    // The item number typed as pump-9 is in capitals after the save, and the alert texts below
    // rely on that spelling.
    ASSERT_EQ(w.Text1.text(), "PUMP-9");
    driver.answer(forms::vbYes);
    w.Command3.fire_click(); // delete, confirmed
    // With PUMP-9 gone, the list falls back to the one remaining item.
    EXPECT_EQ(w.List1.text(), "AHU-01: AIR HANDLING UNIT");

    const auto alerts = console_alerts();
    ASSERT_EQ(alerts.size(), 2u);
    // due date, priority, account alerted, by whom, product, message, class, item
    for (const auto& alert : alerts)
        ASSERT_EQ(alert.size(), 8u);
    // "High" became 2 here and "urgent" becomes 1 below, so the smaller number is the more
    // pressing one and letter case does not matter.
    EXPECT_EQ(alerts[0][1], "2");
    EXPECT_EQ(alerts[0][2], "MARY");
    EXPECT_EQ(alerts[0][3], "Site Administrator");
    EXPECT_EQ(alerts[0][4], "KELDOR");
    EXPECT_TRUE(alerts[0][5].starts_with("This is a system-invoked alert to inform you that the following item has "
                                         "been added:    PUMP-9: FEED PUMP  Added by Site Administrator on: "))
        << alerts[0][5];
    EXPECT_EQ(alerts[0][6], "KELDORAN.CLSMAIN");
    EXPECT_EQ(alerts[0][7], "PUMP-9: FEED PUMP");

    EXPECT_EQ(alerts[1][1], "1");
    EXPECT_EQ(alerts[1][2], "O'NEIL");
    // The compared text stops at "on: ", just before the date.
    EXPECT_NE(alerts[1][5].find("has been deleted:    PUMP-9  Deleted by Site Administrator on: "),
        std::string::npos)
        << alerts[1][5];
    EXPECT_EQ(alerts[1][7], ""); // a deleted item is nothing to open
    EXPECT_EQ(alerts[0][0], alerts[1][0]); // both due the same day
    // The first "Success" belongs to the save; "Confirm" and the second "Success" belong to the
    // delete.
    EXPECT_EQ(box_titles(), (std::vector<std::string> { "Success", "Confirm", "Success" }));
}

TEST_F(AlertsEndToEndTest, AChangedOperatingStatusIsMailedToTheNotificationList)
{
    add_item("AHU-01", "AIR HANDLING UNIT");
    // Gives the item a known status before the start, because the notice quotes the previous value
    // beside the new one.
    execute(equipment_db(), "UPDATE Equip SET e_Status = 'OPERATIONAL' WHERE e_ID = 'AHU-01'");
    execute(site.host() / "g_udat.mdb", "INSERT INTO EMPS (empno, EmpName, EMail) VALUES (2, 'MARY', 'mary@plant.org')");
    // The rule names only the account. The address in the mail comes from the EMPS row of the same
    // name, so both rows are needed.
    execute(equipment_db(), "INSERT INTO NotifyRules (Account, Rule) VALUES ('MARY', 'OPSTATCHANGE')");
    ASSERT_FALSE(start());
    // Stops here if the start left the notification folder unset, rather than failing later over a
    // mail that never came.
    ASSERT_FALSE(services::state().folders.gNotifyProgramPath.empty());
    driver.clear_boxes();

    auto& w = f();
    w.Command4.fire_click(); // edit
    const auto states = entries(w.Combo3);
    // The entry is found by its text, so the test does not depend on the order of the list.
    const auto down = std::find(states.begin(), states.end(), "NON-OPERATIONAL");
    ASSERT_NE(down, states.end());
    // Events are on so that the window reacts as it does to a user's pick.
    w.Combo3.set_list_index(static_cast<int>(down - states.begin()), FireEvents::Yes);
    w.Command26.fire_click(); // save

    const auto sent = test_support::mails_in(site.mail());
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(test_support::header_of(sent[0], "To"), "MARY <mary@plant.org>");
    EXPECT_EQ(test_support::header_of(sent[0], "Subject"), "Operating Status Change Notice: AHU-01");
    EXPECT_NE(test_support::body_of(sent[0]).find("Previous Value:<br><b>OPERATIONAL</b><br><br>New Value:<br><b>NON-OPERATIONAL</b>"),
        std::string::npos);
    EXPECT_EQ(box_titles(), std::vector<std::string> { "Success" }); // the save's; the notice shows nothing
}

TEST_F(AlertsEndToEndTest, AnItemMailedFromTheMainWindowCarriesItsSheetAsItWasPrinted)
{
    // The print templates the program installs beside itself on a site.
    for (const auto& file : fs::directory_iterator(KELDOR_PRINT_TEMPLATES_DIR))
        fs::copy_file(file.path(), site.program() / file.path().filename(), fs::copy_options::overwrite_existing);
    add_item("AHU-01", "AIR HANDLING UNIT");
    // The notes hold what needs converting for a page: angle brackets, quotes, a line break and an
    // ampersand. In the mailed page they must read as &lt;, &gt;, &#39;, <br> and &amp;.
    execute(equipment_db(), "UPDATE Equip SET Notes = ? WHERE e_ID = 'AHU-01'",
        { std::string("<script>alert('x')</script>\r\nFilters & belts") });
    ASSERT_FALSE(start());
    driver.clear_boxes();
    ASSERT_EQ(f().Text1.text(), "AHU-01");

    // Registered before cmdMail is clicked, since that click opens the window modally and the
    // handler does the user's part inside it.
    driver.on_modal("frmEMail", [](forms::Form& form) {
        auto& w = static_cast<alerts::frmEMail&>(form);
        w.Option5.set_value(true, FireEvents::Yes);
        w.Text1.set_text("ops@plant.org", FireEvents::No);
        w.Option1.set_value(true, FireEvents::Yes); // the sheet is the message
        w.cmdSend.fire_click();
    });
    driver.answer(forms::vbYes);
    f().cmdMail.fire_click();

    EXPECT_EQ(box_titles(), (std::vector<std::string> { "Confirm", "Success" }));

    const auto sent = test_support::mails_in(site.mail());
    ASSERT_EQ(sent.size(), 1u);
    // A free address has no name to go with it, so the address stands in both places.
    EXPECT_EQ(test_support::header_of(sent[0], "To"), "ops@plant.org <ops@plant.org>");
    EXPECT_EQ(test_support::header_of(sent[0], "Subject"), "Equipment ID AHU-01");
    EXPECT_EQ(test_support::header_of(sent[0], "X-Body-Kind"), "html-file");
    const std::string page = test_support::body_of(sent[0]);
    EXPECT_NE(page.find("<html"), std::string::npos) << page.substr(0, 200);
    EXPECT_NE(page.find("AIR HANDLING UNIT"), std::string::npos);
    // The notes reach the recipient as text, never as a script.
    EXPECT_NE(page.find("&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;<br>Filters &amp; belts"), std::string::npos)
        << page;
    // Finding the escaped copy does not rule out a raw one elsewhere in the page, so that is
    // checked separately.
    EXPECT_EQ(page.find("<script>"), std::string::npos);
}

}
}
