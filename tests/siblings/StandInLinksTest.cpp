// The link views and the check-out against the inventory add-in's stand-in,
// which reads and writes its own file as the real add-in would.

#include "siblings/CheckOut.h"
#include "siblings/LinkViews.h"

#include "support/StoredItems.h"
#include "SiblingSiteFixture.h"

#include "mainwindow/layout/frmMain.h"
#include "platform/com/ComObject.h"
#include "platform/forms/Windows.h"
#include "stand-ins/addins/SiblingClasses.h"

namespace siblings {
namespace {

using standins::Sibling;
using Rows = std::vector<std::string>;

class StandInLinksTest : public testing::SiblingSiteFixture {
protected:
    StandInLinksTest()
    {
        // The windows outlive a single test, so they are reset at both ends; otherwise an item
        // typed in one test would still stand in the next.
        forms::reset_windows();
        // These settings are built anew and not added to the base's, so the password and the host
        // value are repeated beside the check-out code.
        win::SiteSettings settings;
        settings.set(win::SiteSettings::kDatabasePassword, "pw");
        settings.set(win::SiteSettings::kHostAccessValue, "QZ7K2");
        settings.set(win::SiteSettings::kCheckOutCode, "K7Q2ZX");
        services::set_site_settings(settings);
        auto& s = services::state();
        s.account.gUserName = "J. Smith";
        s.account.gAccessLevel = "2";
        execute(Sibling::Inventory, "GTOLV.MDB", "INSERT INTO gItems (item, [desc]) VALUES ('BOLT', 'Bolt M8')");
        execute(Sibling::Inventory, "GTOLV.MDB", "INSERT INTO gAssoc (aItem, AssocItem) VALUES ('BOLT', 'PUMP-1')");
    }
    ~StandInLinksTest() override { forms::reset_windows(); }

    // GONE-7 is stored here and has no inventory there.
    test_support::StoredItems stored { "PUMP-1", "GONE-7" };

    // Sets the text without firing the field's events, so that no window code runs before the
    // tested call.
    void show_item(const std::string& id) { mainwindow::main_window().Text1.set_text(id, forms::FireEvents::No); }

    // The stand-in as the console registers it, with the check-out code it
    // accepts.
    com::ScopedClass inventory_accepting(const std::string& code)
    {
        // The configuration is captured by value because the factory is called after this function
        // has returned. The caller has to keep the returned object for as long as the class is
        // needed.
        standins::SiblingConfig config;
        config.dataFolder = folder(Sibling::Inventory);
        config.checkOutCode = code;
        return com::ScopedClass("TolVek.clsMain",
            [config] { return std::make_shared<standins::InventoryStandIn>(config); });
    }
};

TEST_F(StandInLinksTest, TheInventoryViewShowsTheItemsInventoryOrSaysItHasNone)
{
    auto scope = inventory_accepting("K7Q2ZX");
    // Blanks and small letters on purpose: the item has to be found as PUMP-1 all the same.
    show_item(" pump-1 ");
    ViewLinkedInventory();
    ASSERT_EQ(driver.boxes().size(), 1u);
    EXPECT_EQ(driver.last_box().title, "Tolvek");
    EXPECT_NE(driver.last_box().text.find("BOLT"), std::string::npos) << driver.last_box().text;

    show_item("GONE-7");
    ViewLinkedInventory();
    ASSERT_EQ(driver.boxes().size(), 2u);
    EXPECT_EQ(driver.last_box().title, "Invalid Reference");
    EXPECT_TRUE(sink.events.empty());
}

TEST_F(StandInLinksTest, TheCheckOutReachesTheInventoryFileOnlyWithTheSitesCode)
{
    show_item(" pump-1 ");
    {
        // The block ends this registration before the same class is registered again with another
        // code.
        auto scope = inventory_accepting("K7Q2ZX");
        CheckOutInventoryToItem();
    }
    const char* checkOuts = "SELECT EquipID, UserName, AccessLevel FROM CheckOut";
    // The item arrives trimmed and in capitals; the user name and access level come from the
    // shared state.
    EXPECT_EQ(rows(Sibling::Inventory, "GTOLV.MDB", checkOuts), (Rows { "PUMP-1|J. Smith|2" }));
    EXPECT_TRUE(driver.boxes().empty());
    EXPECT_TRUE(sink.events.empty());

    // An add-in that expects another code refuses, and nothing is recorded.
    auto scope = inventory_accepting("OTHER1");
    CheckOutInventoryToItem();
    // The one row is that of the first check-out.
    EXPECT_EQ(rows(Sibling::Inventory, "GTOLV.MDB", checkOuts).size(), 1u);
    EXPECT_EQ(sink.events, (Rows { "log: ERROR: KD346 : Link Failed", "box: KD346 : Link Failed" }));
}

}
}
