#include "ItemToolsFixture.h"

#include "attachments/ConnectAttachments.h"
#include "attachments/frmAttach.h"
#include "items/frmRename.h"
#include "platform/forms/Windows.h"
#include "support/JoinedRows.h"
#include "templates/ConnectTemplates.h"
#include "templates/TemplateWindow.h"
#include "templates/frmTemplate.h"

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

// An older file, or another program, can hold two items whose identifiers
// differ only in letter case ('abc' and 'ABC'), though the program itself
// stores identifiers upper-cased and refuses such a second item. Each row
// of the listing opens its own item, and EDIT, DEL and REN act on that one
// alone: its own row, and the rows that name it exactly as stored (its
// attachments, template values and children), the other item left as it
// was; its attachments and template values are its own in their windows
// too. An item can be renamed to its own identifier in other letter case.

namespace items {
namespace {

using forms::FireEvents;
using Rows = std::vector<std::string>;

class ItemCaseTwinsTest : public testing::ItemToolsFixture {
protected:
    ItemCaseTwinsTest()
    {
        attachments::ConnectAttachments();
        templates::ConnectTemplates();
        services::state().account.gAccessLevel = "2";
        services::state().settings.gSettingsLoaded = true;
        execute("INSERT INTO eTemplate (etName) VALUES ('PUMPS')");
        execute("INSERT INTO UTemplate (uTemplate, FieldNum, FieldTitle) VALUES ('PUMPS', '1', 'SIZE')");
        twin("abc", "LOWER");
        twin("ABC", "UPPER");
        insert({ { "e_ID", "a2" }, { "e_Desc", "SMALL TWO" }, { "e_Cat", "GENERAL" } });
        execute("INSERT INTO eAttach (eID, AttachName, AttachPath, AttachPic) VALUES ('a2', 'A2 MANUAL', '/a2.pdf', '0')");
        insert({ { "e_ID", "Z-a2" }, { "e_Desc", "UNDER A2" }, { "e_Cat", "GENERAL" }, { "ParentItem", "a2" } });
        start_up();
    }

    // An item with an attachment, a template value and a child, each naming
    // it exactly as stored.
    void twin(const std::string& id, const std::string& description)
    {
        insert({ { "e_ID", id }, { "e_Desc", description }, { "e_Cat", "GENERAL" }, { "e_Model", "M-" + description },
            { "eTemplate", "PUMPS" } });
        execute("INSERT INTO eAttach (eID, AttachName, AttachPath, AttachPic) VALUES (?, ?, '/m.pdf', '0')",
            { id, description + " MANUAL" });
        execute("INSERT INTO TemplateValue (uTemplate, eID, FieldNum, FieldValue) VALUES ('PUMPS', ?, '1', ?)",
            { id, description + " VALUE" });
        insert({ { "e_ID", "CHILD-" + description }, { "e_Desc", "CHILD" }, { "e_Cat", "GENERAL" }, { "ParentItem", id } });
    }

    Rows rows(const std::string& sql) { return test_support::joined_rows(equipment_db(), sql); }

    // What the file holds of the twins and of what names them: items with
    // their description and parent, attachments and template values, each
    // with the identifier it names, in the binary order of their texts.
    Rows items() { return sorted(rows("SELECT e_ID, e_Desc, ParentItem FROM Equip")); }
    Rows attachments() { return sorted(rows("SELECT eID, AttachName FROM eAttach")); }
    Rows values() { return sorted(rows("SELECT eID, FieldValue FROM TemplateValue")); }

