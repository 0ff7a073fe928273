// Two copies of the program on one site: the other copy deletes (or
// renames) an item this one lists or shows. Wherever this copy meets the
// item again, it says once that it does not exist and lets it go everywhere;
// then the user goes on, and every other item shows and acts as any item
// does. Also what a failed rebuild or read of the listing leaves: no card
// whose buttons would act on blank fields.

#include "DeletedItemFixture.h"

#include "alerts/frmEMail.h"
#include "listing/DeletedItems.h"
#include "listing/ListingServices.h"
#include "listing/hierarchy/frmHierarchy.h"
#include "printing/PrintFlags.h"
#include "printing/ItemSheet.h"
#include "printing/PrintTemplate.h"
#include "platform/forms/Windows.h"
#include "views/frmBarCode.h"
#include "views/frmEquipDetail.h"
#include "views/frmSearch.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace startup::testing {
namespace {

constexpr int kCtrl = 2;
constexpr int kKeyF = 70;

class DeletedItemTest : public DeletedItemFixture {
protected:
    // The user goes on to other items, by a click, an arrow and a double
    // click: each shows as any item does.
    void expect_other_items_work()
    {
        click_entry("A002");
        expect_shown_as_any_item("A002", "PUMP TWO");
        f().List1.set_focus();
        f().press_key(forms::vbKeyDown);
        expect_shown_as_any_item("A004", "MOTOR");
        ASSERT_TRUE(listed("A009"));
        f().List1.user_dbl_click_row(row_of("A009"));
        expect_shown_as_any_item("A009", "LIFT");
    }
};

// Each way the program meets an item another copy deleted: one box, the item
// let go of, the card it showed gone with its buttons; and every other item
// shows and prints after it.
TEST_F(DeletedItemTest, WhereverAnItemIsFoundGoneItIsSaidOnceAndEveryOtherItemStillShows)
{
    add_item("A002", "PUMP TWO", "NORTH");
    add_item("A004", "MOTOR", "SOUTH");
    add_item("A009", "LIFT", "EAST");
    struct Case {
        const char* way;
        const char* gone;            // the item another copy deletes or renames
        const char* shown;           // the item shown before; "" leaves it as it is
        std::function<void()> meet;  // the other copy's change, and how this copy meets it
        bool shownGoes = true;       // the card shown goes with the item
        std::function<void()> before = {}; // what this copy does before the other copy's change
    };
    const auto deleted_then = [this](const char* id, std::function<void()> meet) {
        return [this, id, meet] {
            deleted_elsewhere(id);
            meet();
        };
    };
    const std::vector<Case> cases = {
        { "a click on its entry", "B01", "B01", deleted_then("B01", [this] { click_entry("B01"); }) },
        { "Ctrl+F to it", "B02", "A002", // the search selects it, and A002's card goes with the load
            deleted_then("B02",
                [this] {
                    driver.on_modal("frmSearchItem", [](forms::Form& w) {
                        auto& box = static_cast<views::frmSearchItem&>(w);
                        box.Text1.set_text("B02", forms::FireEvents::Yes);
                        box.press_key(forms::vbKeyReturn);
                    });
                    f().press_key(kKeyF, kCtrl);
                }) },
        { "a click on its node in the tree, then the list view", "B03", "B03",
            deleted_then("B03",
                [this] {
                    for (int i = 1; i <= f().TV1.count(); ++i)
                        if (listing::NodeItemId(f().TV1.node(i)) == "B03" && f().TV1.node(i).parent()) {
                            f().TV1.user_click_node(f().TV1.node(i));
                            break;
                        }
                    f().Command54.user_click();
                }),
            true, [this] { f().Command53.user_click(); } },
        { "GO in the hierarchy on its node", "B04", "B04",
            [this] {
                driver.on_modal("frmHierarchy", [this](forms::Form& form) {
                    auto& w = static_cast<listing::frmHierarchy&>(form);
                    w.Command4.user_click();
                    deleted_elsewhere("B04");
                    for (int i = 1; i <= w.TV1.count(); ++i)
                        if (listing::NodeItemId(w.TV1.node(i)) == "B04") {
                            w.TV1.user_click_node(w.TV1.node(i));
                            break;
                        }
                    w.cmdGO.user_click();
                    EXPECT_TRUE(w.visible()) << "no jump to an item that is gone";
                    w.Command25.user_click();
                });
                f().Command47.user_click();
            } },
        { "UNDO of an edit of it", "B05", "B05", deleted_then("B05", [this] { f().Command25.user_click(); }), true,
            [this] { f().Command4.user_click(); } },
        { "MAIL of it", "B06", "B06",
            deleted_then("B06",
                [this] {
                    driver.on_modal("frmEMail", [this](forms::Form& form) {
                        auto& w = static_cast<alerts::frmEMail&>(form);
                        w.Option5.set_value(true, forms::FireEvents::Yes);
                        w.Text1.set_text("bob@example.test", forms::FireEvents::Yes);
                        driver.answer(forms::vbYes);
                        w.cmdSend.user_click();
                        EXPECT_FALSE(w.loaded() && w.visible()) << "the send ends by closing the window";
                    });
                    f().cmdMail.user_click();
                }) },
        { "PRINT of it", "B07", "B07", deleted_then("B07", [this] { f().Command20.user_click(); }) },
        { "TMPL of it", "B08", "B08", deleted_then("B08", [this] { f().Command14.user_click(); }) },
        { "its result in the Search window", "B09", "A002",
            [this] {
                driver.on_modal("frmSearch", [this](forms::Form& form) {
                    auto& w = static_cast<views::frmSearch&>(form);
                    w.Text1.set_text("B09", forms::FireEvents::Yes);
                    w.Command1.user_click();
                    ASSERT_EQ(w.List1.list_count(), 1);
                    deleted_elsewhere("B09");
                    w.List1.user_click_row(0);
                    EXPECT_EQ(w.List1.list_count(), 0) << "the result leaves the results";
                    EXPECT_EQ(w.Label4.caption(), "0 Matches.");
                    EXPECT_TRUE(w.visible()) << "the window stays open";
                    w.Command15.user_click();
                });
                f().Command19.user_click();
            },
            false },
        { "the i beside its child's Parent Item", "B10", "C10",
            deleted_then("B10",
                [this] {
                    EXPECT_EQ(f().Combo17.text(), "B10 : GONE");
                    f().Command49.user_click();
                }),
            false },
    };
    for (const Case& c : cases) {
        add_item(c.gone, "GONE");
        const std::string child = std::string("C") + (c.gone + 1);
        if (std::string(c.shown) == child) {
            add_item(child, "CHILD");
            execute(equipment_db(), "UPDATE Equip SET ParentItem = ? WHERE e_ID = ?", { std::string(c.gone), child });
        }
    }
    execute(equipment_db(), "INSERT INTO eTemplate (etName) VALUES ('PUMPS')");
    execute(equipment_db(), "INSERT INTO UTemplate (uTemplate, FieldNum, FieldTitle) VALUES ('PUMPS', '1', 'FLOW')");
    execute(equipment_db(), "UPDATE Equip SET eTemplate = 'PUMPS' WHERE e_ID = 'B08'");
    execute(equipment_db(), "INSERT INTO TemplateValue (uTemplate, eID, FieldNum, FieldValue) "
                            "VALUES ('PUMPS', 'B08', '1', '40 L/MIN')");
    ASSERT_FALSE(start());

    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        if (*c.shown)
            click_entry(c.shown);
        if (c.before)
            c.before();
        const int count = f().List1.list_count();
        ASSERT_TRUE(listed(c.gone));
        driver.clear_boxes();
        const std::size_t printed = driver.print_jobs().size();

        c.meet();

        EXPECT_EQ(boxes_but_questions(),
            std::vector<std::string> { "ID Not Found: Equipment ID " + std::string(c.gone) + " does not exist." });
        EXPECT_FALSE(listed(c.gone));
        EXPECT_EQ(f().List1.list_count(), count - 1);
        EXPECT_EQ(f().Label12.caption(), std::to_string(count - 1));
        EXPECT_TRUE(error_lines().empty()) << error_lines().front();
        if (c.shownGoes) {
            expect_no_item_shown();
            EXPECT_EQ(f().List1.list_index(), -1);
        } else if (*c.shown) {
            EXPECT_EQ(f().Text1.text(), c.shown) << "the item shown stays";
            EXPECT_TRUE(f().Picture9.visible());
        }
        EXPECT_EQ(driver.print_jobs().size(), printed) << "nothing of the item that is gone is printed";
        EXPECT_FALSE(forms::is_loaded<alerts::frmEMail>());

        expect_other_items_work();
    }
    EXPECT_EQ(std::count(driver.modal_windows_shown().begin(), driver.modal_windows_shown().end(), "frmTemplate"), 0)
        << "no template window of an item that is gone";
    EXPECT_EQ(std::count(driver.modal_windows_shown().begin(), driver.modal_windows_shown().end(), "frmEquipDetail"),
        0)
        << "no empty details card";
}

