/*
 * Drives the alert-condition list and its modal editor by simulated clicks, then checks the
 * outcome in the Alerts table of a temporary site. The editor blocks its opener, so a test first
 * registers a handler with the scripted driver and only then clicks the command that shows it. The
 * same driver records message boxes and hands out queued answers, so an answer has to be queued
 * before the click that asks for it. The row selected in the grid decides which condition is
 * edited or deleted.
 */
#include "AlertsFixture.h"

#include "alerts/AlertWindows.h"
#include "alerts/frmAlerts.h"

#include <sqlite3.h>

namespace alerts::testing {
namespace {

class AlertWindowsTest : public AlertsFixture {
protected:
    // The base constructor has already built both databases and stored J. SMITH as account 1, so
    // these accounts take numbers 2 and 3. O'NEIL carries an apostrophe into whatever the windows
    // store.
    AlertWindowsTest()
    {
        ConnectAlertWindows();
        auto db = users();
        for (const auto& [no, name] : std::vector<std::pair<int, std::string>> { { 2, "Mary Ann" }, { 3, "O'NEIL" } })
            db.Execute("Insert into EMPS (empno, EmpName, EMail) values (?, ?, '')", dao::dbFailOnError, { no, name });
        db.Close();
    }
    // Writes the row directly, past the editor and its duplicate check, which is how a test can
    // store the same condition twice. The tests call it before they first touch list(), so the
    // grid fills with the row already there.
    void add_condition(const std::string& user, const std::string& type, const std::string& priority)
    {
        execute(equipment(), "Insert into Alerts (AlertUser, AlertType, AlertPr) values (?, ?, ?)",
            { user, type, priority });
    }
    std::vector<std::string> stored()
    {
        std::vector<std::string> rows;
        auto db = equipment();
        auto rs = db.OpenRecordset("Select * from Alerts order by AlertUser, AlertType");
        for (; !rs.Eof(); rs.MoveNext())
            rows.push_back(vb::text_of(rs["AlertUser"]) + "/" + vb::text_of(rs["AlertType"]) + "/"
                + vb::text_of(rs["AlertPr"]));
        db.Close();
        return rows;
    }
    // Picks an entry with events on, as a user's choice would. FAIL returns from this helper only,
    // so a missing entry marks the test failed while the caller carries on.
    static void choose(forms::ComboBox& list, const std::string& text)
    {
        for (int i = 0; i < list.list_count(); ++i)
            if (list.list(i) == text)
                return list.set_list_index(i, forms::FireEvents::Yes);
        FAIL() << "no entry " << text;
    }
    // Runs the editor from a command of the list window, choosing the three
    // values and saving; the editor is left as the save leaves it.
    void edit_with(forms::CommandButton& command, const std::string& account, const std::string& kind,
        const std::string& priority)
    {
        driver.on_modal("frmAlertNew", [=](forms::Form& form) {
            auto& w = static_cast<frmAlertNew&>(form);
            choose(w.Combo1, account);
            choose(w.Combo2, kind);
            choose(w.Combo3, priority);
            w.Command16.fire_click();
            // A refused save leaves the editor loaded; Command15 then closes it so that the modal
            // call can end.
            if (forms::is_loaded<frmAlertNew>())
                w.Command15.fire_click();
        });
        command.fire_click();
    }
    frmAlerts& list() { return forms::instance<frmAlerts>(); }
    // Row 0 of the grid holds the headings, so the first condition is row 1.
    void select_row(int row) { list().m1.set_row(row); list().m1.set_col(0); }
};

TEST_F(AlertWindowsTest, GridListsConditionsAndEditorListsAccounts)
{
    add_condition("MARY ANN", "ADDED", "HIGH");
    auto& f = list();
    ASSERT_EQ(f.m1.rows(), 2);
    EXPECT_EQ(f.m1.text_matrix(0, 1), "Notify");
    EXPECT_EQ(f.m1.text_matrix(1, 0), "ADDED");
    EXPECT_EQ(f.m1.text_matrix(1, 1), "MARY ANN");
    EXPECT_EQ(f.m1.text_matrix(1, 2), "HIGH");

    auto& w = forms::instance<frmAlertNew>();
    std::vector<std::string> accounts;
    for (int i = 0; i < w.Combo1.list_count(); ++i)
        accounts.push_back(w.Combo1.list(i));
    EXPECT_EQ(accounts, (std::vector<std::string> { "J. SMITH", "Mary Ann", "O'NEIL" }));
    EXPECT_EQ(w.Combo3.list(0), "HIGH");
}

TEST_F(AlertWindowsTest, NewConditionsSaveWithApostrophesAndDuplicatesAreRefused)
{
    edit_with(list().Command14, "O'NEIL", "EDITED", "LOW");
    EXPECT_EQ(stored(), (std::vector<std::string> { "O'NEIL/EDITED/LOW" }));
    EXPECT_EQ(list().m1.rows(), 2); // the grid was rebuilt
    EXPECT_TRUE(driver.boxes().empty()); // no "Success" after a save

    // Only the priority differs from the stored condition, and it is still refused: account and
    // kind alone make a duplicate.
    edit_with(list().Command14, "O'NEIL", "EDITED", "URGENT");
    ASSERT_EQ(driver.boxes().size(), 1u);
    EXPECT_EQ(driver.boxes()[0].title, "Alert Exists");
    EXPECT_EQ(stored(), (std::vector<std::string> { "O'NEIL/EDITED/LOW" }));
}

TEST_F(AlertWindowsTest, EditReplacesTheConditionOrIsRefused)
{
    add_condition("MARY ANN", "ADDED", "HIGH");
    add_condition("O'NEIL", "EDITED", "LOW");
    select_row(1);
    edit_with(list().Command12, "Mary Ann", "ADDED", "URGENT"); // same account and kind: no check
    // The replaced row takes the spelling picked in the editor, so MARY ANN comes back as Mary
    // Ann.
    EXPECT_EQ(stored(), (std::vector<std::string> { "Mary Ann/ADDED/URGENT", "O'NEIL/EDITED/LOW" }));

    // Changing the account to one that already has that kind: refused, nothing changes.
    int row = list().m1.text_matrix(1, 1) == "O'NEIL" ? 2 : 1;
    // The edit rebuilt the grid, so Mary Ann's row is looked up instead of assumed: 2 when O'NEIL
    // stands in row 1, otherwise 1.
    select_row(row);
    edit_with(list().Command12, "O'NEIL", "EDITED", "HIGH");
    ASSERT_EQ(driver.boxes().size(), 1u);
    EXPECT_EQ(driver.boxes()[0].title, "Alert Exists");
    EXPECT_EQ(stored(), (std::vector<std::string> { "Mary Ann/ADDED/URGENT", "O'NEIL/EDITED/LOW" }));
}

TEST_F(AlertWindowsTest, FailedInsertKeepsTheOldCondition)
{
    add_condition("MARY ANN", "ADDED", "HIGH");
    select_row(1);
    // The insert fails on every try.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open((root / "data" / "gEInfo.mdb").string().c_str(), &raw), SQLITE_OK);
    // The trigger is stored in the database file, so the window's own connection meets it too. If
    // the edit deleted the old row first and did not undo that, the table would be empty at the
    // end of this test.
    ASSERT_EQ(sqlite3_exec(raw, "create trigger refuse before insert on Alerts begin select raise(abort, 'refused'); end",
                  nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(raw);
    edit_with(list().Command12, "Mary Ann", "ADDED", "LOW");
    EXPECT_EQ(stored(), (std::vector<std::string> { "MARY ANN/ADDED/HIGH" }));
    // One report is expected, however often the insert was tried.
    ASSERT_EQ(sink.log.size(), 1u);
    EXPECT_EQ(sink.log[0], "ERROR: KD334 : Update Failed");
}

TEST_F(AlertWindowsTest, DeleteAsksAndRemovesIdenticalRows)
{
    add_condition("MARY ANN", "ADDED", "HIGH");
    add_condition("MARY ANN", "ADDED", "HIGH");
    add_condition("O'NEIL", "EDITED", "LOW");
    select_row(1);
    driver.answer(forms::vbNo);
    list().Command13.fire_click();
    EXPECT_EQ(stored().size(), 3u);
    EXPECT_EQ(driver.boxes()[0].title, "Delete Alert?");
    EXPECT_EQ(driver.boxes()[0].text, "Delete the following alert:\r\nADDED - MARY ANN - HIGH?");
    EXPECT_NE(driver.boxes()[0].style & forms::vbDefaultButton2, 0);

    // Clears the first question so that the box positions below count from 0 again: the question,
    // then "Success".
    driver.clear_boxes();
    driver.answer(forms::vbYes);
    int key = forms::vbKeyDelete, shift = 0;
    list().m1.on_key_down(key, shift);
    // Deletion goes by the condition's values, so one confirmed delete removes both identical
    // rows.
    EXPECT_EQ(stored(), (std::vector<std::string> { "O'NEIL/EDITED/LOW" }));
    ASSERT_EQ(driver.boxes().size(), 2u);
    EXPECT_EQ(driver.boxes()[1].title, "Success");
    EXPECT_EQ(list().m1.rows(), 2);
}

TEST_F(AlertWindowsTest, SavingWithoutAnAccountDoesNothing)
{
    driver.on_modal("frmAlertNew", [](forms::Form& form) {
        auto& w = static_cast<frmAlertNew&>(form);
        // Nothing has been chosen yet, so the save must leave the editor open and show no box.
        w.Command16.fire_click();
        EXPECT_TRUE(forms::is_loaded<frmAlertNew>());
        w.Command15.fire_click();
    });
    list().Command14.fire_click();
    EXPECT_TRUE(stored().empty());
    EXPECT_TRUE(driver.boxes().empty());
}

}
}
