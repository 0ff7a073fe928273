/*
 * Tests clsMain, the class through which the host talks to the add-in. Most tests hand it
 * positional collections or start requests and then read the outcome from the shared state(), the
 * view services or the driver. Positions count from 1 and carry the meaning, so the helpers build
 * collections whose content shows where each value came from. Tests that replace a process-wide
 * hook, such as the start-up timer, have to think of the tests that run after them.
 */
#include <gtest/gtest.h>

#include "services/ServicesFixture.h"
#include "services/HostContext.h"
#include "addin/StartUpTimer.h"
#include "services/ViewServices.h"
#include "addin/clsMain.h"
#include "platform/com/ComObject.h"
#include "platform/forms/Timer.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Collection.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Dates.h"
#include "platform/vb/Strings.h"

namespace addin::testing {

using namespace services;

namespace {

// Keeps the order given, so the first value becomes Item(1); the values may be of mixed types,
// Null included.
std::shared_ptr<vb::Collection> items(std::initializer_list<vb::Variant> values)
{
    auto collection = std::make_shared<vb::Collection>();
    for (const auto& value : values)
        collection->Add(value);
    return collection;
}

// The number in each text equals its position: texts(8, "p") holds "p1" to "p8", so a field that
// reads "p4" was filled from item 4.
std::shared_ptr<vb::Collection> texts(int count, const std::string& prefix)
{
    auto collection = std::make_shared<vb::Collection>();
    for (int i = 1; i <= count; ++i)
        collection->Add(prefix + std::to_string(i));
    return collection;
}

// Collections count from 1, hence the loop from 1 up to and including Count().
std::vector<std::string> texts_of(const std::shared_ptr<vb::Collection>& collection)
{
    std::vector<std::string> out;
    for (long i = 1; i <= collection->Count(); ++i)
        out.push_back(vb::text_of(collection->Item(i)));
    return out;
}

// GoogleTest builds a new fixture for each test, so `main` is never carried over from one test to
// the next.
class AddInTest : public services::testing::ServicesFixture {
protected:
    clsMain main;
};

TEST_F(AddInTest, PathsAreStoredByPosition)
{
    main.R_PATH(texts(8, "p"));
    const auto& p = state().paths;
    EXPECT_EQ(p.gPathItem1, "p1");
    EXPECT_EQ(p.gReminderPath, "p2");
    EXPECT_EQ(p.gLogPath, "p4");
    EXPECT_EQ(p.gSystemDbPath, "p6");
    EXPECT_EQ(p.gSitePath, "p8");
}

TEST_F(AddInTest, AShortUserCollectionLeavesTheLastFieldAsItWas)
{
    // Sixteen items: fourteen texts, the date, the e-mail address.
    auto ordered = texts(14, "u");
    ordered->Add(vb::Variant::date(vb::DateSerial(2020, 5, 17)));
    ordered->Add("mail@site");
    // Position 17 is absent from the sixteen items, so this value set beforehand shows whether a
    // missing item clears its field.
    state().account.gAllowMultiInstance = "keep";
    main.R_USER(ordered);
    const auto& a = state().account;
    EXPECT_EQ(a.gUserAccount, "u1");
    EXPECT_EQ(a.gUserName, "u2");
    EXPECT_EQ(a.gAccessLevel, "u14");
    EXPECT_EQ(a.gUserItem15, vb::DateSerial(2020, 5, 17));
    EXPECT_EQ(a.gUserEMail, "mail@site");
    EXPECT_EQ(a.gAllowMultiInstance, "keep");
}

// Only the fifth item varies. Each case gives one that does not fit a byte, and the items after it
// must still arrive, which shows that a failed conversion skips one position and does not end the
// loading.
TEST_F(AddInTest, ItemsThatDoNotConvertAreSkippedAndTheRestStored)
{
    struct Case {
        const char* name;
        vb::Variant item5;
    };
    const Case cases[] = {
        { "above a byte", 300 },
        { "no number", "abc" },
        { "Null", vb::Variant::null() },
        { "negative", -1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset_state();
        // None of the cases offers 9 as the fifth item, so finding it afterwards means the field
        // was not written.
        state().flags.gRemindersDisabled = 9;
        // The seventh item is the text "2" and is expected as the number 2: texts that read as
        // numbers do convert.
        main.R_FLAG(items({ "f1", "f2", "f3", "f4", c.item5, 1, "2", "14", "f9", "MM/dd/yyyy", "SITE" }));
        const auto& f = state().flags;
        EXPECT_EQ(f.gRemindersDisabled, 9);
        EXPECT_EQ(f.gReadOnlyMayRemind, 1);
        EXPECT_EQ(f.gCalendarMode, 2);
        EXPECT_EQ(f.gReminderDays, "14");
        EXPECT_EQ(f.gDateFormat, "MM/dd/yyyy");
        EXPECT_EQ(f.gSiteName, "SITE");
    }
}

TEST_F(AddInTest, AUserDateThatIsNoDateKeepsItsValue)
{
    auto user = texts(14, "u");
    user->Add("not a date");
    user->Add("mail@site");
    user->Add("0");
    main.R_USER(user);
    // The date field still holds its starting value of 0, while items 16 and 17 behind the bad
    // date are stored.
    EXPECT_EQ(state().account.gUserItem15, 0);
    EXPECT_EQ(state().account.gUserEMail, "mail@site");
    EXPECT_EQ(state().account.gAllowMultiInstance, "0");
}

TEST_F(AddInTest, ALetOverwritesOnlyThePositionsThatConvert)
{
    main.R_PATH(texts(8, "first"));
    // Covers two ways to keep a value: position 1 holds a Null that does not convert, and position
    // 3 onwards is not in the collection at all. Only position 2 changes.
    main.R_PATH(items({ vb::Variant::null(), "second2" }));
    EXPECT_EQ(state().paths.gPathItem1, "first1");
    EXPECT_EQ(state().paths.gReminderPath, "second2");
    EXPECT_EQ(state().paths.gMailPath, "first3");
    main.R_PATH(nullptr); // a collection that is not set
    EXPECT_EQ(state().paths.gReminderPath, "second2");
}

TEST_F(AddInTest, TheContextGoesOnInItsPositionsAndTypes)
{
    // Item 15 goes in as the text "u15", which is no date, and yet must come out typed as a date:
    // the type going out does not depend on what came in.
    main.R_USER(texts(17, "u"));
    main.R_FLAG(items({ "f1", "f2", "f3", "f4", 1, 0, 1, "7", "f9", "dd/MM/yyyy", "S" }));
    auto user = AccountInfoCollection();
    auto flags = HostFlagsCollection();
    ASSERT_EQ(HostPathsCollection()->Count(), 8);
    ASSERT_EQ(user->Count(), 17);
    ASSERT_EQ(flags->Count(), 11);
    EXPECT_TRUE(user->Item(15).is_date());
    // Went in as a plain integer 1; the host gets it back as a Byte.
    EXPECT_EQ(flags->Item(5).type(), vb::VarType::Byte);
    EXPECT_EQ(vb::text_of(flags->Item(10)), "dd/MM/yyyy");
}

// The site keeps its own spelling: in capitals it names another folder on a
// disk that tells case apart.
TEST_F(AddInTest, SetOverrideTakesOnlyTheSiteCodeAndTheSiteAsSpelt)
{
    struct Case {
        const char* key;
        bool accepted;
    };
    const Case cases[] = {
        { services::testing::kOverrideCode, true },
        { "  $482913  ", true },
        { "$482914", false },
        { "", false },
        { "482913", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Set again for each case, so that an accepted key earlier in the list cannot hide a later
        // refusal.
        state().paths.gSitePath = "before";
        // The blanks around the folder are there to be trimmed; its capital S has to survive.
        main.SetOverride(" /srv/Site/a ", c.key);
        EXPECT_EQ(state().paths.gSitePath, c.accepted ? "/srv/Site/a" : "before");
    }
}

TEST_F(AddInTest, NoCodeInTheSettingsRefusesEveryKey)
{
    set_site_settings(win::SiteSettings {});
    // The empty key would equal the empty code in these settings, so a bare comparison would let
    // it through. The folder must stay unset.
    main.SetOverride("/srv/site", "");
    EXPECT_EQ(state().paths.gSitePath, "");
}

// A main window reduced to its timer, which is all that a start request touches.
class OtherMain : public forms::Form {
public:
    OtherMain()
        : Form(window())
        , Timer1(add<forms::Timer>(timer()))
    {
    }
    forms::Timer& Timer1;

private:
    static forms::FormDesign window()
    {
        forms::FormDesign d;
        d.name = "OtherMain";
        return d;
    }
    static forms::Design timer()
    {
        forms::Design d;
        d.name = "Timer1";
        // Starts disabled, so a timer found armed in the test was armed by the start request.
        d.enabled = false;
        d.interval = 10;
        return d;
    }
};

TEST_F(AddInTest, StartRequestsRecordTheItemAndArmTheTimer)
{
    // The timer is looked up through a callback, so the window is created only when something
    // first asks for it.
    set_start_up_timer([]() -> forms::Timer& { return forms::instance<OtherMain>().Timer1; });
    // The leading blank is deliberate: the item is recorded as given, without trimming.
    main.M_ExecAlert(" PUMP-1: WATER PUMP");
    EXPECT_EQ(state().gAlertItemId, " PUMP-1: WATER PUMP");
    auto& timer = forms::instance<OtherMain>().Timer1;
    EXPECT_TRUE(timer.enabled());
    EXPECT_TRUE(driver.is_armed(timer));
    EXPECT_FALSE(forms::instance<OtherMain>().visible());

    // Disarmed by hand first, so the second check proves that M_Execute arms the timer too.
    // M_Execute also clears the item left by M_ExecAlert.
    timer.set_enabled(false);
    main.M_Execute();
    EXPECT_EQ(state().gAlertItemId, "");
    EXPECT_TRUE(driver.is_armed(timer));
    // Takes the callback away again; the next test expects start_up_timer to raise because no
    // window is set.
    set_start_up_timer({});
}

TEST_F(AddInTest, WithoutAMainWindowAStartRequestOnlyRecordsItsItem)
{
    main.M_ExecAlert("PUMP-1: WATER PUMP");
    EXPECT_EQ(state().gAlertItemId, "PUMP-1: WATER PUMP");
    // Asking for the timer directly raises, so the call above must cope with its absence on its
    // own.
    EXPECT_THROW(start_up_timer(), vb::Error);
}

TEST_F(AddInTest, TextsOfIdentificationAndVersion)
{
    EXPECT_EQ(main.Identify(), "KD01Keldor");
    EXPECT_EQ(main.Cert(), services::testing::kCertAnswer);
    EXPECT_EQ(main.CertDet(), services::testing::kCertificateText);
    const std::string ping = main.Ping();
    // "Keldor v.5.0.45" has 15 characters and the line end 2, which makes 17. What follows is only
    // required to exist.
    EXPECT_EQ(ping.substr(0, 17), "Keldor v.5.0.45\r\n");
    EXPECT_GT(ping.size(), 17u);
    EXPECT_EQ(main.coLogPic(), "");
}

TEST_F(AddInTest, AuthorAndRegisterAnswerNewCollections)
{
    auto author = main.Author();
    EXPECT_EQ(texts_of(author), (std::vector<std::string> { "Varnolt Systems", "RVTD", "6.2" }));
    // Changes the caller's copy; the next call must still answer three items, not four.
    author->Add("changed");
    EXPECT_EQ(main.Author()->Count(), 3);

    const auto registered = texts_of(main.Register());
    ASSERT_EQ(registered.size(), 6u);
    // Character 153 is the trade mark sign in Windows-1252.
    EXPECT_EQ(registered[0], "Mivo" + vb::Chr(153) + " Keldor");
    EXPECT_EQ(registered[1], "Version 5.0");
    EXPECT_EQ(registered[3], "November 8th, 2018");
    EXPECT_EQ(registered[4].substr(0, 60), "Manages equipment and asset information including ocations, ");
    // The closing blank is part of the expected text, so trimming it would fail here.
    EXPECT_EQ(registered[4].back(), ' ');
}

TEST_F(AddInTest, ItemViewsOfTheHost)
{
    std::vector<std::string> calls;
    // The replacements below hold a reference to the local `calls`, so the saved services must be
    // back in place before this test returns.
    auto saved = view_services();
    view_services().ShowManufacturerItems = [&](const std::string& id, const std::string& name) {
        calls.push_back("eView(" + id + "," + name + ")");
    };
    view_services().ShowItemView = [&](const std::string& id) -> std::uint8_t {
        calls.push_back("iView(" + id + ")");
        return id == "PUMP-1" ? 1 : 0;
    };

    // A blank name opens no view but still answers 1, whereas iView answers 0 for a blank id. The
    // list of calls at the end confirms that neither blank request reached a service.
    EXPECT_EQ(main.eView("", "   "), 1);
    EXPECT_EQ(main.eView("", "ACME"), 1);
    EXPECT_EQ(main.iView("   "), 0);
    EXPECT_EQ(main.iView("PUMP-1"), 1);
    EXPECT_EQ(main.iView("GONE"), 0);
    EXPECT_EQ(calls, (std::vector<std::string> { "eView(,ACME)", "iView(PUMP-1)", "iView(GONE)" }));
    view_services() = saved;
}

TEST_F(AddInTest, DropEndsTheProgram)
{
    // Ending the program shows up as an exception, which lets the test carry on and ask the
    // driver.
    EXPECT_THROW(main.Drop(), forms::ProgramEnded);
    EXPECT_TRUE(driver.ended());
}

TEST_F(AddInTest, TheHostCreatesTheClassByItsProgramId)
{
    // Emptied first, so the services found below can only come from register_clsMain.
    view_services() = {};
    register_clsMain();
    // The item windows come with the class, whatever the host starts.
    EXPECT_TRUE(view_services().ShowItemView);
    EXPECT_TRUE(view_services().ShowManufacturerItems);
    // The id is in lower case here and in mixed case at the unregistering below: program ids do
    // not tell case apart.
    auto created = com::create<clsMain>("keldoran.clsmain");
    created->R_FLAG(items({ "", "", "", "", 0, 0, 0, "", "", "yyyy-MM-dd", "" }));
    EXPECT_EQ(state().flags.gDateFormat, "yyyy-MM-dd");
    com::unregister_class("KELDORAN.clsMain");
}

}

}