// Another copy renamed the shown item's parent (its children's parent
// field with it, as a rename does): the "i" beside the Parent Item follows
// the rename and shows the parent's card under its new identifier, and the
// listing lists it so; nothing says it is gone.
TEST_F(DeletedItemTest, TheParentsDetailsFollowARenameByAnotherCopy)
{
    add_item("B11", "PARENT");
    add_item("C11", "CHILD");
    execute(equipment_db(), "UPDATE Equip SET ParentItem = 'B11' WHERE e_ID = 'C11'");
    ASSERT_FALSE(start());
    click_entry("C11");
    ASSERT_EQ(f().Combo17.text(), "B11 : PARENT");
    const int count = f().List1.list_count();
    execute(equipment_db(), "UPDATE Equip SET e_ID = 'B21' WHERE e_ID = 'B11'");
    execute(equipment_db(), "UPDATE Equip SET ParentItem = 'B21' WHERE ParentItem = 'B11'");
    driver.clear_boxes();
    std::string card;
    driver.on_modal("frmEquipDetail", [&](forms::Form& form) {
        auto& details = static_cast<views::frmEquipDetail&>(form);
        card = details.Text1.text();
        details.Command25.user_click();
    });

    f().Command49.user_click();
    EXPECT_TRUE(boxes_but_questions().empty());
    EXPECT_EQ(card, "B21");
    EXPECT_EQ(f().Combo17.text(), "B21 : PARENT");
    EXPECT_TRUE(listed("B21"));
    EXPECT_FALSE(listed("B11"));
    EXPECT_EQ(f().List1.list_count(), count);
    EXPECT_EQ(f().Text1.text(), "C11");
    EXPECT_TRUE(f().Picture9.visible());
}

