#include "AlertsFixture.h"

#include "alerts/frmMailConfig.h"

namespace alerts::testing {
namespace {

class MailConfigWindowTest : public AlertsFixture {
protected:
    MailConfigWindowTest() { ConnectMailConfigWindow(); }
    std::string stored(const std::string& key)
    {
        auto db = equipment();
        auto rs = db.OpenRecordset("Select Val from Keys where Key = ?", { key });
        std::string value = rs.Eof() ? "<missing>" : vb::text_of(rs["Val"]);
        db.Close();
        return value;
    }
    void run(std::function<void(frmMailConfig&)> script)
    {
        driver.on_modal("frmMailConfig", [script](forms::Form& form) { script(static_cast<frmMailConfig&>(form)); });
        ShowMailConfig({}, {});
    }
};

TEST_F(MailConfigWindowTest, OpensWithTheOptionsAndSavesTheChoices)
{
    auto& m = services::state().mail;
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

}
}
