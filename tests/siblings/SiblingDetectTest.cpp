/*
 * Checks the detection that asks six sibling add-ins for their folders and keeps the answers in
 * the shared state, and the connectivity window that displays the result. The fixture scripts an
 * answer for each sibling; a test changes some of them, runs LocateAddIns and reads the folders
 * and the recorded calls. The mail add-in differs from the rest: it is asked for two folders, and
 * both are kept untrimmed. Opening the window runs the detection by itself, so the window tests do
 * not call LocateAddIns. The state and the site settings are shared by the process and are
 * therefore reset around a test.
 */
#include "siblings/LocateAddIns.h"

#include "siblings/frmReferences.h"

#include "services/SharedState.h"
#include "services/SiteSecrets.h"
#include "platform/com/ComObject.h"
#include "platform/com/fakes/FakeSiblings.h"
#include "platform/forms/ScriptedDriver.h"
#include "platform/forms/Windows.h"
#include "platform/win/SiteSettings.h"
#include "stand-ins/addins/SiblingClasses.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace siblings {
namespace {

using namespace com::fakes;

// Expected as the second argument of SetOverride, next to the site path.
constexpr const char* kCode = "$482913";

class SiblingDetectTest : public ::testing::Test {
protected:
    SiblingDetectTest()
    {
        services::reset_state();
        win::SiteSettings settings;
        settings.set(win::SiteSettings::kOverrideCode, kCode);
        services::set_site_settings(settings);
        // The blanks around this answer and the two mail answers show the difference in handling:
        // they are cut off here and kept for mail.
        contacts.script->answer("DLOC", "  /sites/brisvane ");
        inventory.script->answer("DLOC", "/sites/tolvek");
        maintenance.script->answer("DLOC", "/sites/qardimon");
        passwords.script->answer("DLOC", "/sites/lumidrop");
        purchasing.script->answer("DLOC", "/sites/zentrova");
        mail.script->answer("CLOC", " /programs/vosqret ");
        mail.script->answer("DLOC", " /sites/vosqret ");
    }
    ~SiblingDetectTest() override
    {
        services::forget_site_settings();
        services::reset_state();
    }

    // Gives a reference into the live state, so a call made after LocateAddIns sees the new
    // folders.
    const services::AddInFolders& folders() const { return services::state().folders; }

    // The returned pointers share the fixture's scripts, so clearing through them clears the
    // records that the tests read.
    std::vector<std::shared_ptr<Script>> scripts() const
    {
        return { contacts.script, inventory.script, maintenance.script, passwords.script, purchasing.script,
            mail.script };
    }