// After the parent's "i" finds the parent gone, the child's card shows what
// is stored: another copy's DELETE made the child a top-level item. A second
// "i" has nothing to show, and EDIT and SAVE store the child.
TEST_F(DeletedItemTest, AfterTheParentsDetailsFindItGoneTheChildsCardShowsWhatIsStored)
{
    add_item("A002", "PUMP TWO");
    add_item("C002", "CHILD");
    execute(equipment_db(), "UPDATE Equip SET ParentItem = 'A002' WHERE e_ID = 'C002'");
    ASSERT_FALSE(start());
    click_entry("C002");
    EXPECT_EQ(f().Combo17.text(), "A002 : PUMP TWO");
    deleted_elsewhere("A002");
    execute(equipment_db(), "UPDATE Equip SET ParentItem = '' WHERE ParentItem = 'A002'");
    driver.clear_boxes();

    f().Command49.user_click();
    EXPECT_EQ(boxes_but_questions(), std::vector<std::string> { "ID Not Found: Equipment ID A002 does not exist." });
    EXPECT_FALSE(listed("A002"));
    EXPECT_EQ(f().Text1.text(), "C002");
    EXPECT_EQ(f().Combo17.text(), " ");
    EXPECT_TRUE(f().Picture9.visible());

    driver.clear_boxes();
    f().Command49.user_click();
    EXPECT_TRUE(driver.boxes().empty()) << "no parent, nothing to show";

    f().Command4.user_click(); // EDIT
    f().Text3.set_text("M-2", forms::FireEvents::Yes);
    f().Command26.user_click(); // SAVE
    EXPECT_EQ(boxes_but_questions(), std::vector<std::string> { "Success: Record updated successfully." });
    EXPECT_TRUE(error_lines().empty());
}

