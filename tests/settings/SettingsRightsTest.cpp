/*
 * Checks which main window commands LoadAdminOptions enables or shows for an access level, the
 * stored switches and the inventory folder. Each test walks a table: it writes the switches to the
 * databases, sets the level in the shared state, calls LoadAdminOptions and compares the window.
 * The databases and the window are kept from one row to the next within a test, so each row has to
 * set all the input it depends on, and a right given by one row must be taken away again by a
 * later one.
 */
#include <gtest/gtest.h>

#include "SettingsFixture.h"
#include "settings/LoadAdminOptions.h"

namespace settings::testing {

namespace {

using services::state;

class SettingsRightsTest : public SettingsFixture {
protected:
    // Starts with all eight switches off, so a right seen in a test comes from the level or from a
    // switch the test turned on.
    SettingsRightsTest()
    {
        for (const char* flag : { "RunRep", "Links", "ShowUPD", "PrintOK", "RegDel", "RegAdd", "RegEdit", "ShowFin" })
            set_security(flag, "0");
        // A missing DISCHECKOUT turns the check-out entry off. With "0" it follows menBCA, which
        // rights() relies on when it compares the two.
        set_key("DISCHECKOUT", "0");
    }

    // What the main window's governed commands show, in one line per role.
    struct Rights {
        bool reports, links, last_update, print, remove, add, inventory, edit, financial, admin_menu;
        bool operator==(const Rights&) const = default;
    };

    // Controls that share a right are compared with each other first, so one of each pair can
    // stand for both in the result. The values returned must stay in the order of the fields of
    // Rights, since they are matched by position and all are bool: a swap would compile.
    static Rights rights()
    {
        auto& f = main();
        EXPECT_EQ(f.Command20.enabled(), f.Command52.enabled());
        EXPECT_EQ(f.Command1.enabled(), f.Command5.enabled());
        EXPECT_EQ(f.menBCA.enabled(), f.menCheckOut.enabled());
        EXPECT_EQ(f.Command4.enabled(), f.Command59.enabled());
        EXPECT_EQ(f.Label42.visible(), f.Label29.visible());
        // Picture27 is the opposite of Command64: it shows exactly while the command is disabled.
        EXPECT_EQ(f.Command64.enabled(), !f.Picture27.visible());
        return { f.Command44.enabled(), f.Command22.enabled(), f.Label43.visible(), f.Command20.enabled(),
            f.Command3.enabled(), f.Command5.enabled(), f.menBCA.enabled(), f.Command4.enabled(),
            f.Command64.enabled(), f.Command21.visible() };
    }
};

// Level "2" gets its rights with all switches off, and only the inventory entry still depends on
// the folder. Level "1" keeps printing even with PrintOK off and gets the rest from switches.
// Level "0" follows PrintOK and ShowFin but gains nothing from RegDel, RegAdd or RegEdit.
TEST_F(SettingsRightsTest, EachLevelGetsTheRightsItsSwitchesGive)
{
    struct Case {
        const char* level;
        std::vector<const char*> switches_on;
        const char* inventory;
        Rights expected;
    };
    // The expected values are in the field order of Rights. The row with only RegAdd expects print
    // and add, the fourth and sixth values. Its folder is two blanks, which count as no folder.
    const Case cases[] = {
        { "2", {}, "", { true, true, true, true, true, true, false, true, true, true } },
        { "2", {}, "/inventory", { true, true, true, true, true, true, true, true, true, true } },
        { "1", {}, "/inventory", { false, false, false, true, false, false, false, false, false, false } },
        { "1", { "RunRep", "Links", "ShowUPD", "RegDel", "RegAdd", "RegEdit", "ShowFin" }, "/inventory",
            { true, true, true, true, true, true, true, true, true, false } },
        { "1", { "RegAdd" }, "  ", { false, false, false, true, false, true, false, false, false, false } },
        { "0", {}, "/inventory", { false, false, false, false, false, false, false, false, false, false } },
        { "0", { "PrintOK", "RegDel", "RegAdd", "RegEdit", "ShowFin" }, "/inventory",
            { false, false, false, true, false, false, false, false, true, false } },
        // A level the host should not send gets no right beyond read-only.
        { "3", { "RegAdd", "RegEdit" }, "/inventory",
            { false, false, false, false, false, false, false, false, false, false } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("level ") + c.level + ", " + std::to_string(c.switches_on.size()) + " on");
        // Clears what the row before turned on. Without this, the level "0" rows would run with
        // the seven switches of the full level "1" row still set.
        for (const char* flag : { "RunRep", "Links", "ShowUPD", "PrintOK", "RegDel", "RegAdd", "RegEdit", "ShowFin" })
            set_security(flag, "0");
        for (const char* flag : c.switches_on)
            set_security(flag, "1");
        state().account.gAccessLevel = c.level;
        state().folders.gInventoryDataPath = c.inventory;
        // Reads the level, folder and switches as they stand at the call, so all of them must be
        // set before it.
        LoadAdminOptions();
        EXPECT_EQ(rights(), c.expected);
    }
}

// Runs at level "2" with a folder set, so nothing but DISCHECKOUT can turn menCheckOut off. A
// missing row acts like "1", and blanks around the 1 do not matter. Any other stored text tried
// here leaves the entry on, and menBCA is unaffected throughout.
TEST_F(SettingsRightsTest, CheckOutSwitchOnlyEverTurnsTheEntryOff)
{
    state().folders.gInventoryDataPath = "/inventory";
    struct Case {
        const char* label;
        std::optional<const char*> stored;
        bool enabled;
    };
    const Case cases[] = {
        { "missing", std::nullopt, false },
        { "one", " 1", false },
        { "zero", "0", true },
        { "other text", "YES", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.stored)
            set_key("DISCHECKOUT", *c.stored);
        else
            drop_key("DISCHECKOUT");
        LoadAdminOptions();
        EXPECT_EQ(main().menCheckOut.enabled(), c.enabled);
        EXPECT_TRUE(main().menBCA.enabled());
    }
}

// A missing key allows mail here, unlike DISCHECKOUT. DISABLML set to "1" turns the button off at
// levels "2" and "1" whatever else is stored. Otherwise level "1" looks at ALLOWREGML and level
// "0" at ALLOWROML, so the last row is off although ALLOWREGML is "1".
TEST_F(SettingsRightsTest, MailButtonByItsSwitchesAndTheLevel)
{
    struct Case {
        const char* level;
        std::optional<const char*> disabled; // DISABLML
        std::optional<const char*> regular;  // ALLOWREGML
        std::optional<const char*> read_only; // ALLOWROML
        bool enabled;
    };
    const std::optional<const char*> missing;
    const Case cases[] = {
        { "2", missing, "0", "0", true },
        { "2", "0", "0", "0", true },
        { "2", "1", "1", "1", false },
        { "1", missing, missing, "0", true },
        { "1", "0", "0", "1", false },
        { "1", "1", "1", "1", false },
        { "0", "0", "1", missing, true },
        { "0", "0", "1", "0", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("level ") + c.level);
        const std::pair<const char*, std::optional<const char*>> rows[] = {
            { "DISABLML", c.disabled }, { "ALLOWREGML", c.regular }, { "ALLOWROML", c.read_only } };
        // All three keys are written or deleted for each row, so no row sees a value left by the
        // one before.
        for (const auto& [name, stored] : rows) {
            if (stored)
                set_key(name, *stored);
            else
                drop_key(name);
        }
        state().account.gAccessLevel = c.level;
        LoadAdminOptions();
        EXPECT_EQ(main().cmdMail.enabled(), c.enabled);
    }
}

}

}
