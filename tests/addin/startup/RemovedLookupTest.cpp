// Two copies of the program on one site: the other copy removes (or adds)
// lookup values (categories, buildings, operating statuses) that this copy's
// lists still offer. A write that names a removed value stores nothing and
// names it; a list offers what is stored when it is used; a value found gone
// when chosen is said and leaves every list.

#include "CountedStatements.h"
#include "StartUpFixture.h"

#include "admintools/frmDefaults.h"
#include "admintools/frmXFer.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Conversions.h"
#include "reports/frmResource.h"
#include "settings/frmAdmin.h"
#include "transfer/frmExport.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace startup::testing {
namespace {

using Entries = std::vector<std::string>;

constexpr const char* kChanged = "Changed by Another User";

class RemovedLookupTest : public StartUpFixture {
protected:
    RemovedLookupTest()
    {
        for (const char* category : { "ELECTRICAL", "PUMPS", "MOTORS" })
            execute(equipment_db(), "INSERT INTO Class (Class) VALUES (?)", { std::string(category) });
        for (const char* building : { "BLDG A", "BLDG C" })
            execute(equipment_db(), "INSERT INTO Building (Building) VALUES (?)", { std::string(building) });
        execute(equipment_db(), "INSERT INTO OpStatus (Op_Status, OpState) VALUES ('STANDBY', '1')");
        execute(equipment_db(),
            "INSERT INTO Equip (e_ID, e_Desc, e_Cat, e_Status, e_Bldg) "
            "VALUES ('EQ-006', 'STANDBY MOTOR', 'MOTORS', 'STANDBY', 'BLDG C')");
        auto db = dao::OpenDatabase(equipment_db().string());
        for (int i = 1; i <= 50; ++i)
            db.Execute("INSERT INTO Equip (e_ID, e_Desc, e_Cat, e_Bldg) VALUES (?, ?, 'ELECTRICAL', 'BLDG A')",
                dao::dbFailOnError, { "EL-" + std::to_string(100 + i), "PANEL " + std::to_string(i) });
        db.Close();
    }

    // What another copy's lookup editor leaves in the file.
    void other_copy(const std::string& sql) { execute(equipment_db(), sql); }

    int count(const std::string& sql)
    {
        auto db = dao::OpenDatabase(equipment_db().string());
        auto rs = db.OpenRecordset(sql);
        const int n = static_cast<int>(vb::CLng(rs.Fields(0L).Value()));
        rs.Close();
        db.Close();
        return n;
    }

    static int index_of(const forms::ComboBox& list, const std::string& entry)
    {
        for (int i = 0; i < list.list_count(); ++i)
            if (list.list(i) == entry)
                return i;
        return -1;
    }
    static bool offers(const forms::ComboBox& list, const std::string& entry) { return index_of(list, entry) >= 0; }

    void click_entry(const std::string& entry)
    {
        const int row = index_of_row(entry);
        ASSERT_GE(row, 0) << entry;
        f().List1.user_click_row(row);
    }
    int index_of_row(const std::string& entry)
    {
        for (int i = 0; i < f().List1.list_count(); ++i)
            if (f().List1.list(i) == entry)
                return i;
        return -1;
    }

