// Two copies of the program on one site: the template window's saves write
// only over the titles and values this copy loaded, and never for an item
// the other copy deleted.

#include "TemplateFixture.h"

#include "items/ItemEditState.h"
#include "services/LookupValues.h"

namespace templates::testing {
namespace {

using Lines = std::vector<std::string>;
const std::string kChangedTitle = "Changed by Another User";

class TemplateConflictTest : public TemplateFixture {
protected:
    TemplateConflictTest()
    {
        add_item({ .id = "PUMP-01", .desc = "FEED PUMP" });
        add_item({ .id = "FAN-01", .desc = "FAN" });
        define("PUMPS", { { "1", "VOLTAGE" }, { "2", "COLOUR" } });
        store("PUMPS", "PUMP-01", { { "1", "230" }, { "2", "RED" } });
    }

    // Begins an edit, types a value, lets the other copy act through its own
    // connection, then saves the values.
    void save_values_after(const std::string& otherSql)
    {
        open(TemplateOpening::View, [&](frmTemplate& w) {
            w.Command4.user_click();
            w.ValueBox(2).set_text("BLUE", forms::FireEvents::Yes);
            execute(otherSql);
            w.Command1.user_click();
            typed = w.ValueBox(2).text();
            stillEditing = w.Command1.enabled();
        });
    }