// A rebuild of the listing that failed, and a click whose item could not be
// read, leave blank fields: no button that acts on an item stays enabled
// over them. Once the file is readable again, the next entry chosen shows
// its item with its buttons.
TEST_F(DeletedItemTest, AFailedRebuildOrReadLeavesNoButtonThatActsOnAnItem)
{
    add_item("A002", "PUMP TWO");
    add_item("A004", "MOTOR");
    add_item("A009", "LIFT");
    ASSERT_FALSE(start());
    const fs::path away = site.data() / "away.mdb";
    struct Case {
        const char* failure;
        const char* code;
        std::function<void()> act;
    };
    const Case cases[] = {
        { "a click whose item cannot be read", "KD120", [this] { click_entry("A004"); } },
        { "a rebuild of the listing", "KD119", [this] { f().Combo1.user_choose(0); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failure);
        click_entry("A002");
        ASSERT_TRUE(f().Picture9.visible());
        fs::rename(equipment_db(), away);
        driver.clear_boxes();
        c.act();
        fs::rename(away, equipment_db());

        ASSERT_FALSE(driver.boxes().empty());
        EXPECT_EQ(driver.boxes().back().title, std::string(c.code) + " : Retrieval Error");
        EXPECT_EQ(f().Text1.text(), "");
        expect_no_item_to_act_on();

        if (f().List1.list_count() == 0)
            f().Combo1.user_choose(0); // the emptied listing comes back with a rebuild
        click_entry("A009");
        expect_shown_as_any_item("A009", "LIFT");
        expect_other_items_work();
    }
}

// A rebuild of the listing that failed (KD119) leaves it shown and empty;
// once the file is back each way to an item works: Ctrl+F shows the item
// with the listing and the focus in it, keys typed then go to the listing,
// never into a filter, and F12 opens the bar-code window. A failure while
// the focus was in the listing leaves the focus there.
TEST_F(DeletedItemTest, AfterAFailedRebuildEveryWayToAnItemWorksOnceTheFileIsBack)
{
    add_item("A002", "PUMP TWO");
    add_item("A004", "MOTOR");
    add_item("A009", "LIFT");
    ASSERT_FALSE(start());
    const fs::path away = site.data() / "away.mdb";
    const auto answer = [this](const char* window, const char* id) {
        driver.on_modal(window, [id](forms::Form& w) {
            auto* box = dynamic_cast<forms::TextBox*>(w.find("Text1"));
            ASSERT_NE(box, nullptr);
            box->set_text(id, forms::FireEvents::Yes);
            w.press_key(forms::vbKeyReturn);
        });
    };
    struct Case {
        const char* failure;
        bool focusInListing; // where the focus was when the rebuild failed
        std::function<void()> rebuild;
    };
    const Case cases[] = {
        { "a filter chosen with the mouse", false, [this] { f().Combo1.user_choose(1); } },
        // as the category chart's jump to a category does
        { "a filter changed by the program", true,
            [this] { f().Combo1.set_text("GENERAL", forms::FireEvents::Yes); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failure);
        f().Combo1.user_choose(0); // " ALL CATEGORIES"
        click_entry("A002");
        ASSERT_EQ(f().active_control(), &f().List1);
        fs::rename(equipment_db(), away);
        driver.clear_boxes();
        c.rebuild();
        fs::rename(away, equipment_db());
        ASSERT_EQ(box_titles(), std::vector<std::string> { "KD119 : Retrieval Error" });
        ASSERT_EQ(f().Combo1.text(), "GENERAL");
        expect_no_item_shown();
        EXPECT_TRUE(f().Picture3.visible()) << "the listing is shown, empty";
        EXPECT_EQ(f().List1.list_count(), 0);
        if (c.focusInListing) {
            EXPECT_EQ(f().active_control(), &f().List1);
            f().type_text("R");
            EXPECT_EQ(f().Combo1.text(), "GENERAL") << "typed into a filter";
        }

        driver.clear_boxes();
        answer("frmSearchItem", "A009");
        f().press_key(kKeyF, kCtrl);
        EXPECT_TRUE(driver.boxes().empty()) << driver.boxes().front().title;
        EXPECT_TRUE(f().Picture3.visible());
        EXPECT_EQ(f().List1.text(), "A009: LIFT");
        EXPECT_EQ(f().active_control(), &f().List1);
        f().type_text("R");
        EXPECT_EQ(f().Combo1.text(), "GENERAL") << "typed into a filter";
        expect_shown_as_any_item("A009", "LIFT");

        const std::size_t modals = driver.modal_windows_shown().size();
        answer("frmBarCode", "A004");
        f().press_key(forms::vbKeyF12);
        ASSERT_EQ(driver.modal_windows_shown().size(), modals + 1) << "F12 opens the bar-code window";
        EXPECT_EQ(driver.modal_windows_shown().back(), "frmBarCode");
        expect_shown_as_any_item("A004", "MOTOR");
        expect_other_items_work();
    }
}

}
}
