/*
 * Runs the four link views, the pop-up entries, the links window and the inventory check-out
 * against scripted siblings, and compares what was called on them with what was reported. A Script
 * records the calls made on its fake, the driver collects message boxes, and the sink collects
 * failure reports with their log lines. A test sets the shared state, acts, and then reads those
 * records. The state, site settings and windows belong to the whole process, so the fixture resets
 * them both before and after a test. The check-out tests extend the same fixture with the host
 * values that the check-out hands over.
 */
#include "siblings/CheckOut.h"
#include "siblings/LinkViews.h"
#include "siblings/frmLinks.h"

#include "support/StoredItems.h"
#include "SiblingSiteFixture.h"
#include "support/TemporarySite.h"

#include "mainwindow/layout/frmMain.h"
#include "platform/com/fakes/FakeSiblings.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Collection.h"

#include <functional>

namespace siblings {
namespace {

using namespace com::fakes;
using Members = std::vector<std::string>;
using Texts = std::vector<std::string>;

// The two codes differ so that a test can tell them apart: this one is expected beside the site
// path in SetOverride, the next one as the second argument of CheckOutInventory.
constexpr const char* kOverride = "$482913";
constexpr const char* kCheckOut = "K7Q2ZX";

std::string text(const vb::Variant& v) { return vb::text_of(v); }

// Turns a call's arguments into text so that one expectation covers their number, order and
// values. The types are lost this way; the check-out test looks at type() where the type matters.
Texts texts_of(const std::vector<vb::Variant>& args)
{
    Texts out;
    for (const auto& a : args)
        out.push_back(text(a));
    return out;
}

// The main window showing " pump-1 ", an account and a date format, the
// four viewing siblings recorded, and failure reports recorded in order.
class LinkViewsTest : public ::testing::Test {
protected:
    LinkViewsTest()
    {
        services::reset_state();
        // The retry state is shared by the process too, so a retry left by an earlier test must
        // not carry over into this one.
        vb::retry_state() = vb::RetryState {};
        win::SiteSettings settings;
        settings.set(win::SiteSettings::kOverrideCode, kOverride);
        settings.set(win::SiteSettings::kCheckOutCode, kCheckOut);
        services::set_site_settings(settings);
        forms::reset_windows();
        auto& s = services::state();
        s.data.gDataPath = stored.data_folder();
        s.account.gUserName = "J. Smith";
        s.account.gAccessLevel = "2";
        s.flags.gDateFormat = "dd/mm/yyyy";
        s.folders.gInventoryDataPath = "/srv/tolvek";
        // The blanks and the small letters are deliberate: the views are expected to pass
        // "PUMP-1", not the text as typed. No event is fired, so setting the text does not start
        // the main window's own handling of a change.
        main().Text1.set_text(" pump-1 ", forms::FireEvents::No);
        // An answer of 1 makes a view succeed without a word, so a test has to script only the
        // failures it wants.
        for (const auto& script : { inventory.script, maintenance.script, passwords.script, purchasing.script })
            script->answer("eqView", 1);
    }
    ~LinkViewsTest() override
    {
        // The fakes, the driver and the stored items are members, so they are still alive while
        // this body runs and are destroyed after it.
        forms::reset_windows();
        services::forget_site_settings();
        services::reset_state();
    }

    static mainwindow::frmMain& main() { return mainwindow::main_window(); }