    std::string typed;
    bool stillEditing = false;
};

TEST_F(TemplateConflictTest, ValuesOverAChangeOrADeletedItemAreRefused)
{
    struct Case {
        const char* name;
        const char* otherSql;
        Lines valuesAfter;
    };
    const Case cases[] = {
        { "value changed", "UPDATE TemplateValue SET FieldValue = 'GREEN' WHERE eID = 'PUMP-01' AND FieldNum = '2'",
            { "PUMPS|1|230", "PUMPS|2|GREEN" } },
        { "value added", "INSERT INTO TemplateValue (uTemplate, eID, FieldNum, FieldValue) VALUES "
                         "('PUMPS', 'PUMP-01', '3', 'X')",
            { "PUMPS|1|230", "PUMPS|2|RED", "PUMPS|3|X" } },
        { "item deleted", "DELETE FROM Equip WHERE e_ID = 'PUMP-01'", { "PUMPS|1|230", "PUMPS|2|RED" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        execute("DELETE FROM TemplateValue");
        store("PUMPS", "PUMP-01", { { "1", "230" }, { "2", "RED" } });
        execute("DELETE FROM Equip WHERE e_ID = 'PUMP-01'");
        add_item({ .id = "PUMP-01", .desc = "FEED PUMP" });
        driver.clear_boxes();
        host->clear();

        save_values_after(c.otherSql);

        EXPECT_EQ(box_titles(), Lines { kChangedTitle });
        EXPECT_EQ(values_of("PUMP-01"), c.valuesAfter);
        EXPECT_EQ(typed, "BLUE"); // kept to redo
        EXPECT_TRUE(stillEditing);
        EXPECT_TRUE(log_lines().empty());
    }
}

TEST_F(TemplateConflictTest, ValuesAfterAnotherItemsChangeAreStored)
{
    save_values_after("INSERT INTO TemplateValue (uTemplate, eID, FieldNum, FieldValue) VALUES "
                      "('PUMPS', 'FAN-01', '1', '110')");
    EXPECT_EQ(box_titles(), Lines { "Success" });
    EXPECT_EQ(values_of("PUMP-01")[1], "PUMPS|2|BLUE");
    EXPECT_FALSE(stillEditing);
}

// The values save stamps the item being edited; the stamps are this copy's
// own, so the item's own save afterwards still finds the row it loaded.
TEST_F(TemplateConflictTest, TheItemBeingEditedStillSavesAfterItsValuesAreStamped)
{
    execute("UPDATE Equip SET Last_Updated = '01/02/2020', Updated_By = 'OLD' WHERE e_ID = 'PUMP-01'");
    auto db = dao::OpenDatabase(equipment_db());
    items::edit_state().gLoadedItem = services::LoadedRow::Read(db, "Equip", "e_id", "PUMP-01");
    save_values_after("DELETE FROM TemplateValue WHERE eID = 'NONE'");
    ASSERT_EQ(box_titles(), Lines { "Success" });
    EXPECT_EQ(rows("SELECT Updated_By FROM Equip WHERE e_ID = 'PUMP-01'"), Lines { "JSMITH" });
    EXPECT_TRUE(items::edit_state().gLoadedItem.StillStored(db));
    db.Close();
    items::edit_state().gLoadedItem = {};
}

TEST_F(TemplateConflictTest, TitlesOverAnotherCopysTitlesAreRefused)
{
    open(TemplateOpening::View, [&](frmTemplate& w) {
        w.Command4.user_click();
        w.TitleBox(2).set_text("SHADE", forms::FireEvents::Yes);
        execute("UPDATE UTemplate SET FieldTitle = 'HUE' WHERE uTemplate = 'PUMPS' AND FieldNum = '2'");
        driver.answer(forms::vbYes); // overwrite the existing template
        w.Command2.user_click();
        EXPECT_EQ(w.TitleBox(2).text(), "SHADE");
        EXPECT_TRUE(w.Command2.enabled());
    });
    EXPECT_EQ(box_titles(), (Lines { "Confirm", kChangedTitle }));
    EXPECT_EQ(titles_of("PUMPS"), (Lines { "1|VOLTAGE", "2|HUE" }));
    EXPECT_TRUE(log_lines().empty());
}

// Titles and values that could not be loaded again (an abort's reload
// failed, leaving the boxes as they were) are not saved over: no other copy
// changed them.
TEST_F(TemplateConflictTest, WhatCouldNotBeLoadedIsNotSavedAndTheUserIsToldWhy)
{
    vb::retry_state().gRetryLimit = 1;
    struct Save {
        const char* name;
        std::function<void(frmTemplate&)> command;
    };
    const Save saves[] = {
        { "values", [](frmTemplate& w) {
             w.Command4.user_click();
             w.ValueBox(2).set_text("BLUE", forms::FireEvents::Yes);
             w.Command1.user_click();
             EXPECT_EQ(w.ValueBox(2).text(), "BLUE"); // kept to redo
             EXPECT_TRUE(w.Command1.enabled());
         } },
        { "titles", [](frmTemplate& w) {
             w.Command4.user_click();
             w.TitleBox(2).set_text("SHADE", forms::FireEvents::Yes);
             w.Command2.user_click();
         } },
        { "deletion", [](frmTemplate& w) { w.Command3.user_click(); } },
    };
    for (const Save& save : saves) {
        SCOPED_TRACE(save.name);
        driver.clear_boxes();
        host->clear();
        open(TemplateOpening::View, [&](frmTemplate& w) {
            w.Command4.user_click();
            break_data_folder();
            w.Command5.user_click(); // abort: the reload fails
            EXPECT_EQ(box_titles(), Lines { "KD163: Retrieval Error" });
            services::state().data.gDataPath = (root / "data").string(); // readable again
            driver.clear_boxes();
            host->clear();
            save.command(w);
        });
        EXPECT_EQ(box_titles(), Lines { "Not Loaded" });
        EXPECT_EQ(driver.last_box().text,
            "This template could not be loaded. Nothing was saved. Close the window and open it again.");
        EXPECT_EQ(titles_of("PUMPS"), (Lines { "1|VOLTAGE", "2|COLOUR" }));
        EXPECT_EQ(values_of("PUMP-01"), (Lines { "PUMPS|1|230", "PUMPS|2|RED" }));
        EXPECT_TRUE(log_lines().empty());
    }
}

TEST_F(TemplateConflictTest, DeletingValuesAnotherCopyChangedRemovesNothing)
{
    open(TemplateOpening::View, [&](frmTemplate&) {
        execute("UPDATE TemplateValue SET FieldValue = 'GREEN' WHERE eID = 'PUMP-01' AND FieldNum = '2'");
        driver.answer(forms::vbYes);
        window().Command3.user_click();
    });
    EXPECT_EQ(box_titles(), (Lines { "Confirm", kChangedTitle }));
    EXPECT_EQ(values_of("PUMP-01"), (Lines { "PUMPS|1|230", "PUMPS|2|GREEN" }));
}

// Another copy removes the template from its list, its titles and values
// with it, while this copy edits them: neither save stores anything for a
// template no list has, each says that the template is gone, and every list
// lets it go; the window still aborts and closes.
TEST_F(TemplateConflictTest, SavesForATemplateAnotherCopyRemovedAreRefused)
{
    struct Holder { };
    Lines letGo;
    services::FollowLookups<Holder>([&](const services::LookupChange& change) {
        if (change.removed() && change.list == services::LookupList::Template)
            letGo.push_back(change.value);
    });
    const std::string removedText = "The template \"PUMPS\" is no longer in its list. Nothing was saved.";
    bool closed = false;
    open(TemplateOpening::View, [&](frmTemplate& w) {
        w.Command4.user_click();
        w.ValueBox(2).set_text("BLUE", forms::FireEvents::Yes);
        // What the other copy's lookup editor removes with the template.
        execute("DELETE FROM eTemplate WHERE etName = 'PUMPS'");
        execute("DELETE FROM UTemplate WHERE uTemplate = 'PUMPS'");
        execute("DELETE FROM TemplateValue WHERE uTemplate = 'PUMPS'");
        w.Command1.user_click();
        EXPECT_EQ(box_titles(), Lines { kChangedTitle });
        EXPECT_EQ(driver.last_box().text, removedText);
        EXPECT_EQ(w.ValueBox(2).text(), "BLUE"); // kept, the window as it was

        driver.clear_boxes();
        w.Command5.user_click(); // ABORT
        w.Command4.user_click(); // EDIT
        w.TitleBox(1).set_text("FLOW", forms::FireEvents::Yes);
        w.Command2.user_click(); // SAVE TMPL
        EXPECT_EQ(box_titles(), Lines { kChangedTitle });
        EXPECT_EQ(driver.last_box().text, removedText);

        // The main window's field of an item being added lets the template
        // go; the next try still names it as the window loaded it.
        f.Combo18.set_text(" ", forms::FireEvents::No);
        driver.clear_boxes();
        w.Command2.user_click();
        EXPECT_EQ(box_titles(), Lines { kChangedTitle });
        EXPECT_EQ(driver.last_box().text, removedText);

        w.Command5.user_click();
        EXPECT_TRUE(w.Command25.enabled());
        w.Command25.user_click();
        closed = !w.loaded();
    });
    services::FollowLookups<Holder>([](const services::LookupChange&) { });

    EXPECT_TRUE(closed);
    EXPECT_EQ(letGo, (Lines { "PUMPS", "PUMPS", "PUMPS" }));
    EXPECT_TRUE(titles_of("PUMPS").empty());
    EXPECT_TRUE(values_of("PUMP-01").empty());
    EXPECT_TRUE(log_lines().empty());
}

}
}
