/*
 * Works through the window that edits who is told of operating status changes, and the account
 * picker it opens. The list is loaded from NotifyRules and changed in memory through the picker;
 * the main window's save writes it back in one transaction that clears the table and inserts the
 * listed accounts. That save goes ahead only if the rules were loaded and are unchanged since.
 * Tests script both modal windows, then compare the table, the boxes and the log.
 */
#include "AlertsFixture.h"

#include "alerts/frmMailNotify.h"

#include <sqlite3.h>

namespace alerts::testing {
namespace {

class MailNotifyWindowsTest : public AlertsFixture {
protected:
    MailNotifyWindowsTest()
    {
        ConnectMailNotifyWindows();
        // Two rules are stored in lower case, so the window's upper-casing shows in its list. The
        // third has another rule name and must stay off that list, though it still counts as a row
        // in the table.
        auto db = users();
        for (const auto& [no, name] : std::vector<std::pair<int, std::string>> { { 2, "Mary Ann" }, { 3, "O'NEIL" } })
            db.Execute("Insert into EMPS (empno, EmpName, EMail) values (?, ?, '')", dao::dbFailOnError, { no, name });
        db.Close();
        add_rule("o'neil");
        add_rule("mary ann");
        add_rule("X", "OTHER");
    }
    void add_rule(const std::string& account, const std::string& rule = "OPSTATCHANGE")
    {
        execute(equipment(), "Insert into NotifyRules (Account, Rule) values (?, ?)", { account, rule });
    }
    std::vector<std::string> stored()
    {
        std::vector<std::string> rows;
        auto db = equipment();
        // The table sorts text without regard to case, so "mary ann" comes before "X" here; in
        // byte order it would come after.
        auto rs = db.OpenRecordset("Select * from NotifyRules order by Account");
        for (; !rs.Eof(); rs.MoveNext())
            rows.push_back(vb::text_of(rs["Account"]) + "/" + vb::text_of(rs["Rule"]));
        db.Close();
        return rows;
    }
    static std::vector<std::string> lines(forms::ListBox& list)
    {
        std::vector<std::string> out;
        for (int i = 0; i < list.list_count(); ++i)
            out.push_back(list.list(i));
        return out;
    }
    void run(std::function<void(frmMailNotify&)> script, const forms::Picture& fade = {})
    {
        driver.on_modal("frmMailNotify", [script](forms::Form& f) { script(static_cast<frmMailNotify&>(f)); });
        ShowMailNotify({}, fade);
    }
};

TEST_F(MailNotifyWindowsTest, SelectionTicksListedAccountsAndSavingReplacesTheRules)
{
    // Registered before run(), because cmdEdit opens the picker from inside the other window's
    // script.
    driver.on_modal("frmSelAccounts", [](forms::Form& f) {
        auto& s = static_cast<frmSelAccounts&>(f);
        EXPECT_EQ(lines(s.List1), (std::vector<std::string> { "J. SMITH", "Mary Ann", "O'NEIL" }));
        // Upper-case names on the list tick only accounts stored in upper case.
        EXPECT_FALSE(s.List1.selected(1));
        EXPECT_TRUE(s.List1.selected(2));
        s.List1.set_list_index(1, forms::FireEvents::Yes);
        s.cmdYesSel.fire_click();
        EXPECT_EQ(s.List1.list_index(), 1); // the current line is kept
        // All three lines are ticked by now; clearing the first leaves Mary Ann and O'NEIL for the
        // notification window.
        s.List1.set_selected(0, false, forms::FireEvents::Yes);
        s.cmdSave.fire_click();
    });
    run([](frmMailNotify& w) {
        EXPECT_EQ(lines(w.List1), (std::vector<std::string> { "O'NEIL", "MARY ANN" }));
        EXPECT_EQ(w.lblCount.caption(), "2");
        w.cmdEdit.fire_click();
        EXPECT_EQ(lines(w.List1), (std::vector<std::string> { "Mary Ann", "O'NEIL" }));
        EXPECT_EQ(w.lblCount.caption(), "2");
        w.cmdSave.fire_click();
    });
    // Names are stored in upper case, whatever the picker showed. X/OTHER is gone as well, because
    // all rows are deleted and only the listed accounts are written back.
    EXPECT_EQ(stored(), (std::vector<std::string> { "MARY ANN/OPSTATCHANGE", "O'NEIL/OPSTATCHANGE" }));
    ASSERT_EQ(driver.boxes().size(), 1u);
    EXPECT_EQ(driver.boxes()[0].title, "Success");
    EXPECT_FALSE(forms::is_loaded<frmMailNotify>());
}

TEST_F(MailNotifyWindowsTest, ClosingDropsTheSelection)
{
    const forms::Picture fade("fade.png", 1000, 12);
    driver.on_modal("frmSelAccounts", [&fade](forms::Form& f) {
        auto& s = static_cast<frmSelAccounts&>(f);
        EXPECT_EQ(s.picBackground.picture(), fade); // the notification window's fade strip
        s.cmdNoSel.fire_click();
        // This save only hands the empty selection to the notification window. The table would
        // change with that window's own cmdSave, which is not pressed here.
        s.cmdSave.fire_click();
    });
    run([](frmMailNotify& w) {
        w.cmdEdit.fire_click();
        EXPECT_EQ(w.lblCount.caption(), "0");
        w.cmdClose.fire_click();
    }, fade);
    EXPECT_EQ(stored().size(), 3u);
}

// Two copies on one site: the save replaces every rule, so it writes only
// while the rules are still as this window loaded them.
TEST_F(MailNotifyWindowsTest, ASaveOverAnotherCopysChangeWritesNothing)
{
    run([this](frmMailNotify& w) {
        // Added while the window is open, after its load: the list keeps its two names, and the
        // comparison at the save finds one row too many.
        add_rule("J. SMITH");
        w.cmdSave.fire_click();
        EXPECT_TRUE(forms::is_loaded<frmMailNotify>());
        EXPECT_EQ(lines(w.List1), (std::vector<std::string> { "O'NEIL", "MARY ANN" }));
        w.cmdClose.fire_click();
    });
    EXPECT_EQ(stored(), (std::vector<std::string> { "J. SMITH/OPSTATCHANGE", "mary ann/OPSTATCHANGE",
                            "o'neil/OPSTATCHANGE", "X/OTHER" }));
    ASSERT_EQ(driver.boxes().size(), 1u);
    EXPECT_EQ(driver.boxes()[0].title, "Changed by Another User");
    EXPECT_TRUE(sink.log.empty());
}

// Rules that could not be loaded show as none, the failure reported; the
// save, which would delete every rule, writes nothing and says why.
TEST_F(MailNotifyWindowsTest, RulesThatCouldNotBeLoadedAreNotSaved)
{
    vb::retry_state().gRetryLimit = 2;
    // A reference, so assigning to it inside the script changes the path the program uses while
    // the window is still open.
    std::string& data = services::state().data.gDataPath;
    const std::string folder = data;
    data = (root / "missing").string();
    run([&](frmMailNotify& w) {
        EXPECT_EQ(w.List1.list_count(), 0);
        data = folder; // readable again
        w.cmdSave.fire_click();
        EXPECT_TRUE(forms::is_loaded<frmMailNotify>());
        w.cmdClose.fire_click();
    });
    // The limit of 2 allows a second attempt at the load, but the failure is logged once.
    EXPECT_EQ(sink.log, (std::vector<std::string> { "ERROR: KD351 : Retrieval Error" }));
    ASSERT_EQ(driver.boxes().size(), 1u);
    EXPECT_EQ(driver.boxes()[0].title, "Not Loaded");
    EXPECT_EQ(driver.boxes()[0].text,
        "This notification list could not be loaded. Nothing was saved. Close the window and open it again.");
    EXPECT_EQ(stored().size(), 3u);
}

TEST_F(MailNotifyWindowsTest, FailedSaveLeavesTheTable)
{
    // The trigger is stored in the database file, so it also acts on the window's own connection.
    // It is created after the constructor has added its rules, and it lets deletes pass, so the
    // save fails at its first insert, with the rows already deleted inside the transaction.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open((root / "data" / "gEInfo.mdb").string().c_str(), &raw), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw,
                  "create trigger refuse before insert on NotifyRules begin select raise(abort, 'refused'); end",
                  nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(raw);
    run([](frmMailNotify& w) {
        w.cmdSave.fire_click();
        EXPECT_TRUE(forms::is_loaded<frmMailNotify>());
        w.cmdClose.fire_click();
    });
    EXPECT_EQ(stored().size(), 3u); // the deletion was rolled back
    EXPECT_EQ(sink.log, (std::vector<std::string> { "ERROR: KD350 : Update Failed" }));
    EXPECT_TRUE(driver.boxes().empty());
}

}
}