    static Rows sorted(Rows rows)
    {
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    void select_entry(const std::string& entry)
    {
        for (int i = 0; i < f.List1.list_count(); ++i)
            if (f.List1.list(i) == entry) {
                f.List1.set_list_index(i, FireEvents::Yes);
                driver.clear_boxes();
                return;
            }
        FAIL() << entry << " is not listed";
    }

    // The template window of the shown item, its first value typed and
    // saved; what the window showed before.
    std::string save_template_value(const std::string& typed)
    {
        std::string shown;
        driver.on_modal("frmTemplate", [&](forms::Form& form) {
            auto& w = static_cast<templates::frmTemplate&>(form);
            shown = w.ValueBox(1).text();
            w.Command4.user_click(); // EDIT
            w.ValueBox(1).set_text(typed, FireEvents::Yes);
            w.Command1.user_click(); // SAVE
            w.Command25.user_click();
        });
        templates::OpenTemplateWindow(f.Combo18.text(), templates::TemplateOpening::View);
        return shown;
    }

    // The attachments window of the item in edit, its list emptied and
    // saved; the entries it listed before.
    std::size_t empty_attachments()
    {
        std::size_t listed = 0;
        driver.on_modal("frmAttach", [&](forms::Form& form) {
            auto& w = static_cast<attachments::frmAttach&>(form);
            listed = w.TV1.roots().size();
            while (!w.TV1.roots().empty()) {
                w.TV1.user_click_node(*w.TV1.roots().front());
                w.Command3.fire_click(); // REMOVE
            }
            w.Command26.fire_click(); // SAVE
        });
        f.Command12.fire_click();
        return listed;
    }

    struct Deleted {
        const char* entry;
        const char* id;
        const char* stays;
        Rows items;
        Rows attachments;
        Rows values;
    };

    void expect_delete(const Deleted& d)
    {
        select_entry(d.entry);
        driver.answer(forms::vbYes);
        f.Command3.fire_click(); // DEL
        EXPECT_EQ(box_titles(), (Rows { "Confirm", "Success" }));
        EXPECT_EQ(log_lines(), Rows { std::string("Deleted record: ") + d.id });
        EXPECT_EQ(items(), d.items);
        EXPECT_EQ(attachments(), d.attachments);
        EXPECT_EQ(values(), d.values);
        EXPECT_EQ(f.Label12.caption(), "5");
        select_entry(d.stays);
        EXPECT_TRUE(edit_state().gLoadedItem.loaded());
        EXPECT_EQ(f.List1.text(), d.stays);
    }

    // RENAME with the new identifier typed, then OK; the window is closed
    // when the rename left it open. Whether it stayed open.
    bool rename(const std::string& typed)
    {
        bool stayedOpen = false;
        driver.on_modal("frmRename", [&](forms::Form& form) {
            auto& w = static_cast<frmRename&>(form);
            w.Text2.set_text(typed, FireEvents::Yes);
            w.Command1.user_click();
            if (!forms::is_loaded<frmRename>() || !w.visible())
                return;
            stayedOpen = true;
            w.Command25.user_click();
        });
        f.Command59.fire_click();
        return stayedOpen;
    }
};

TEST_F(ItemCaseTwinsTest, EachEntryOpensItsOwnItem)
{
    EXPECT_EQ(entries(), (Rows { "a2: SMALL TWO", "abc: LOWER", "ABC: UPPER", "CHILD-LOWER: CHILD",
                             "CHILD-UPPER: CHILD", "Z-a2: UNDER A2" }));
    for (const auto& [entry, id, model] : std::vector<std::tuple<std::string, std::string, std::string>> {
             { "ABC: UPPER", "ABC", "M-UPPER" }, { "abc: LOWER", "abc", "M-LOWER" } }) {
        select_entry(entry);
        EXPECT_TRUE(driver.boxes().empty()) << entry;
        EXPECT_EQ(f.Text1.text(), id);
        EXPECT_EQ(f.Text3.text(), model);
        EXPECT_TRUE(edit_state().gLoadedItem.loaded()) << entry;
        EXPECT_EQ(edit_state().gLoadedItem.key(), id);
    }
}

// EDIT and SAVE of either item store its row under the identifier it is
// stored by: upper-cased, one item's would be a second row of the other's.
TEST_F(ItemCaseTwinsTest, EditStoresThePickedItemAlone)
{
    for (const auto& [entry, id, saved] : std::vector<std::tuple<std::string, std::string, std::string>> {
             { "ABC: UPPER", "ABC", "ABC: UPPER SAVED" }, { "abc: LOWER", "abc", "abc: LOWER SAVED" } }) {
        select_entry(entry);
        f.Command4.fire_click(); // EDIT
        ASSERT_EQ(mainwindow::edit_mode_state().gEditMode, "EDIT") << entry;
        f.Text2.set_text(f.Text2.text() + " SAVED", FireEvents::Yes);
        f.Command26.fire_click(); // SAVE
        EXPECT_EQ(box_titles(), Rows { "Success" }) << entry;
        EXPECT_EQ(f.List1.text(), saved);
        EXPECT_EQ(f.Text1.text(), id);
    }
    EXPECT_EQ(items(), (Rows { "ABC|UPPER SAVED|", "CHILD-LOWER|CHILD|abc", "CHILD-UPPER|CHILD|ABC",
                           "Z-a2|UNDER A2|a2", "a2|SMALL TWO|", "abc|LOWER SAVED|" }));
    EXPECT_EQ(attachments(), (Rows { "ABC|UPPER MANUAL", "a2|A2 MANUAL", "abc|LOWER MANUAL" }));
    EXPECT_EQ(values(), (Rows { "ABC|UPPER VALUE", "abc|LOWER VALUE" }));
    EXPECT_EQ(entries(), (Rows { "a2: SMALL TWO", "abc: LOWER SAVED", "ABC: UPPER SAVED", "CHILD-LOWER: CHILD",
                             "CHILD-UPPER: CHILD", "Z-a2: UNDER A2" }));
}

// DEL removes the picked item's rows and frees its children; the other
// item stays stored, listed and openable.
TEST_F(ItemCaseTwinsTest, DeleteOfTheCapitalItemLeavesTheSmallOne)
{
    expect_delete({ "ABC: UPPER", "ABC", "abc: LOWER",
        { "CHILD-LOWER|CHILD|abc", "CHILD-UPPER|CHILD|", "Z-a2|UNDER A2|a2", "a2|SMALL TWO|", "abc|LOWER|" },
        { "a2|A2 MANUAL", "abc|LOWER MANUAL" }, { "abc|LOWER VALUE" } });
}

TEST_F(ItemCaseTwinsTest, DeleteOfTheSmallItemLeavesTheCapitalOne)
{
    expect_delete({ "abc: LOWER", "abc", "ABC: UPPER",
        { "ABC|UPPER|", "CHILD-LOWER|CHILD|", "CHILD-UPPER|CHILD|ABC", "Z-a2|UNDER A2|a2", "a2|SMALL TWO|" },
        { "ABC|UPPER MANUAL", "a2|A2 MANUAL" }, { "ABC|UPPER VALUE" } });
}

// REN renames the picked item's rows alone. The other item's identifier in
// another letter case is taken; the item's own one is no change at all.
TEST_F(ItemCaseTwinsTest, RenameRenamesThePickedItemAlone)
{
    select_entry("abc: LOWER");
    for (const char* taken : { "ABC", " Abc " }) {
        driver.clear_boxes();
        EXPECT_TRUE(rename(taken)) << taken;
        EXPECT_EQ(box_titles(), Rows { "Duplicate Detected" }) << taken;
    }
    select_entry("ABC: UPPER");
    EXPECT_TRUE(rename("abc"));
    EXPECT_EQ(box_titles(), Rows { "Duplicate Detected" });

    select_entry("abc: LOWER");
    EXPECT_FALSE(rename("xyz"));
    EXPECT_EQ(box_titles(), Rows { "Success" });
    EXPECT_EQ(items(), (Rows { "ABC|UPPER|", "CHILD-LOWER|CHILD|XYZ", "CHILD-UPPER|CHILD|ABC", "XYZ|LOWER|",
                           "Z-a2|UNDER A2|a2", "a2|SMALL TWO|" }));
    EXPECT_EQ(attachments(), (Rows { "ABC|UPPER MANUAL", "XYZ|LOWER MANUAL", "a2|A2 MANUAL" }));
    EXPECT_EQ(values(), (Rows { "ABC|UPPER VALUE", "XYZ|LOWER VALUE" }));
    EXPECT_EQ(log_lines(), Rows { "Renamed item: abc to XYZ" });
    EXPECT_EQ(f.List1.text(), "XYZ: LOWER");
    EXPECT_EQ(entries(), (Rows { "a2: SMALL TWO", "ABC: UPPER", "CHILD-LOWER: CHILD", "CHILD-UPPER: CHILD",
                             "XYZ: LOWER", "Z-a2: UNDER A2" }));
}

// An item stored in small letters takes its own identifier upper-cased:
// the same item, no duplicate. So does one of two twins, which then stays
// a twin of the other by another spelling.
TEST_F(ItemCaseTwinsTest, RenameToTheItemsOwnIdentifierInCapitals)
{
    select_entry("a2: SMALL TWO");
    EXPECT_FALSE(rename(" a2"));
    EXPECT_EQ(box_titles(), Rows { "Success" });
    EXPECT_EQ(log_lines(), Rows { "Renamed item: a2 to A2" });
    EXPECT_EQ(rows("SELECT e_ID, ParentItem FROM Equip WHERE e_Desc IN ('SMALL TWO', 'UNDER A2') ORDER BY e_ID"),
        (Rows { "A2|", "Z-a2|A2" }));
    EXPECT_EQ(rows("SELECT eID FROM eAttach WHERE AttachName = 'A2 MANUAL'"), Rows { "A2" });
    EXPECT_EQ(f.List1.text(), "A2: SMALL TWO");
    EXPECT_EQ(f.Text1.text(), "A2");
    EXPECT_EQ(f.Label12.caption(), "6");

    // Once more in capitals: nothing to change.
    driver.clear_boxes();
    EXPECT_TRUE(rename("a2"));
    EXPECT_EQ(box_titles(), Rows { "Duplicate Detected" });
}

// The template window and the attachments window of either item show and
// replace that item's rows alone.
TEST_F(ItemCaseTwinsTest, EachItemsTemplateValuesAndAttachmentsAreItsOwn)
{
    select_entry("abc: LOWER");
    EXPECT_EQ(save_template_value("SMALL"), "LOWER VALUE");
    select_entry("ABC: UPPER");
    EXPECT_EQ(save_template_value("LARGE"), "UPPER VALUE");
    EXPECT_EQ(rows("SELECT eID, FieldValue FROM TemplateValue WHERE FieldNum = '1' ORDER BY FieldValue"),
        (Rows { "ABC|LARGE", "abc|SMALL" }));

    select_entry("ABC: UPPER");
    f.Command4.fire_click(); // EDIT
    EXPECT_EQ(empty_attachments(), 1u);
    f.Command25.fire_click(); // ABORT
    EXPECT_EQ(attachments(), (Rows { "a2|A2 MANUAL", "abc|LOWER MANUAL" }));
    EXPECT_EQ(f.Command12.picture().path(), "empty-page.png");
    select_entry("abc: LOWER");
    EXPECT_EQ(f.Command12.picture().path(), "page-with-note.png");
}

}
}
