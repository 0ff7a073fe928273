#include "ViewsFixture.h"

#include "views/SearchWindow.h"

#include "items/commands/ConnectItemTools.h"
#include "items/frmRename.h"

#include "RealRegion.h"
#include "support/CountedStatements.h"

namespace views {
namespace {

class SearchTest : public testing::ViewsFixture {
protected:
    SearchTest()
    {
        insert({ { "e_ID", "PUMP-1" }, { "e_Desc", "Feed pump" }, { "e_Purchased", "03/15/2021" },
            { "Notes", "Runs 24*7 at 50% load" }, { "e_DepPercent", "ZETA" } });
        insert({ { "e_ID", "VALVE-2" }, { "e_Desc", " Gate valve " }, { "eManufacturer", "ACME" },
            { "e_DateRetired", "01/02/2020" }, { "e_Bldg", "NORTH" } });
        insert({ { "e_ID", "TANK-3" }, { "e_Desc", vb::Variant::null() }, { "e_Location", "Hall Ä" } });
        insert({ { "e_ID", "ÉCLAIR-4" }, { "e_Desc", "" }, { "Updated_By", "ZETA" } });
        execute("INSERT INTO TemplateValue (uTemplate, eID, FieldNum, FieldValue) VALUES (?, ?, ?, ?)",
            { "BOILERS", "TANK-3", "1", "pressure 4 bar" });
        start_up();
    }

    static std::vector<std::string> results(const frmSearch& s)
    {
        std::vector<std::string> found;
        for (int i = 0; i < s.List1.list_count(); ++i)
            found.push_back(s.List1.list(i));
        return found;
    }

    std::vector<std::string> search(const std::string& text)
    {
        auto& s = forms::instance<frmSearch>();
        s.Text1.set_text(text, forms::FireEvents::Yes);
        SearchItems(s);
        return results(s);
    }

    // The search window detached at once, and `text` searched for in it as
    // the person clicks Search.
    frmSearch& search_detached(const std::string& text)
    {
        driver.on_modal("frmSearch", [&](forms::Form&) { forms::instance<frmSearch>().Command2.user_click(); });
        f.Command19.fire_click();
        auto& s = forms::instance<frmSearch>();
        s.Text1.set_text(text, forms::FireEvents::Yes);
        s.Command1.user_click();
        return s;
    }

    // A text searched for in a region, and the entries it finds.
    struct RegionalSearch {
        const char* region;
        const char* text;
        std::vector<std::string> found;
    };