    forms::ScopedScriptedDriver driver;
    FakeClass<FakeContacts> contacts { "brisvane.clsMain" };
    FakeClass<FakeInventory> inventory { "TolVek.clsMain" };
    FakeClass<FakeMaintenance> maintenance { "QardiMon.clsMain" };
    FakeClass<FakePasswordStore> passwords { "LumiDrop.clsMain" };
    FakeClass<FakePurchasing> purchasing { "ZentRova.clsMain" };
    FakeClass<FakeMail> mail { "Vosqret.clsMain" };
};

TEST_F(SiblingDetectTest, FoldersAreTrimmedExceptTheMailAddInsAndEachObjectIsReleased)
{
    LocateAddIns();
    EXPECT_EQ(folders().gContactsDataPath, "/sites/brisvane");
    EXPECT_EQ(folders().gInventoryDataPath, "/sites/tolvek");
    EXPECT_EQ(folders().gMaintenanceDataPath, "/sites/qardimon");
    EXPECT_EQ(folders().gPasswordDataPath, "/sites/lumidrop");
    EXPECT_EQ(folders().gPurchasingDataPath, "/sites/zentrova");
    // The blanks must survive for both mail folders; trimming them like the others would break
    // this expectation.
    EXPECT_EQ(folders().gNotifyProgramPath, " /programs/vosqret ");
    EXPECT_EQ(folders().gNotifyDataPath, " /sites/vosqret ");
    EXPECT_EQ(contacts.script->members(), (std::vector<std::string> { "<create>", "DLOC", "<release>" }));
    // One object answers both questions: a single creation and release enclose CLOC and DLOC, in
    // that order.
    EXPECT_EQ(mail.script->members(), (std::vector<std::string> { "<create>", "CLOC", "DLOC", "<release>" }));
}

TEST_F(SiblingDetectTest, SitePathIsHandedToEverySiblingFirstOnlyWhenNotBlank)
{
    services::state().paths.gSitePath = "   ";
    LocateAddIns();
    for (const auto& script : scripts())
        EXPECT_TRUE(script->calls_of("SetOverride").empty());

    services::state().paths.gSitePath = "/SITES/NORTH";
    // Without this the second entry of each list would still come from the first run, which handed
    // over no path.
    for (const auto& script : scripts())
        script->clear();
    LocateAddIns();
    for (const auto& script : scripts()) {
        const auto members = script->members();
        // Guards the index below: a creation, the hand-over and at least one question make three.
        ASSERT_GE(members.size(), 3u);
        // Entry 1 comes right after the creation, so the path is handed over before any folder is
        // asked for.
        EXPECT_EQ(members[1], "SetOverride");
        const auto call = script->calls_of("SetOverride").at(0);
        EXPECT_EQ(call.args, (std::vector<vb::Variant> { "/SITES/NORTH", kCode }));
    }
}

// Gives each of the six siblings a different trouble in a single run, which also shows that one
// failure does not stop the questions to the others. An error leaves the stored folder as it was,
// while a Null or blank answer counts as an answer and ends as an empty folder.
TEST_F(SiblingDetectTest, SiblingThatDoesNotAnswerKeepsItsEarlierFolder)
{
    services::state().folders.gInventoryDataPath = "/earlier/tolvek";
    services::state().folders.gNotifyProgramPath = "/earlier/vosqret";
    contacts.script->answer("DLOC", vb::Variant::null());
    inventory.script->fail("<create>", 429, "ActiveX component can't create object");
    maintenance.script->answer("DLOC", "   ");
    purchasing.script->fail("DLOC");
    passwords.script->fail("SetOverride");
    mail.script->fail("CLOC");
    // Needed for the password store's case: with a blank path SetOverride would not be called, and
    // its scripted failure would never happen.
    services::state().paths.gSitePath = "/SITES/NORTH";
    services::state().folders.gPurchasingDataPath = "/earlier/zentrova";

    LocateAddIns();
    EXPECT_EQ(folders().gContactsDataPath, "");            // a Null answer is empty
    EXPECT_EQ(folders().gInventoryDataPath, "/earlier/tolvek");
    EXPECT_EQ(folders().gMaintenanceDataPath, "");         // blanks only: absent
    EXPECT_EQ(folders().gPasswordDataPath, "/sites/lumidrop"); // DLOC still asked
    EXPECT_EQ(folders().gPurchasingDataPath, "/earlier/zentrova");
    // The two mail folders are independent: CLOC fails and keeps the earlier value, yet DLOC is
    // still asked and stored.
    EXPECT_EQ(folders().gNotifyProgramPath, "/earlier/vosqret");
    EXPECT_EQ(folders().gNotifyDataPath, " /sites/vosqret ");
}

// Uses the classes from standins in place of the scripted answers. Without a site path they give
// their configured folders; once a path has been handed over they give that path as the data
// folder.
TEST_F(SiblingDetectTest, StandInsAnswerTheSitePathAsTheirDataFolder)
{
    for (auto sibling : standins::kSiblings) {
        standins::SiblingConfig config;
        config.dataFolder = "/installed/" + std::string(standins::folder_name(sibling));
        config.programFolder = "/programs/vosqret";
        config.overrideCode = kCode;
        standins::register_sibling(sibling, config);
    }
    LocateAddIns();
    EXPECT_EQ(folders().gInventoryDataPath, "/installed/tolvek");
    EXPECT_EQ(folders().gNotifyProgramPath, "/programs/vosqret");

    services::state().paths.gSitePath = "/SITES/NORTH";
    LocateAddIns();
    EXPECT_EQ(folders().gContactsDataPath, "/SITES/NORTH");
    EXPECT_EQ(folders().gPurchasingDataPath, "/SITES/NORTH");
    EXPECT_EQ(folders().gNotifyDataPath, "/SITES/NORTH");
    // These registrations have no scope object to end them, so they would last into later tests if
    // they were not removed here.
    for (auto sibling : standins::kSiblings)
        com::unregister_class(standins::prog_id(sibling));
}

// What the window shows for one add-in, copied out as plain values so that a check does not depend
// on the controls afterwards.
struct Shown {
    int checked;
    std::string status;
    std::string sentence;
};

Shown shown(const forms::CheckBox& box, const forms::Label& status, const forms::Label& sentence)
{
    return { box.value(), status.caption(), sentence.caption() };
}

TEST_F(SiblingDetectTest, ConnectivityWindowShowsTheDetectionOfEachOpening)
{
    // Blank but not empty, so the window has to trim it before judging whether there is a link.
    mail.script->answer("DLOC", "   ");
    {
        // Lasts only for this block. The name is written in another letter case than the fixture's
        // "TolVek.clsMain", and the absence must apply all the same.
        com::ScopedAbsence notInstalled("tolvek.clsMain");
        // Getting the instance loads the window, and with it the detection runs; the window need
        // not be shown for its captions to be read.
        auto& w = forms::instance<frmReferences>();
        EXPECT_EQ(w.caption(), "Add-In Connectivity");
        const Shown linked = shown(w.Check8, w.Label4, w.Label1);
        EXPECT_EQ(linked.checked, 1);
        // The captions are compared blank by blank, and their spacing is not uniform: this one has
        // four blanks between the words, the mail add-in's has three.
        EXPECT_EQ(linked.status, "S U C C E S S F U L    L I N K !");
        EXPECT_EQ(linked.sentence, "The Brisvane Add-In has been detected and provides information to this add-in.");
        const Shown absent = shown(w.Check1, w.Label3, w.Label2);
        EXPECT_EQ(absent.checked, 0);
        EXPECT_EQ(absent.status, "N O   L I N K   A V A I L A B L E");
        EXPECT_EQ(absent.sentence,
            "The Tolvek Add-In was not detected. Remote functionality is disabled for this add-in.");
        EXPECT_EQ(w.Label9.caption(),
            "The Zentrova Add-In has been detected. Remote functionality can be utilized for this add-in.");
        EXPECT_EQ(w.Label8.caption(),
            "The Lumidrop Add-In has been detected. Remote functionality can be utilized for this add-in.");
        EXPECT_EQ(w.Label5.caption(),
            "The Qardimon Add-In has been detected. Remote functionality can be utilized for this add-in.");
        // The mail add-in's blank folder is kept as answered but shown as no link.
        const Shown mailShown = shown(w.Check5, w.Label11, w.Label12);
        EXPECT_EQ(mailShown.checked, 0);
        EXPECT_EQ(mailShown.status, "N O  L I N K  A V A I L A B L E");
        EXPECT_EQ(mailShown.sentence, "The Vosqret Add-In was not detected. E-Mail functionality has been disabled.");
        // The blank mail folder also disables Picture7, in addition to the cleared box and the
        // changed captions.
        EXPECT_FALSE(w.Picture7.enabled());
        // The window must really be unloaded here; otherwise the next instance() would return this
        // one with its old captions.
        w.Command2.fire_click();
        EXPECT_FALSE(forms::is_loaded<frmReferences>());
    }

    // Installed since: the next opening detects it.
    mail.script->answer("DLOC", "/sites/vosqret");
    {
        // The absence ended with the block above, so a new window finds the inventory add-in, and
        // the mail add-in by its new answer.
        auto& w = forms::instance<frmReferences>();
        EXPECT_EQ(w.Check1.value(), 1);
        EXPECT_EQ(w.Label3.caption(), "S U C C E S S F U L    L I N K !");
        EXPECT_EQ(w.Label11.caption(), "S U C C E S S F U L   L I N K !");
        EXPECT_EQ(w.Label12.caption(), "The Vosqret Add-In has been detected. E-Mail functionality has been enabled.");
    }
}

TEST_F(SiblingDetectTest, EscapeClosesTheConnectivityWindow)
{
    // Set before show(), because the key has to be pressed while the modal window is open.
    driver.on_modal("frmReferences", [](forms::Form& w) { w.press_key(forms::vbKeyEscape); });
    forms::instance<frmReferences>().show(forms::Modal::Yes);
    EXPECT_FALSE(forms::is_loaded<frmReferences>());
}

}
}
