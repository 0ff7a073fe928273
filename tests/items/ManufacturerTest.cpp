/*
 * Clicks Command39 with a company in Combo9 and checks how the contacts add-in is called and which
 * message box follows. A scoped fake or a scoped absence stands under the add-in's ProgID, so it
 * must be in place before the click. The fake's script sets the answers beforehand and records the
 * calls for checking afterwards. The click links first, sets the site override if there is a path,
 * then asks for the company's view, and a failure at either stage ends in its own box.
 */
#include "items/ManufacturerRecord.h"

#include "ItemToolsFixture.h"
#include "platform/com/fakes/FakeSiblings.h"

#include <optional>

namespace items {
namespace {

using com::fakes::FakeClass;
using com::fakes::FakeContacts;

class ManufacturerTest : public testing::ItemToolsFixture {
protected:
    ManufacturerTest()
    {
        start_up();
        companies({ " Acme Pumps ", "GONE CO" });
    }

    // Sets the text without firing the combo's events, so whatever a test observes comes from the
    // click in press().
    void choose(const std::string& company) { f.Combo9.set_text(company, forms::FireEvents::No); }
    void press() { f.Command39.fire_click(); }
};

TEST_F(ManufacturerTest, WithoutTheContactsAddInEveryClickSaysSo)
{
    com::ScopedAbsence absent(com::kContactsProgId);
    // The blank company gets the same box as a real one, which shows that the link is tried before
    // the field is looked at.
    for (const char* company : { " ", " Acme Pumps " }) {
        // Boxes add up over the loop; without this the second pass would count two.
        driver.clear_boxes();
        choose(company);
        press();
        ASSERT_EQ(driver.boxes().size(), 1u) << company;
        EXPECT_EQ(driver.last_box().title, "Invalid Link");
        EXPECT_EQ(driver.last_box().text,
            "To select or assign a MANUFACTURER to a record,\r\nyou must have the BRISVANE add-in installed.");
        EXPECT_EQ(driver.last_box().icon, forms::vbCritical);
        EXPECT_EQ(driver.last_box().buttons, forms::vbOKOnly);
    }
    EXPECT_TRUE(log_lines().empty());
}

TEST_F(ManufacturerTest, RefusedSiteOverrideCountsAsNoLink)
{
    FakeClass<FakeContacts> contacts(com::kContactsProgId);
    // The add-in can be created here but refuses the override, and the click must then stop before
    // CView.
    contacts.script->fail("SetOverride");
    services::state().paths.gSitePath = "/sites/north";
    choose(" Acme Pumps ");
    press();
    EXPECT_EQ(box_titles(), std::vector<std::string> { "Invalid Link" });
    EXPECT_TRUE(contacts.script->calls_of("CView").empty());
}

TEST_F(ManufacturerTest, TheCompanyIsShownUpperCasedAndTrimmedAfterTheSitePath)
{
    FakeClass<FakeContacts> contacts(com::kContactsProgId);
    contacts.script->answer("CView", vb::Variant::integer(1));
    services::state().paths.gSitePath = "/sites/north";
    choose(" Acme Pumps ");
    press();
    // The whole sequence is compared, so a second object, a repeated call or a missing release
    // fails the test as well.
    EXPECT_EQ(contacts.script->members(),
        (std::vector<std::string> { "<create>", "SetOverride", "CView", "<release>" }));
    const auto over = contacts.script->calls_of("SetOverride").at(0);
    EXPECT_EQ(vb::text_of(over.args.at(0)), "/sites/north");
    EXPECT_EQ(vb::text_of(over.args.at(1)), "$482913");
    const auto view = contacts.script->calls_of("CView").at(0);
    EXPECT_EQ(vb::text_of(view.args.at(0)), "");
    // The chosen " Acme Pumps " reaches the add-in without its outer blanks and in capitals.
    EXPECT_EQ(vb::text_of(view.args.at(1)), "ACME PUMPS");
    EXPECT_TRUE(driver.boxes().empty());
}

TEST_F(ManufacturerTest, WithoutSitePathOrCompanyLessIsAsked)
{
    FakeClass<FakeContacts> contacts(com::kContactsProgId);
    // A path of blanks counts as none: SetOverride is absent from the calls expected below.
    services::state().paths.gSitePath = "   ";
    choose(" ");
    press();
    // Linked first, then the empty field ends the click quietly.
    EXPECT_EQ(contacts.script->members(), (std::vector<std::string> { "<create>", "<release>" }));
    EXPECT_TRUE(driver.boxes().empty());
}

TEST_F(ManufacturerTest, AnAnswerThatIsNoPositiveByteMeansTheCompanyIsGone)
{
    struct Case {
        std::optional<vb::Variant> answer; // none: CView fails
        bool missing;
    };
    // Accepted answers run from 1 to 255. Both ends are tried, with 0, -1 and 300 outside them;
    // the text "7" passes because it reads as a number in that range, while null and a failed call
    // count as missing.
    const std::vector<Case> cases { { vb::Variant::integer(0), true }, { vb::Variant::null(), true },
        { vb::Variant::integer(300), true }, { vb::Variant::integer(-1), true }, { std::nullopt, true },
        { vb::Variant::integer(1), false }, { vb::Variant::integer(255), false }, { vb::Variant("7"), false } };
    for (const auto& c : cases) {
        // A new fake for each case keeps one case's scripted answer or failure from reaching the
        // next.
        FakeClass<FakeContacts> contacts(com::kContactsProgId);
        if (c.answer)
            contacts.script->answer("CView", *c.answer);
        else
            contacts.script->fail("CView");
        driver.clear_boxes();
        choose("GONE CO");
        press();
        const std::string shown = c.answer ? vb::text_of(*c.answer) : "failure";
        if (!c.missing) {
            EXPECT_TRUE(driver.boxes().empty()) << shown;
            continue;
        }
        ASSERT_EQ(driver.boxes().size(), 1u) << shown;
        EXPECT_EQ(driver.last_box().title, "Missing Information") << shown;
        EXPECT_EQ(driver.last_box().text, "Information for this manufacturer has been removed.");
        EXPECT_EQ(driver.last_box().icon, forms::vbCritical);
    }
}

}
}