    // The lists of this copy's main window that hold the value's list.
    std::vector<forms::ComboBox*> lists_of(const std::string& value)
    {
        if (value == "BLDG C")
            return { &f().Combo12, &f().Combo21 };
        if (value == "STANDBY")
            return { &f().Combo3, &f().Combo22 };
        return { &f().Combo2, &f().Combo1 };
    }
};

// COPY of an item whose category, status and building another copy removed
// from their lists: nothing is stored, one box names the three, every list
// lets them go and the fields that held them are emptied for another pick;
// the next SAVE stores. The item copied still shows what it holds.
TEST_F(RemovedLookupTest, CopyNamingValuesAnotherCopyRemovedStoresNothingAndNamesThem)
{
    ASSERT_FALSE(start());
    click_entry("EQ-006: STANDBY MOTOR");
    ASSERT_EQ(f().Combo12.text(), "BLDG C");
    other_copy("DELETE FROM Building WHERE Building = 'BLDG C'");
    other_copy("DELETE FROM Class WHERE Class = 'MOTORS'");
    other_copy("DELETE FROM OpStatus WHERE Op_Status = 'STANDBY'");
    driver.clear_boxes();

    f().Command1.user_click(); // COPY
    f().Text1.set_text("EQ-106", forms::FireEvents::Yes);
    f().Command26.user_click(); // SAVE

    EXPECT_EQ(box_titles(), Entries { kChanged });
    EXPECT_EQ(driver.last_box().text,
        "The category \"MOTORS\", the operating status \"STANDBY\" and the building \"BLDG C\" are no longer in "
        "their lists. Nothing was saved. Pick others and save again.");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Equip WHERE e_ID = 'EQ-106'"), 0);
    EXPECT_EQ(mainwindow::edit_mode_state().gEditMode, "ADD") << "still copying";
    EXPECT_EQ(f().Text1.text(), "EQ-106");
    EXPECT_EQ(f().Combo2.text(), "");
    EXPECT_EQ(f().Combo3.text(), " ");
    EXPECT_EQ(f().Combo12.text(), " ");
    for (const char* gone : { "MOTORS", "STANDBY", "BLDG C" })
        for (const forms::ComboBox* list : lists_of(gone))
            EXPECT_FALSE(offers(*list, gone)) << list->name() << " offers " << gone;

    driver.clear_boxes();
    f().Combo2.set_text("ELECTRICAL", forms::FireEvents::Yes);
    f().Command26.user_click();
    EXPECT_EQ(box_titles(), Entries { "Success" });
    EXPECT_EQ(count("SELECT COUNT(*) FROM Equip WHERE e_ID = 'EQ-106' AND e_Cat = 'ELECTRICAL' "
                    "AND Nz(e_Bldg, '') = '' AND Nz(e_Status, '') = ''"),
        1);

    click_entry("EQ-006: STANDBY MOTOR");
    EXPECT_EQ(f().Combo2.text(), "MOTORS") << "an item keeps the values it was saved with";
    EXPECT_EQ(f().Combo12.text(), "BLDG C");
}

// The category transfer into a category another copy's lookup editor
// removed meanwhile moves nothing and names it; the window stays, its lists
// without it, and the next transfer moves the items.
TEST_F(RemovedLookupTest, TransferIntoACategoryAnotherCopyRemovedMovesNothing)
{
    ASSERT_FALSE(start());
    driver.on_modal("frmResource", [this](forms::Form& chart) {
        driver.on_modal("frmXFer", [this](forms::Form& form) {
            auto& w = static_cast<admintools::frmXFer&>(form);
            w.Combo1.user_choose(index_of(w.Combo1, "ELECTRICAL"));
            w.Combo2.user_choose(index_of(w.Combo2, "PUMPS"));
            other_copy("DELETE FROM Class WHERE Class = 'PUMPS'");
            driver.clear_boxes();
            w.Command2.user_click();

            EXPECT_EQ(box_titles(), Entries { kChanged });
            EXPECT_EQ(driver.last_box().text,
                "The category \"PUMPS\" is no longer in its list. Nothing was transferred. "
                "Pick another category and transfer again.");
            EXPECT_EQ(count("SELECT COUNT(*) FROM Equip WHERE e_Cat = 'PUMPS'"), 0);
            EXPECT_EQ(count("SELECT COUNT(*) FROM Equip WHERE e_Cat = 'ELECTRICAL'"), 50);
            ASSERT_TRUE(forms::is_loaded<admintools::frmXFer>() && w.visible()) << "the window stays";
            EXPECT_EQ(w.Combo2.text(), "");
            EXPECT_FALSE(offers(w.Combo1, "PUMPS"));
            EXPECT_FALSE(offers(w.Combo2, "PUMPS"));

            driver.clear_boxes();
            driver.on_modal("frmResource", [](forms::Form& again) { again.unload(); }); // shown again, after
            w.Combo2.user_choose(index_of(w.Combo2, "GENERAL"));
            w.Command2.user_click();
            EXPECT_EQ(box_titles(), Entries { "Success" });
        });
        static_cast<reports::frmResource&>(chart).Command2.user_click();
        if (forms::is_loaded<reports::frmResource>())
            static_cast<reports::frmResource&>(chart).Command5.user_click();
    });
    f().Label12.user_click(); // the count opens the category breakdown
    EXPECT_EQ(count("SELECT COUNT(*) FROM Equip WHERE e_Cat = 'GENERAL'"), 50);
    EXPECT_FALSE(offers(f().Combo1, "PUMPS"));
    EXPECT_FALSE(offers(f().Combo2, "PUMPS"));
}

// The listing's filters offer what is stored when they are used: a value
// another copy added is there as the list drops down or takes the focus, and
// a value it removed, chosen from a list that still showed it, is said,
// leaves every list and puts the filter back on all items.
TEST_F(RemovedLookupTest, AFilterOffersWhatIsStoredWhenItIsUsed)
{
    ASSERT_FALSE(start());
    const int everyItem = f().List1.list_count();
    f().Combo1.set_focus(); // the user is in the filter already
    other_copy("INSERT INTO Class (Class) VALUES ('VALVES')");
    other_copy("DELETE FROM Class WHERE Class = 'PUMPS'");
    other_copy("INSERT INTO Building (Building) VALUES ('BLDG D')");
    ASSERT_TRUE(offers(f().Combo1, "PUMPS"));
    driver.clear_boxes();

    f().Combo1.user_choose(index_of(f().Combo1, "PUMPS")); // by a key, from the list as it was
    EXPECT_EQ(box_titles(), Entries { kChanged });
    EXPECT_EQ(driver.last_box().text, "The category \"PUMPS\" was removed from its list by another user.");
    EXPECT_EQ(f().Combo1.text(), " ALL CATEGORIES");
    EXPECT_EQ(f().List1.list_count(), everyItem);
    EXPECT_EQ(f().Label12.caption(), std::to_string(everyItem));
    EXPECT_FALSE(offers(f().Combo1, "PUMPS"));
    EXPECT_FALSE(offers(f().Combo2, "PUMPS"));

    driver.clear_boxes();
    f().Combo1.on_drop_down(); // as the list drops down
    ASSERT_TRUE(offers(f().Combo1, "VALVES"));
    EXPECT_TRUE(offers(f().Combo2, "VALVES")) << "the item's field follows too";
    f().Combo1.user_choose(index_of(f().Combo1, "VALVES"));
    EXPECT_EQ(f().List1.list_count(), 0);
    EXPECT_FALSE(offers(f().Combo21, "BLDG D"));
    f().Combo21.set_focus();
    EXPECT_TRUE(offers(f().Combo21, "BLDG D"));
    EXPECT_TRUE(driver.boxes().empty());
}

// A lookup list used again reads its table only when another copy changed
// it since: a list dropped down or given the focus after nothing changed
// reads nothing, and after another copy's change one read brings every list
// of the table up to date.
TEST_F(RemovedLookupTest, AListUsedAgainReadsItsTableOnlyAfterAChange)
{
    ASSERT_FALSE(start());
    f().Combo1.on_drop_down();
    f().Combo21.set_focus();
    test_support::CountedStatements reads;
    f().Combo1.on_drop_down();
    f().Combo1.set_focus();
    f().Combo21.set_focus();
    f().Combo1.on_drop_down();
    EXPECT_EQ(reads.reading("Class"), 0) << "nobody changed the categories";
    EXPECT_EQ(reads.reading("Building"), 0);

    other_copy("INSERT INTO Class (Class) VALUES ('VALVES')");
    reads.clear();
    f().Combo1.on_drop_down();
    EXPECT_EQ(reads.reading("Class"), 1);
    EXPECT_TRUE(offers(f().Combo1, "VALVES"));
    EXPECT_TRUE(offers(f().Combo2, "VALVES")) << "the item's field follows too";
    f().Combo1.on_drop_down();
    EXPECT_EQ(reads.reading("Class"), 1);
    EXPECT_EQ(reads.reading("Building"), 0);

    other_copy("DELETE FROM Class WHERE Class = 'PUMPS'");
    reads.clear();
    f().Combo1.on_drop_down();
    EXPECT_EQ(reads.reading("Class"), 1);
    EXPECT_FALSE(offers(f().Combo1, "PUMPS"));
    EXPECT_FALSE(offers(f().Combo2, "PUMPS"));
    EXPECT_TRUE(driver.boxes().empty());
}

// DATA EXPORT's category list offers what is stored when it is used, as the
// listing's filter does: a category another copy added is there as the list
// drops down, and one it removed, chosen from the list as it was, is said
// once and leaves every list, the choice back on all categories.
TEST_F(RemovedLookupTest, DataExportsCategoryListOffersWhatIsStoredWhenItIsUsed)
{
    ASSERT_FALSE(start());
    other_copy("INSERT INTO Class (Class) VALUES ('VALVES')");
    other_copy("DELETE FROM Class WHERE Class = 'PUMPS'");
    driver.clear_boxes();
    Entries before;
    Entries after;
    std::string chosen;
    driver.on_modal("frmAdmin", [&](forms::Form& form) {
        driver.on_modal("frmExport", [&](forms::Form& exporting) {
            auto& w = static_cast<transfer::frmExport&>(exporting);
            before = entries(w.Combo1);
            w.Combo1.set_text("PUMPS", forms::FireEvents::Yes); // from the list as it was
            w.Combo1.on_drop_down(); // as the list drops down
            after = entries(w.Combo1);
            chosen = w.Combo1.text();
            w.Command15.user_click();
        });
        static_cast<settings::frmAdmin&>(form).Command6.user_click(); // DATA EXPORT
        form.hide();
    });
    f().Command21.user_click(); // ADMIN

    EXPECT_EQ(std::count(before.begin(), before.end(), "PUMPS"), 1) << "the list as the window opened";
    EXPECT_EQ(std::count(after.begin(), after.end(), "VALVES"), 1);
    EXPECT_EQ(std::count(after.begin(), after.end(), "PUMPS"), 0);
    EXPECT_EQ(chosen, " ALL CATEGORIES");
    EXPECT_EQ(box_titles(), Entries { kChanged });
    EXPECT_EQ(driver.last_box().text, "The category \"PUMPS\" was removed from its list by another user.");
    EXPECT_TRUE(offers(f().Combo1, "VALVES")) << "the listing's filter follows";
    EXPECT_FALSE(offers(f().Combo1, "PUMPS"));
}

// SET DEFAULTS offers what is stored when it opens, though its window was
// loaded, hidden, at the start.
TEST_F(RemovedLookupTest, SetDefaultsOffersWhatIsStoredWhenItOpens)
{
    ASSERT_FALSE(start());
    other_copy("INSERT INTO Class (Class) VALUES ('VALVES')");
    other_copy("DELETE FROM Class WHERE Class = 'PUMPS'");
    Entries presets;
    Entries startup;
    driver.on_modal("frmAdmin", [&](forms::Form& form) {
        driver.on_modal("frmDefaults", [&](forms::Form& defaults) {
            auto& w = static_cast<admintools::frmDefaults&>(defaults);
            presets = entries(w.Combo5);
            startup = entries(w.Combo1);
            w.Command5.user_click();
        });
        static_cast<settings::frmAdmin&>(form).Command4.user_click();
        form.hide();
    });
    f().Command21.user_click(); // ADMIN
    for (const Entries* list : { &presets, &startup }) {
        EXPECT_EQ(std::count(list->begin(), list->end(), "VALVES"), 1);
        EXPECT_EQ(std::count(list->begin(), list->end(), "PUMPS"), 0);
    }
}

}
}
