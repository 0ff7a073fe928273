/*
 * Follows a status change from the main window's fields to the mails sent. NotifyOpStatusChange
 * reads the item, the old and new status and the OPSTATCHANGE rules, looks up the address for each
 * rule's account and sends a request to those that are eligible, pausing after each row. Tests
 * inspect the add-in's recorded calls or the mail folder. Two kinds of trouble are kept apart: an
 * answer with text concerns one mail and the run goes on, while a raised error restarts the whole
 * notice.
 */
#include "AlertsFixture.h"

#include "alerts/StatusNotice.h"
#include "items/ItemEditState.h"
#include "mainwindow/layout/frmMain.h"

namespace alerts::testing {
namespace {

class StatusNoticeTest : public AlertsFixture {
protected:
    StatusNoticeTest()
    {
        auto& s = services::state();
        // Must not be blank, or NotifyOpStatusChange sends nothing.
        s.folders.gNotifyProgramPath = "C:\\Vosqret";
        // The trailing blank reaches the From header unchanged, as the mail folder test shows.
        s.account.gUserEMail = "J.Smith@Example.com ";
        auto& f = mainwindow::main_window();
        f.Text1.set_text(" PUMP-7 ", forms::FireEvents::No);
        f.Text2.set_text("FEED <PUMP> & CO", forms::FireEvents::No);
        f.Combo3.add_item("DOWN");
        // Selects the entry just added, whatever the list held before. No events fire, so the
        // setup runs none of the window's handlers.
        f.Combo3.set_list_index(f.Combo3.list_count() - 1, forms::FireEvents::No);
        items::edit_state().gPrevOpStatus = "RUNNING";
        auto db = users();
        // The name is in mixed case here while the rules say MARY ANN, so the address look-up has
        // to ignore case. The mail itself carries the spelling of the rule.
        const std::vector<std::tuple<int, std::string, std::string>> accounts { { 2, "Mary Ann", "mary@site.org" },
            { 3, "BLANK", "  " }, { 4, "O'NEIL", "oneil@site.org" } };
        for (const auto& [no, name, mail] : accounts)
            db.Execute("Insert into EMPS (empno, EmpName, EMail) values (?, ?, ?)", dao::dbFailOnError,
                { no, name, mail });
        db.Close();
    }
    void add_rule(const std::string& account, const std::string& rule = "OPSTATCHANGE")
    {
        execute(equipment(), "Insert into NotifyRules (Account, Rule) values (?, ?)", { account, rule });
    }
    std::vector<std::string> recipients() const
    {
        std::vector<std::string> out;
        // Index 12 is the recipient's address in the mail request.
        for (const auto& c : mail.script->calls_of("SendMail"))
            out.push_back(vb::text_of(c.args[12]));
        return out;
    }
    com::fakes::FakeClass<com::fakes::FakeMail> mail { com::kMailProgId };
};

TEST_F(StatusNoticeTest, MailsEveryEligibleAccountWithTheNotice)
{
    add_rule("MARY ANN");
    add_rule("BLANK");     // blank address: skipped
    add_rule("J. SMITH");  // the sender's own address: skipped
    add_rule("NOBODY");    // no such account: skipped
    add_rule("O'NEIL");    // an apostrophe is a name like any other
    add_rule("MARY ANN");  // twice on the list: mailed twice
    add_rule("OTHER", "SOMETHING");

    NotifyOpStatusChange();
    // Mails follow the order of the rows and duplicates are not merged. Of the seven rules six are
    // for this event, and three of those lead to a mail.
    EXPECT_EQ(recipients(), (std::vector<std::string> { "mary@site.org", "oneil@site.org", "mary@site.org" }));
    const auto r = mail.script->calls_of("SendMail")[0].args;
    ASSERT_EQ(r.size(), 20u);
    EXPECT_EQ(vb::text_of(r[4]), "PUMP-7");
    EXPECT_EQ(vb::text_of(r[11]), "MARY ANN");
    EXPECT_EQ(vb::text_of(r[17]), "Operating Status Change Notice: PUMP-7");
    EXPECT_EQ(vb::text_of(r[18]),
        "The Operating Status for Item: <b>PUMP-7 : FEED <PUMP> & CO</b> has been changed.<br><br>Previous "
        "Value:<br><b>RUNNING</b><br><br>New Value:<br><b>DOWN</b><br><br>This change was made by account: "
        "<b>J. SMITH (JSMITH)</b><br><br><font size=1 face=arial>This is an automated notification sent from "
        "your Mivo CMMS.</font><br>");
    // One add-in object per rule row, and a pause after each row.
    EXPECT_EQ(mail.script->calls_of("<create>").size(), 6u);
    // Skipped rows count too: six rows make 1800 milliseconds, though three mails went out.
    EXPECT_EQ(driver.paused_milliseconds(), 6 * 300);
    EXPECT_TRUE(sink.log.empty());
    EXPECT_TRUE(driver.boxes().empty());
}

TEST_F(StatusNoticeTest, TheMailFolderHoldsOneNoticePerEligibleAccount)
{
    // Named so that it lives until the end of the test; an unnamed result would be destroyed at
    // the end of this statement.
    const auto standIn = use_mail_stand_in();
    add_rule("MARY ANN");
    add_rule("BLANK");
    add_rule("j. smith"); // the sender's own address
    add_rule("O'NEIL");
    add_rule("MARY ANN");
    NotifyOpStatusChange();
    const auto sent = mails();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(test_support::header_of(sent[0], "To"), "MARY ANN <mary@site.org>");
    EXPECT_EQ(test_support::header_of(sent[1], "To"), "O'NEIL <oneil@site.org>");
    EXPECT_EQ(test_support::header_of(sent[2], "To"), "MARY ANN <mary@site.org>");
    EXPECT_EQ(test_support::header_of(sent[0], "From"), "J. SMITH <J.Smith@Example.com >");
    EXPECT_EQ(test_support::header_of(sent[0], "Subject"), "Operating Status Change Notice: PUMP-7");
    EXPECT_EQ(test_support::header_of(sent[0], "X-Body-Kind"), "text");
    EXPECT_EQ(sent[0].find("X-Attachment"), std::string::npos);
    EXPECT_EQ(test_support::body_of(sent[0]).substr(0, 60),
        "The Operating Status for Item: <b>PUMP-7 : FEED <PUMP> & CO<");
    EXPECT_TRUE(driver.boxes().empty());

    // The add-in refuses a site whose access value it does not know: "Error"
    // once per account, with its reason, and nothing in the folder.
    settings.set(win::SiteSettings::kHostAccessValue, "OTHER");
    services::set_site_settings(settings);
    NotifyOpStatusChange();
    EXPECT_EQ(mails().size(), 3u);
    ASSERT_EQ(driver.boxes().size(), 3u);
    EXPECT_EQ(driver.boxes()[0].title, "Error");
    EXPECT_EQ(driver.boxes()[0].text, "E-Mail was not sent successfully.\r\n(Access refused.)");
}

TEST_F(StatusNoticeTest, NothingWithoutTheAddIn)
{
    add_rule("MARY ANN");
    // Blanks count as no path. The check comes before the add-in is created, so not even a
    // "<create>" is recorded.
    services::state().folders.gNotifyProgramPath = "  ";
    NotifyOpStatusChange();
    EXPECT_TRUE(mail.script->calls().empty());
}

TEST_F(StatusNoticeTest, RefusalShowsErrorUnlessBypassedAndGoesOn)
{
    add_rule("MARY ANN");
    add_rule("O'NEIL");
    // A non-blank answer means not sent. Mary Ann's mail is refused and O'NEIL's still goes out,
    // giving two calls and one box.
    mail.script->answer_with("SendMail", [](const std::vector<vb::Variant>& r) -> vb::Variant {
        return vb::text_of(r[12]) == "mary@site.org" ? "Relay refused" : "";
    });
    NotifyOpStatusChange();
    ASSERT_EQ(driver.boxes().size(), 1u);
    EXPECT_EQ(driver.boxes()[0].title, "Error");
    EXPECT_EQ(driver.boxes()[0].text, "E-Mail was not sent successfully.\r\n(Relay refused)");
    EXPECT_EQ(recipients().size(), 2u);

    driver.clear_boxes();
    // Bypassing confirmations hides this box as well, and the refusal is not logged in its place.
    services::state().keys.gBypassConfirm = true;
    NotifyOpStatusChange();
    EXPECT_TRUE(driver.boxes().empty());
    EXPECT_TRUE(sink.log.empty());
}

TEST_F(StatusNoticeTest, RaisingSendRetriesTheWholeNoticeThenReportsOnce)
{
    add_rule("MARY ANN");
    add_rule("O'NEIL");
    add_rule("MARY ANN");
    vb::retry_state().gRetryLimit = 3;
    vb::retry_state().gRetryCount = 1; // the save's own count
    // Raises at the second of three rows. Each attempt begins at the first row again, so with a
    // limit of 3 that row is mailed three times and the last row is never reached.
    mail.script->answer_with("SendMail", [](const std::vector<vb::Variant>& r) -> vb::Variant {
        if (vb::text_of(r[12]) == "oneil@site.org")
            throw vb::Error(440, "Vosqret", "Automation error");
        return "";
    });
    NotifyOpStatusChange();
    EXPECT_EQ(recipients(), (std::vector<std::string> { "mary@site.org", "oneil@site.org", "mary@site.org",
                                "oneil@site.org", "mary@site.org", "oneil@site.org" }));
    EXPECT_EQ(sink.log, (std::vector<std::string> { "ERROR: KD353 : Retrieval Error" }));
    ASSERT_EQ(sink.boxes.size(), 1u);
    EXPECT_EQ(sink.boxes[0].first, "KD353 : Retrieval Error");
    // The notice must hand back the save's count as it found it, or its three attempts would be
    // charged to the save.
    EXPECT_EQ(vb::retry_state().gRetryCount, 1);
}

TEST_F(StatusNoticeTest, TheRulesAreReadBeforeAnyWindowEventRuns)
{
    add_rule("MARY ANN");
    add_rule("O'NEIL");
    // A handler run by the event pump empties the list and changes the item
    // field: the notice goes on with what it read when it started.
    driver.at_do_events([this] {
        execute(equipment(), "Delete from NotifyRules");
        mainwindow::main_window().Text1.set_text("OTHER", forms::FireEvents::No);
    });
    NotifyOpStatusChange();
    ASSERT_EQ(recipients().size(), 2u);
    EXPECT_EQ(vb::text_of(mail.script->calls_of("SendMail")[1].args[4]), "PUMP-7");
}

TEST_F(StatusNoticeTest, UnreadableUserDatabaseReportsTheLookUpAndSkips)
{
    add_rule("MARY ANN");
    // The look-up deals with its own failure: it logs KD354 once despite two attempts and answers
    // with an empty address, which the notice skips like a blank one. KD353, the notice's own
    // error, therefore does not appear.
    services::state().paths.gUserDbPath = (root / "gone").string();
    vb::retry_state().gRetryLimit = 2;
    EXPECT_EQ(GetEmployeeEMail("MARY ANN"), "");
    EXPECT_EQ(sink.log, (std::vector<std::string> { "ERROR: KD354 : Retrieval Error" }));
    sink.log.clear();
    NotifyOpStatusChange();
    EXPECT_TRUE(recipients().empty());
    EXPECT_EQ(sink.log, (std::vector<std::string> { "ERROR: KD354 : Retrieval Error" }));
}

}
}