    // One row holds what a view runs and what it should produce, so the tests of arguments and of
    // failures loop over the same four rows. The code, add-in name and sentence are the parts from
    // which the expected messages are put together.
    struct View {
        const char* name;
        std::function<void()> run;
        std::shared_ptr<Script> script;
        Texts arguments; // of eqView
        const char* code;
        const char* addIn;
        const char* sentence;
        const char* progId;
        std::function<std::shared_ptr<vb::Object>(std::shared_ptr<Script>)> make;
    };
    // Returns the fake as a plain vb::Object, so that rows with different fakes can share one
    // field type.
    template<typename Fake>
    static std::shared_ptr<vb::Object> make(std::shared_ptr<Script> script)
    {
        return std::make_shared<Fake>(std::move(script));
    }
    // Built anew on each call because the rows hold this fixture's scripts and data folder. Only
    // the inventory view is expected to receive the data folder, and the password view receives
    // nothing but the item.
    std::vector<View> views()
    {
        const std::string data = stored.data_folder();
        return {
            { "passwords", ViewLinkedPasswords, passwords.script, { "PUMP-1" }, "KD320", "Lumidrop",
                "Cannot view associated passwords.", "LumiDrop.clsMain", make<FakePasswordStore> },
            { "inventory", ViewLinkedInventory, inventory.script, { "PUMP-1", data, "J. Smith", "2", "dd/mm/yyyy" },
                "KD321", "Tolvek", "Cannot view associated inventory.", "TolVek.clsMain", make<FakeInventory> },
            { "work orders", ViewLinkedWorkOrders, maintenance.script, { "PUMP-1", "J. Smith", "2", "dd/mm/yyyy" },
                "KD322", "Qardimon", "Cannot view associated work orders.", "QardiMon.clsMain",
                make<FakeMaintenance> },
            { "purchase orders", ViewLinkedPurchaseOrders, purchasing.script,
                { "PUMP-1", "J. Smith", "2", "dd/mm/yyyy" }, "KD323", "Zentrova",
                "Cannot view associated purchase orders.", "ZentRova.clsMain", make<FakePurchasing> },
        };
    }

