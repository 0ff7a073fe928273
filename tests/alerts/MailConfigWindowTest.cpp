/*
 * Checks the mail options window from opening to stored row. Tests script the modal window, press
 * its controls and then compare the Keys table, the options in memory and the message boxes shown.
 * A save goes through only while the keys it writes still hold what was recorded at the load, so
 * the constructor records them, and a test that prepares Keys differently must record them again.
 * A refused or failed save leaves the window open, and the script then closes it.
 */
#include "AlertsFixture.h"

#include "alerts/frmMailConfig.h"
#include "support/KeptOptionKeys.h"

namespace alerts::testing {
namespace {

class MailConfigWindowTest : public AlertsFixture {
protected:
    MailConfigWindowTest()
    {
        ConnectMailConfigWindow();
        // Without this record a save would be answered with "Not Loaded" and write nothing.
        test_support::keep_option_keys_as_loaded(equipment());
    }
    std::string stored(const std::string& key)
    {
        auto db = equipment();
        // Reads through a connection of its own, so it sees what was really committed. A key
        // without a row comes back as "<missing>", which differs from a key with an empty value.
        auto rs = db.OpenRecordset("Select Val from Keys where Key = ?", { key });
        std::string value = rs.Eof() ? "<missing>" : vb::text_of(rs["Val"]);
        db.Close();
        return value;
    }
    void run(std::function<void(frmMailConfig&)> script)
    {
        // The script has to be registered first: ShowMailConfig shows the window modally and
        // returns after the script has run, so the checks that follow a run() see the finished
        // result.
        driver.on_modal("frmMailConfig", [script](forms::Form& form) { script(static_cast<frmMailConfig&>(form)); });
        ShowMailConfig({}, {});
    }
};

TEST_F(MailConfigWindowTest, OpensWithTheOptionsAndSavesTheChoices)
{
    auto& m = services::state().mail;
    // Both defaults are on at once, which the option buttons cannot show. Option1 is chosen, and
    // the save settles the conflict with "1" for MLDEFACCOUNT and "0" for MLDEFFREE.
    m.gMailDefaultAccount = true;
    m.gMailDefaultFree = true;
    m.gMailNoAccountList = true;
    run([](frmMailConfig& w) {
        EXPECT_TRUE(w.Option1.value()); // the account default wins over the free-form one
        EXPECT_EQ(w.Check3.value(), 1);
        EXPECT_EQ(w.Check7.value(), 1);
        w.Check1.set_value(1, forms::FireEvents::Yes);
        w.Check7.set_value(0, forms::FireEvents::Yes);
        w.Check5.set_value(1, forms::FireEvents::Yes);
        w.cmdSave.fire_click();
    });
    EXPECT_EQ(stored("DISABLML"), "1");
    EXPECT_EQ(stored("ALLOWREGML"), "0");
    EXPECT_EQ(stored("DISABLEMLACCT"), "1");
    EXPECT_EQ(stored("MLDEFACCOUNT"), "1");
    EXPECT_EQ(stored("MLDEFFREE"), "0");
    EXPECT_EQ(stored("MLDEFHTML"), "1");
    EXPECT_TRUE(m.gMailDisabled);
    EXPECT_FALSE(m.gMailAllowRegular);
    EXPECT_FALSE(m.gMailDefaultFree);
    ASSERT_EQ(driver.boxes().size(), 1u);
    EXPECT_EQ(driver.boxes()[0].title, "Success");
    EXPECT_FALSE(forms::is_loaded<frmMailConfig>());

    // The supplier default stores "0" in both keys.
    run([](frmMailConfig& w) {
        w.Option3.set_value(true, forms::FireEvents::Yes);
        w.cmdSave.fire_click();
    });
    EXPECT_EQ(stored("MLDEFACCOUNT"), "0");
    EXPECT_EQ(stored("MLDEFFREE"), "0");
}

TEST_F(MailConfigWindowTest, CancelKeepsEverything)
{
    run([](frmMailConfig& w) {
        w.Check1.set_value(1, forms::FireEvents::Yes);
        w.cmdClose.fire_click();
    });
    EXPECT_EQ(stored("DISABLML"), "0");
    EXPECT_FALSE(services::state().mail.gMailDisabled);
}

TEST_F(MailConfigWindowTest, AMissingKeyFailsTheWholeSave)
{
    execute(equipment(), "Delete from Keys where Key = 'MLDEFATTACH'");
    // The record must lack the key as well. Otherwise the save would be refused as another user's
    // change, and the failing update meant here would not be reached.
    test_support::keep_option_keys_as_loaded(equipment(), { "MLDEFATTACH" }); // missing at the load too
    run([](frmMailConfig& w) {
        w.Check1.set_value(1, forms::FireEvents::Yes);
        w.cmdSave.fire_click();
        EXPECT_TRUE(forms::is_loaded<frmMailConfig>()); // stays open with the choices
        w.cmdClose.fire_click();
    });
    EXPECT_EQ(stored("DISABLML"), "0"); // rolled back
    EXPECT_FALSE(services::state().mail.gMailDisabled);
    EXPECT_EQ(sink.log, (std::vector<std::string> { "ERROR: KD349 : Update Failed" }));
    EXPECT_TRUE(driver.boxes().empty()); // no "Success"
}

TEST_F(MailConfigWindowTest, ASaveOverAnotherCopysChangeWritesNothing)
{
    struct Case {
        const char* label;
        const char* otherCopy;
        bool refused;
    };
    const Case cases[] = {
        { "a written key changed", "Update Keys set Val = '1' where Key = 'MLDEFATTACH'", true },
        { "a written key removed", "Delete from Keys where Key = 'ALLOWROML'", true },
        { "a key the window does not write changed", "Update Keys set Val = '777' where Key = '_HSIZ'", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case starts from the same rows, since an earlier one leaves MLDEFATTACH at 1 or
        // ALLOWROML deleted. Deleting before inserting gives one ALLOWROML row either way.
        execute(equipment(), "Update Keys set Val = '0' where Key in ('DISABLML', 'MLDEFATTACH')");
        execute(equipment(), "Delete from Keys where Key = 'ALLOWROML'");
        execute(equipment(), "Insert into Keys (Key, Val) values ('ALLOWROML', '1')");
        test_support::keep_option_keys_as_loaded(equipment());
        services::state().mail = {};
        driver.clear_boxes();
        // Must come after the record is taken: now the table differs from what the window believes
        // is stored, by this one statement.
        execute(equipment(), c.otherCopy);
        // Read before the save, so the last check can tell the other copy's value, 1 in the first
        // case and 0 in the second, from anything the window wrote.
        const std::string otherAttach = stored("MLDEFATTACH");
        run([&](frmMailConfig& w) {
            w.Check1.set_value(1, forms::FireEvents::Yes);
            w.cmdSave.fire_click();
            EXPECT_EQ(forms::is_loaded<frmMailConfig>(), c.refused);
            if (c.refused) {
                EXPECT_EQ(w.Check1.value(), 1); // kept as typed
                w.cmdClose.fire_click();
            }
        });
        ASSERT_EQ(driver.boxes().size(), 1u);
        EXPECT_EQ(driver.boxes()[0].title, c.refused ? "Changed by Another User" : "Success");
        EXPECT_EQ(stored("DISABLML"), c.refused ? "0" : "1");
        EXPECT_EQ(services::state().mail.gMailDisabled, !c.refused);
        if (c.refused) {
            EXPECT_EQ(stored("MLDEFATTACH"), otherAttach); // the other copy's value stays
        }
    }
}

// Options the options load could not read open as the program's defaults:
// the window says so as it opens, and its save writes nothing.
TEST_F(MailConfigWindowTest, OptionsThatCouldNotBeLoadedSaySoAndAreNotSaved)
{
    // With an empty record the window warns once on opening and again at the save, hence the two
    // boxes below.
    settings::loaded_keys() = {}; // the options load failed
    run([](frmMailConfig& w) {
        w.Check1.set_value(1, forms::FireEvents::Yes);
        w.cmdSave.fire_click();
        EXPECT_TRUE(forms::is_loaded<frmMailConfig>());
        w.cmdClose.fire_click();
    });
    ASSERT_EQ(driver.boxes().size(), 2u);
    EXPECT_EQ(driver.boxes()[0].title, "Not Loaded");
    EXPECT_EQ(driver.boxes()[0].text,
        "This setting could not be loaded. The window does not show what is stored, and nothing can be saved from it.");
    EXPECT_EQ(driver.boxes()[1].title, "Not Loaded");
    EXPECT_EQ(driver.boxes()[1].text,
        "This setting could not be loaded. Nothing was saved. Close the window and open it again.");
    EXPECT_EQ(stored("DISABLML"), "0");
    EXPECT_FALSE(services::state().mail.gMailDisabled);
    EXPECT_TRUE(sink.log.empty());
}

TEST_F(MailConfigWindowTest, ASecondSaveOfTheSameCopyIsNotRefused)
{
    // The first save must renew the record of loaded keys. Held against the old record, its own
    // change to MLDEFHTML would look like another user's at the second save.
    for (int save = 0; save < 2; ++save)
        run([save](frmMailConfig& w) {
            w.Check5.set_value(save == 0 ? 1 : 0, forms::FireEvents::Yes);
            w.cmdSave.fire_click();
        });
    ASSERT_EQ(driver.boxes().size(), 2u);
    EXPECT_EQ(driver.boxes()[1].title, "Success");
    EXPECT_EQ(stored("MLDEFHTML"), "0");
}

}
}