    void expect_found_in_their_regions(const std::vector<RegionalSearch>& searches)
    {
        for (const RegionalSearch& c : searches) {
            SCOPED_TRACE(std::string(c.region) + " '" + c.text + "'");
            keldor::testing::RealRegion region(c.region);
            ASSERT_TRUE(region.entered()) << region.why();
            EXPECT_EQ(search(c.text), c.found);
        }
        EXPECT_TRUE(driver.boxes().empty());
    }
};

TEST_F(SearchTest, MatchesAnyColumnOrTemplateValueLiterallyWithoutRegardToCase)
{
    using List = std::vector<std::string>;
    const std::pair<std::string, List> cases[] = {
        { "", { "PUMP-1: Feed pump", "TANK-3:", "VALVE-2:  Gate valve", "ÉCLAIR-4:" } },
        { "feed PUMP", { "PUMP-1: Feed pump" } },
        { "*", { "PUMP-1: Feed pump" } },      // literal, no wildcard
        { "%", { "PUMP-1: Feed pump" } },
        { "?", {} },
        { " valve", { "VALVE-2:  Gate valve" } }, // the leading blank counts
        { "  gate", {} },
        { "/2021", { "PUMP-1: Feed pump" } },   // dates as stored, month first
        { "acme", { "VALVE-2:  Gate valve" } },
        { "boilers", { "TANK-3:" } },           // the template's name
        { "4 BAR", { "TANK-3:" } },             // a template value
        { "zeta", {} },                         // columns never searched
        { "hall ä", { "TANK-3:" } },            // upper-casing beyond A to Z
        { "éclair", { "ÉCLAIR-4:" } },
        { "nothing like it", {} },
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE("search text '" + text + "'");
        List found = search(text);
        EXPECT_EQ(found, expected);
    }
    EXPECT_TRUE(driver.boxes().empty());
}

// Every window shows a user the dates and numbers the region's way: such a
// text finds what is stored in the one stored form, and in the item's dates
// a day finds only that day.
TEST_F(SearchTest, ADayOrANumberWrittenTheRegionsWayFindsItsStoredForm)
{
    insert({ { "e_ID", "P-5" }, { "e_Warranty", "12/17/2026" }, { "e_Purchase", "1234.50" } });
    insert({ { "e_ID", "P-6" }, { "e_Warranty", "05/01/2026" } }); // 1 May
    insert({ { "e_ID", "P-7" }, { "e_DateInstalled", "01/05/2026" }, { "Notes", "seen 05/01/2026" } }); // 5 January
    expect_found_in_their_regions({
        { "de_DE.UTF-8", "17.12.2026", { "P-5:" } },
        { "de_DE.UTF-8", "17 Dez 2026", { "P-5:" } },
        { "de_DE.UTF-8", "05.01.2026", { "P-7:" } },
        { "de_DE.UTF-8", "1.234,50", { "P-5:" } },
        { "de_DE.UTF-8", "12/17/2026", { "P-5:" } }, // the stored form itself
        { "en_GB.UTF-8", "17/12/2026", { "P-5:" } },
        { "en_GB.UTF-8", "05/01/2026", { "P-7:" } }, // 5 January: in the dates, not 1 May
        { "nl_NL.UTF-8", "17-12-2026", { "P-5:" } },
        { "sv_SE.UTF-8", "2026-12-17", { "P-5:" } },
        { "sv_SE.UTF-8", "2026-01-05", { "P-7:" } },
        { "en_US.UTF-8", "05/01/2026", { "P-6:", "P-7:" } }, // 1 May, and the note as typed
        { "fr_FR.UTF-8", "1234,5", { "P-5:" } },
        { "de_DE.UTF-8", "/2026", { "P-5:", "P-6:", "P-7:" } }, // no whole day: as typed
    });
}

// An item's date may be stored month first without leading zeros ("3/5/2024"
// from an imported list of a region that writes them so, or an earlier
// import): its card shows the day, and typing that day finds the item. The
// day is matched as a day: 1 May does not find 11 May.
TEST_F(SearchTest, ADayFindsItsStoredDateWrittenWithoutLeadingZeros)
{
    insert({ { "e_ID", "P-8" }, { "e_Purchased", "3/5/2024" } });  // 5 March
    insert({ { "e_ID", "P-9" }, { "e_Warranty", "11/5/2024" } }); // 5 November
    expect_found_in_their_regions({
        { "en_US.UTF-8", "3/5/2024", { "P-8:" } },
        { "en_US.UTF-8", "03/05/2024", { "P-8:" } },
        { "de_DE.UTF-8", "05.03.2024", { "P-8:" } },
        { "sv_SE.UTF-8", "2024-03-05", { "P-8:" } },
        { "en_US.UTF-8", "11/5/2024", { "P-9:" } },
        { "en_US.UTF-8", "1/5/2024", {} },
        { "en_GB.UTF-8", "3/5/2024", {} }, // 3 May there
    });
}

TEST_F(SearchTest, CountTextBoxEmptiedAndFocusedBusyNoticeHidden)
{
    auto& s = forms::instance<frmSearch>();
    s.show();
    EXPECT_EQ(s.Label4.caption(), "0 Matches");
    search("pump");
    EXPECT_EQ(s.Label4.caption(), "1 Match.");
    EXPECT_EQ(s.Text1.text(), "");
    EXPECT_EQ(s.active_control(), &s.Text1);
    EXPECT_FALSE(s.Picture4.visible());
    EXPECT_FALSE(s.Label3.visible());
    search("");
    EXPECT_EQ(s.Label4.caption(), "4 Matches.");
    search("none");
    EXPECT_EQ(s.Label4.caption(), "0 Matches.");
    EXPECT_EQ(driver.do_events_count(), 3); // the notice is drawn before each scan
}

TEST_F(SearchTest, EveryTryFailsThenOneReportAndTheTextStays)
{
    for (std::int16_t limit : { 0, 3 }) {
        SCOPED_TRACE(limit);
        driver.clear_boxes();
        host->clear();
        vb::retry_state().gRetryLimit = limit;
        const std::string folder = services::state().data.gDataPath;
        break_data_folder();
        const int before = driver.do_events_count();
        search("pump");
        EXPECT_EQ(driver.do_events_count() - before, std::max<int>(limit, 1));
        EXPECT_EQ(errors(), std::vector<std::string> { "KD142 : Retrieval Error" });
        EXPECT_EQ(log_lines(), std::vector<std::string> { "ERROR: KD142 : Retrieval Error" });
        auto& s = forms::instance<frmSearch>();
        EXPECT_EQ(s.Text1.text(), "pump");
        EXPECT_FALSE(s.Label3.visible());
        services::state().data.gDataPath = folder;
    }
}

TEST_F(SearchTest, ASearchStartedWhileOneRunsIsRefused)
{
    auto& s = forms::instance<frmSearch>();
    s.Text1.set_text("pump", forms::FireEvents::Yes);
    int nested = 0;
    driver.at_do_events([&] {
        s.Text1.set_text("valve", forms::FireEvents::No);
        SearchItems(s);
        ++nested;
    });
    SearchItems(s);
    EXPECT_EQ(nested, 1);
    EXPECT_EQ(driver.do_events_count(), 1); // the nested start never reached its scan
}

TEST_F(SearchTest, AResultClickBringsTheItemIntoTheMainWindowInListView)
{
    // Tree view, and filters off their leading entries.
    f.Picture39.set_visible(true);
    f.Command53.set_enabled(false);
    f.Command54.set_enabled(true);
    execute("INSERT INTO Building (Building) VALUES ('NORTH')"); // the filter offers what is stored
    f.Combo21.add_item("NORTH");
    f.Combo21.set_text("NORTH", forms::FireEvents::Yes);
    ASSERT_EQ(entries(), std::vector<std::string> { "VALVE-2:  Gate valve" });

    auto& s = forms::instance<frmSearch>();
    driver.on_modal("frmSearch", [&](forms::Form&) {
        s.Text1.set_text("tank", forms::FireEvents::Yes);
        s.press_key(forms::vbKeyReturn); // one Enter, one search
        EXPECT_EQ(s.List1.list_count(), 1);
        s.List1.set_list_index(0, forms::FireEvents::Yes);
        EXPECT_EQ(items::edit_state().gQuietSelect, 1);
        s.Command15.user_click();
    });
    f.Command19.fire_click();
    EXPECT_EQ(driver.do_events_count(), 1);
    EXPECT_EQ(items::edit_state().gQuietSelect, 0); // until the window closed
    EXPECT_EQ(f.Combo21.text(), listing::kAllBuildings);
    EXPECT_EQ(f.List1.text(), "TANK-3:");
    EXPECT_EQ(f.Text1.text(), "TANK-3");
    EXPECT_TRUE(f.List1.visible());
    EXPECT_FALSE(f.Picture39.visible());
    EXPECT_TRUE(f.Command53.enabled());
    EXPECT_FALSE(f.Command54.enabled());
}

TEST_F(SearchTest, AVanishedResultLeavesTheRebuiltListingsFirstEntry)
{
    auto& s = forms::instance<frmSearch>();
    search("valve");
    execute("DELETE FROM Equip WHERE e_ID = 'VALVE-2'");
    s.List1.set_list_index(0, forms::FireEvents::Yes);
    EXPECT_EQ(f.List1.list_index(), 0);
    EXPECT_EQ(f.List1.text(), "PUMP-1: Feed pump");
    EXPECT_TRUE(f.List1.visible());
}

TEST_F(SearchTest, DetachReopensEmptyModelessOnTopAndTheButtonOpensNothingMore)
{
    driver.on_modal("frmSearch", [&](forms::Form&) {
        auto& s = forms::instance<frmSearch>();
        s.Text1.set_text("pump", forms::FireEvents::Yes);
        s.Command1.user_click();
        s.List1.set_list_index(0, forms::FireEvents::Yes);
        s.Command2.user_click();
    });
    f.Command19.fire_click();
    auto& detached = forms::instance<frmSearch>();
    EXPECT_TRUE(detached.visible());
    EXPECT_FALSE(detached.shown_modal());
    EXPECT_TRUE(driver.is_top_most(detached));
    EXPECT_FALSE(detached.Command2.enabled());
    EXPECT_EQ(detached.List1.list_count(), 0);
    EXPECT_EQ(detached.Label4.caption(), "0 Matches");
    EXPECT_EQ(items::edit_state().gQuietSelect, 1);

    f.Command19.fire_click(); // no script: a second modal window would fail the test
    EXPECT_EQ(driver.modal_windows_shown().size(), 1u);
    detached.press_key(forms::vbKeyEscape);
    EXPECT_FALSE(forms::is_loaded<frmSearch>());
    EXPECT_EQ(items::edit_state().gQuietSelect, 0);
}

// The detached window stays open while the main window is used: its
// results follow what becomes of their items, as the listing does. An item
// another copy deleted leaves them once this copy meets it gone anywhere,
// one this copy renames is listed under its new name in its sorted place,
// one it deletes leaves them; the count follows each change.
TEST_F(SearchTest, DetachedResultsFollowWhatBecomesOfTheirItems)
{
    items::ConnectItemTools();
    auto& s = search_detached("-");
    const auto results = [&s] { return SearchTest::results(s); };
    ASSERT_EQ(results(), (std::vector<std::string> { "PUMP-1: Feed pump", "TANK-3:", "VALVE-2:  Gate valve",
                             "ÉCLAIR-4:" }));

    execute("DELETE FROM Equip WHERE e_ID = 'VALVE-2'");
    select("VALVE-2");
    EXPECT_EQ(box_titles(), std::vector<std::string> { "ID Not Found" });
    EXPECT_EQ(results(), (std::vector<std::string> { "PUMP-1: Feed pump", "TANK-3:", "ÉCLAIR-4:" }));
    EXPECT_EQ(s.Label4.caption(), "3 Matches.");

    select("PUMP-1");
    driver.on_modal("frmRename", [](forms::Form& form) {
        auto& w = static_cast<items::frmRename&>(form);
        w.Text2.set_text("ZULU-1", forms::FireEvents::Yes);
        w.Command1.user_click();
    });
    f.Command59.fire_click();
    EXPECT_EQ(results(), (std::vector<std::string> { "TANK-3:", "ZULU-1: Feed pump", "ÉCLAIR-4:" }));

    select("TANK-3");
    driver.answer(forms::vbYes);
    f.Command3.fire_click();
    EXPECT_EQ(results(), (std::vector<std::string> { "ZULU-1: Feed pump", "ÉCLAIR-4:" }));
    EXPECT_EQ(s.Label4.caption(), "2 Matches.");
    EXPECT_TRUE(s.visible());
}

// The detached window beside another copy of the program: as the person
// switches to it, its results take in what the other copy changed since the
// search (a result renamed there listed under its new identifier, an item
// added there that matches listed, one that no longer matches gone), and a
// click on a result the other copy renamed since goes to the item under its
// new identifier. Nothing says an item is gone.
TEST_F(SearchTest, DetachedResultsFollowAnotherCopysRenamesAndAdditions)
{
    auto& s = search_detached("-");
    const auto results = [&s] { return SearchTest::results(s); };
    ASSERT_EQ(results().size(), 4u);
    driver.clear_boxes();

    execute("UPDATE Equip SET e_ID = 'PUMP-1X' WHERE e_ID = 'PUMP-1'");
    execute("UPDATE Equip SET e_ID = 'TANK3' WHERE e_ID = 'TANK-3'"); // no "-" left
    execute("INSERT INTO Equip (e_ID, e_Desc) VALUES ('NEW-5', 'ADDED ELSEWHERE')");
    execute("INSERT INTO Equip (e_ID, e_Desc) VALUES ('OTHER', 'NO MATCH')");
    s.on_window_activated();
    EXPECT_EQ(results(), (std::vector<std::string> { "NEW-5: ADDED ELSEWHERE", "PUMP-1X: Feed pump",
                             "VALVE-2:  Gate valve", "ÉCLAIR-4:" }));
    EXPECT_EQ(s.Label4.caption(), "4 Matches.");
    EXPECT_TRUE(driver.boxes().empty());

    // Renamed again elsewhere, and clicked before the window took it in.
    execute("UPDATE Equip SET e_ID = 'VALVE-2B' WHERE e_ID = 'VALVE-2'");
    s.List1.set_list_index(2, forms::FireEvents::Yes);
    EXPECT_TRUE(driver.boxes().empty());
    EXPECT_EQ(f.List1.text(), "VALVE-2B:  Gate valve");
    EXPECT_EQ(f.Text1.text(), "VALVE-2B");
    EXPECT_EQ(results(), (std::vector<std::string> { "NEW-5: ADDED ELSEWHERE", "PUMP-1X: Feed pump",
                             "VALVE-2B:  Gate valve", "ÉCLAIR-4:" }));

    // Nothing changed since: nothing of the items is read.
    test_support::CountedStatements statements;
    s.on_window_activated();
    EXPECT_EQ(statements.reading("Equip"), 0);
}

}
}