    test_support::StoredItems stored { "PUMP-1" };
    forms::ScopedScriptedDriver driver;
    testing::RecordingSink sink;
    // The class names must match the progId values in views(), because the failure test registers
    // its own script under those names.
    FakeClass<FakeInventory> inventory { "TolVek.clsMain" };
    FakeClass<FakeMaintenance> maintenance { "QardiMon.clsMain" };
    FakeClass<FakePasswordStore> passwords { "LumiDrop.clsMain" };
    FakeClass<FakePurchasing> purchasing { "ZentRova.clsMain" };
};

TEST_F(LinkViewsTest, EachViewHandsTheSiteOverOnlyWhenOneIsSetThenItsArgumentsInOrder)
{
    for (const View& v : views()) {
        SCOPED_TRACE(v.name);
        // Two blanks instead of an empty text: a path of blanks alone has to count as no site
        // path.
        services::state().paths.gSitePath = "  ";
        // The calls of an earlier run would otherwise be counted again, and the exact lists below
        // would not match.
        v.script->clear();
        v.run();
        EXPECT_EQ(v.script->members(), (Members { "<create>", "eqView", "<release>" }));
        ASSERT_EQ(v.script->calls_of("eqView").size(), 1u);
        EXPECT_EQ(texts_of(v.script->calls_of("eqView")[0].args), v.arguments);

        services::state().paths.gSitePath = "/srv/site b";
        v.script->clear();
        v.run();
        // The list is compared in order, so SetOverride has to come between the creation and
        // eqView; a hand-over after the view would fail here.
        EXPECT_EQ(v.script->members(), (Members { "<create>", "SetOverride", "eqView", "<release>" }));
        ASSERT_EQ(v.script->calls_of("SetOverride").size(), 1u);
        EXPECT_EQ(texts_of(v.script->calls_of("SetOverride")[0].args), (Texts { "/srv/site b", kOverride }));
    }
    // Neither record is cleared in the loop, so this covers all eight runs, four views with and
    // without a site path.
    EXPECT_TRUE(driver.boxes().empty());
    EXPECT_TRUE(sink.events.empty());
}

// Crosses seven answers with the four views, 28 runs in all. A byte holds 0 to 255, so 255 is
// still a plain success, while 256 and -1 do not fit and must end as a failed link. Cutting them
// down to a byte would hide that: 256 would become 0, an invalid reference, and -1 would become
// 255, a success.
TEST_F(LinkViewsTest, TheAnswerIsReadAsAByteAndEveryFailureIsReportedOnceLogFirst)
{
    // InvalidReference is an answer from the sibling and shows only a box. LinkFailed covers an
    // answer out of range, an error raised in the call and a class that cannot be created, which
    // are all reported alike.
    enum class Outcome { Nothing, InvalidReference, LinkFailed };
    const struct {
        const char* name;
        std::function<void(Script&)> answer;
        Outcome outcome;
    } cases[] = {
        { "answer 1", [](Script& s) { s.answer("eqView", 1); }, Outcome::Nothing },
        { "answer 255", [](Script& s) { s.answer("eqView", 255); }, Outcome::Nothing },
        { "answer 0", [](Script& s) { s.answer("eqView", 0); }, Outcome::InvalidReference },
        { "answer 256", [](Script& s) { s.answer("eqView", 256); }, Outcome::LinkFailed },
        { "answer -1", [](Script& s) { s.answer("eqView", -1); }, Outcome::LinkFailed },
        { "eqView raises", [](Script& s) { s.fail("eqView", 429, "Server busy"); }, Outcome::LinkFailed },
        { "not installed", [](Script& s) { s.fail("<create>", 429, "Cannot create object"); }, Outcome::LinkFailed },
    };
    services::state().paths.gSitePath = "/srv/site";
    for (const auto& c : cases)
        for (const View& v : views()) {
            SCOPED_TRACE(std::string(c.name) + ", " + v.name);
            // A fresh script per case, registered under the class.
            auto script = std::make_shared<Script>();
            // The registration lasts for one pass of the loop. Its factory refers to v, so it must
            // not outlive that pass.
            com::ScopedClass scope(v.progId, [&v, script] { return v.make(script); });
            c.answer(*script);
            // The driver and the sink belong to the fixture and outlive the pass, so they are
            // emptied here for the counts below to concern one run.
            driver.clear_boxes();
            sink.events.clear();
            sink.texts.clear();
            v.run();

            const std::string code = v.code;
            switch (c.outcome) {
            case Outcome::Nothing:
                EXPECT_TRUE(driver.boxes().empty());
                EXPECT_TRUE(sink.events.empty());
                break;
            case Outcome::InvalidReference:
                EXPECT_TRUE(sink.events.empty()) << "nothing is logged";
                ASSERT_EQ(driver.boxes().size(), 1u);
                EXPECT_EQ(driver.last_box().title, "Invalid Reference");
                EXPECT_EQ(driver.last_box().text,
                    std::string("Entity no longer exists within the ") + v.addIn + " database.");
                EXPECT_EQ(driver.last_box().icon, forms::vbCritical);
                break;
            case Outcome::LinkFailed:
                // Both entries are in one list, which is what proves that the log line is written
                // before the box is shown.
                EXPECT_EQ(sink.events, (Texts { "log: ERROR: " + code + " : Link Failed", "box: " + code + " : Link Failed" }));
                ASSERT_EQ(sink.texts.size(), 1u);
                EXPECT_EQ(sink.texts[0],
                    std::string(v.sentence) + "\n\nIf you continue to get this error, ensure you are using the "
                        + "correct version of the " + v.addIn + " add-in.");
                // The box of a failure report is recorded by the sink, so one in the driver as
                // well would mean that the user is told twice.
                EXPECT_TRUE(driver.boxes().empty());
                break;
            }
            // One try, and every object made is let go (a class that cannot
            // be created makes none).
            EXPECT_LE(script->calls_of("eqView").size(), 1u);
            // The attempt is recorded even when the creation fails, so the count is 1 for "not
            // installed" too. A silent second try would make it 2.
            EXPECT_EQ(script->calls_of("<create>").size(), 1u);
            EXPECT_EQ(script->calls_of("<release>").size(), std::string(c.name) == "not installed" ? 0u : 1u);
        }
}

TEST_F(LinkViewsTest, PopUpEntriesActOnlyOnAnItemNodeWhileTheTreeIsShown)
{
    auto& f = main();
    ConnectLinkPopupEntries(f);
    int hierarchy = 0;
    // The vVR entry is expected to end in a click of Command47, so a counter there shows whether
    // it acted.
    f.Command47.on_click = [&] { ++hierarchy; };
    // The cases below treat the "closed" node as a group and the " child " node as an item,
    // although the latter has blanks around its text.
    auto& group = f.TV1.add("G", "PUMPS", "closed");
    auto& item = f.TV1.add("I", "PUMP-1", " child ");
    // The selection matters only while the tree is shown: with nothing selected the entries act
    // from the list but do nothing from the tree.
    const struct {
        const char* name;
        bool treeShown;
        forms::Node* selected;
        bool acts;
    } cases[] = {
        { "list shown", false, nullptr, true },
        { "tree, item node", true, &item, true },
        { "tree, group node", true, &group, false },
        { "tree, nothing selected", true, nullptr, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        f.TV1.set_visible(c.treeShown);
        f.TV1.set_selected_item(c.selected);
        inventory.script->clear();
        maintenance.script->clear();
        passwords.script->clear();
        hierarchy = 0;
        // All four entries are clicked in each case, so an entry that lacks the check on the node
        // shows up as one count too many.
        for (forms::Menu* entry : { &f.vAI, &f.vWO, &f.vAP, &f.vVR })
            entry->fire_click();
        const size_t expected = c.acts ? 1 : 0;
        EXPECT_EQ(inventory.script->calls_of("eqView").size(), expected);
        EXPECT_EQ(maintenance.script->calls_of("eqView").size(), expected);
        EXPECT_EQ(passwords.script->calls_of("eqView").size(), expected);
        EXPECT_EQ(hierarchy, c.acts ? 1 : 0);
        // This script is not cleared in the loop, so the check covers the cases run so far and not
        // just the current one.
        EXPECT_TRUE(purchasing.script->calls().empty()) << "no pop-up entry views purchase orders";
    }
    EXPECT_FALSE(forms::is_loaded<frmLinks>()) << "the entries do not open the links window";
}

TEST_F(LinkViewsTest, TheLinksWindowRunsEachViewAndStaysOpenUntilEsc)
{
    Members asked;
    // The handler runs while the window is shown modally, so it has to be set before show() is
    // called.
    driver.on_modal("frmLinks", [&](forms::Form& form) {
        auto& w = static_cast<frmLinks&>(form);
        for (forms::CommandButton* button : { &w.Command2, &w.Command3, &w.Command4, &w.Command1 })
            button->fire_click();
        // The counts are read after the four clicks, so they tell that each view ran once,
        // whichever button ran it.
        for (const auto& script : { inventory.script, maintenance.script, purchasing.script, passwords.script })
            asked.push_back(std::to_string(script->calls_of("eqView").size()));
        EXPECT_TRUE(w.visible()) << "the window stays open after the views";
        form.press_key(forms::vbKeyEscape);
    });
    forms::instance<frmLinks>().show(forms::Modal::Yes);
    // The list is filled inside the handler, so four entries also prove that the handler ran; if
    // the window had never been shown, the list would be empty.
    EXPECT_EQ(asked, (Members { "1", "1", "1", "1" }));
    EXPECT_FALSE(forms::is_loaded<frmLinks>()) << "Esc closes the window";
}

// ---- Check-out ---------------------------------------------------------------

class CheckOutTest : public LinkViewsTest {
protected:
    // Runs after the base constructor has reset the state, and adds the values that the test of
    // the hand-over looks for in the three collections.
    CheckOutTest()
    {
        auto& s = services::state();
        s.paths.gPathItem1 = "/host";
        s.paths.gSitePath = "/srv/site";
        s.account.gUserItem15 = 45000.0;
        s.flags.gRemindersDisabled = 1;
        s.flags.gCalendarMode = 2;
        s.flags.gSiteName = "North";
        // The answer is arbitrary on purpose: a check-out that raises no error counts as
        // completed, and its text must not reach the user.
        inventory.script->answer("CheckOutInventory", "whatever the add-in says");
        // The item has to be stored for a check-out to go ahead; the test of a deleted item
        // removes it from this same folder.
        test_support::StoreItemsInDataFolder(data.root(), { "PUMP-1" });
    }

    // Being a member of the derived class, it is built after the base constructor's reset and
    // removed before the base destructor runs.
    test_support::TemporarySite data { "keldor-checkout" };

    // Fetches the collection given as the first argument of a member that must have been called
    // once. With no call at(0) throws and the test fails; an argument that is no collection gives
    // null, which the caller has to check.
    std::shared_ptr<vb::Collection> collection(const char* member)
    {
        const auto calls = inventory.script->calls_of(member);
        EXPECT_EQ(calls.size(), 1u);
        return std::dynamic_pointer_cast<vb::Collection>(calls.at(0).args.at(0).object_ref());
    }

    // Nothing of the check-out code anywhere a person could read it.
    void expect_code_kept_secret()
    {
        // Searching for the code, instead of comparing whole texts, keeps the output of a failed
        // check to a position, so the code is not printed there either.
        for (const auto& line : sink.events)
            EXPECT_EQ(line.find(kCheckOut), std::string::npos) << "a report shows the check-out code";
        for (const auto& text : sink.texts)
            EXPECT_EQ(text.find(kCheckOut), std::string::npos) << "a report shows the check-out code";
        for (const auto& box : driver.boxes())
            EXPECT_EQ(box.text.find(kCheckOut), std::string::npos) << "a box shows the check-out code";
    }
};

TEST_F(CheckOutTest, HandsTheHostContextOverChecksOutAndDrops)
{
    CheckOutInventoryToItem();
    // The site path goes first, the three collections follow, and Drop comes only after the
    // check-out itself.
    EXPECT_EQ(inventory.script->members(), (Members { "<create>", "SetOverride", "R_PATH", "R_USER", "R_FLAG",
                                               "CheckOutInventory", "Drop", "<release>" }));
    const auto args = inventory.script->calls_of("CheckOutInventory").at(0).args;
    EXPECT_EQ(text(args.at(0)), "PUMP-1");
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both values on a failure, and with
    // them the code.
    EXPECT_TRUE(text(args.at(1)) == kCheckOut) << "the check-out code comes from the site settings";
    EXPECT_EQ(text(args.at(2)), "J. Smith");
    EXPECT_EQ(text(args.at(3)), "2");

    // The recorded arguments keep the collections alive, so they can be read although the add-in
    // object has been released.
    auto paths = collection("R_PATH");
    auto user = collection("R_USER");
    auto flags = collection("R_FLAG");
    ASSERT_TRUE(paths && user && flags);
    ASSERT_EQ(paths->Count(), 8);
    ASSERT_EQ(user->Count(), 17);
    ASSERT_EQ(flags->Count(), 11);
    // Items are numbered from 1, so 1 and 8 are the two ends of the eight paths.
    EXPECT_EQ(text(paths->Item(1)), "/host");
    EXPECT_EQ(text(paths->Item(8)), "/srv/site");
    // Position and type both count: item 15, set to 45000.0 in the constructor, must travel as a
    // date and the other sixteen as text.
    for (long i = 1; i <= 17; ++i)
        EXPECT_EQ(user->Item(i).type(), i == 15 ? vb::VarType::Date : vb::VarType::String) << "R_USER item " << i;
    EXPECT_EQ(user->Item(15).number(), 45000.0);
    EXPECT_EQ(text(user->Item(2)), "J. Smith");
    // Items 5 to 7 must be bytes. The fixture's 1 and 2 are expected at 5 and 7, and the site name
    // closes the list at 11.
    for (long i = 1; i <= 11; ++i)
        EXPECT_EQ(flags->Item(i).type(), i >= 5 && i <= 7 ? vb::VarType::Byte : vb::VarType::String)
            << "R_FLAG item " << i;
    EXPECT_EQ(text(flags->Item(5)), "1");
    EXPECT_EQ(text(flags->Item(7)), "2");
    EXPECT_EQ(text(flags->Item(11)), "North");

    EXPECT_TRUE(driver.boxes().empty()) << "a completed check-out shows nothing";
    EXPECT_TRUE(sink.events.empty());

    // Without a site path nothing is handed over first; a failing Drop is
    // nobody's business.
    services::state().paths.gSitePath = "";
    inventory.script->clear();
    inventory.script->fail("Drop");
    CheckOutInventoryToItem();
    // Drop is still called and the object still released after it; only the error that Drop raises
    // is swallowed.
    EXPECT_EQ(inventory.script->members(),
        (Members { "<create>", "R_PATH", "R_USER", "R_FLAG", "CheckOutInventory", "Drop", "<release>" }));
    EXPECT_TRUE(driver.boxes().empty());
    EXPECT_TRUE(sink.events.empty());
}

TEST_F(CheckOutTest, StopsSilentlyWithNoItemOrNoInventoryAddIn)
{
    main().Text1.set_text("   ", forms::FireEvents::No);
    CheckOutInventoryToItem();
    // The item is put back before the folder is blanked, so each of the two runs lacks just one
    // thing.
    main().Text1.set_text("PUMP-1", forms::FireEvents::No);
    services::state().folders.gInventoryDataPath = " ";
    CheckOutInventoryToItem();
    // Not even a creation is recorded, so both checks come before the add-in is touched.
    EXPECT_TRUE(inventory.script->calls().empty());
    EXPECT_TRUE(driver.boxes().empty());
    EXPECT_TRUE(sink.events.empty());
}

// The inventory add-in would record a check-out for whatever it is given.
TEST_F(CheckOutTest, AnItemAnotherCopyDeletedIsSaidToBeGoneAndNothingIsCheckedOut)
{
    test_support::RemoveStoredItem(data.root(), "PUMP-1");
    CheckOutInventoryToItem();
    EXPECT_TRUE(inventory.script->calls().empty());
    ASSERT_EQ(driver.boxes().size(), 1u);
    // This is a plain box and not a failure report, hence it is looked for in the driver while the
    // sink stays empty.
    EXPECT_EQ(driver.last_box().title, "ID Not Found");
    EXPECT_EQ(driver.last_box().text, "Equipment ID PUMP-1 does not exist.");
    EXPECT_TRUE(sink.events.empty());
}

TEST_F(CheckOutTest, AFailureIsReportedWithoutDropAndWithoutTheCode)
{
    // Lets each step up to the check-out fail in turn. SetOverride is among them because the
    // fixture sets a site path; without one it would not be called.
    for (const char* failing : { "<create>", "SetOverride", "R_PATH", "R_USER", "R_FLAG", "CheckOutInventory" }) {
        SCOPED_TRACE(failing);
        auto script = std::make_shared<Script>();
        com::ScopedClass scope("TolVek.clsMain", [script] { return std::make_shared<FakeInventory>(script); });
        // The error's own text carries the code, so a report that quoted the add-in's description
        // would be caught below.
        script->fail(failing, 5, std::string("refused ") + kCheckOut);
        sink.events.clear();
        sink.texts.clear();
        CheckOutInventoryToItem();
        // Drop belongs to a completed check-out alone, so it is left out even when
        // CheckOutInventory itself is the step that fails.
        EXPECT_EQ(script->calls_of("Drop").size(), 0u);
        EXPECT_EQ(script->calls_of("<release>").size(), std::string(failing) == "<create>" ? 0u : 1u);
        // The report is the same for all six steps, so neither the log line nor the box tells
        // which one failed.
        EXPECT_EQ(sink.events, (Texts { "log: ERROR: KD346 : Link Failed", "box: KD346 : Link Failed" }));
        ASSERT_EQ(sink.texts.size(), 1u);
        EXPECT_EQ(sink.texts[0],
            "Could not successfully check out inventory.\n\nIf you continue to get this error, ensure you are "
            "using the correct version of the Tolvek add-in.");
        expect_code_kept_secret();
    }
}

}
}
