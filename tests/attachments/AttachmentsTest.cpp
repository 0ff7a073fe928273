/*
 * Drives the attachments window from the main window's button down to the rows of eAttach, and
 * checks the helper functions that sort paths into kinds and build list entries. Most tests store
 * an item with attachments, start the main window, hand the driver a script for the modal window
 * and click the button; the script runs while that click is still in progress. What the user would
 * see or choose passes through the shared driver, so its answers have to be set before the click
 * that needs them. Afterwards the tests compare the stored rows, message boxes and opened
 * documents with what is expected.
 */
#include "attachments/Attachments.h"

#include "AttachmentsFixture.h"
#include "attachments/AttachmentEntry.h"
#include "attachments/frmAttachName.h"
#include "platform/forms/CommandButton.h"
#include "platform/vb/PathResolver.h"
#include "platform/vb/Strings.h"

namespace attachments {
namespace {

using testing::AttachmentsFixture;

// A window the item views own, as far as the save touches it.
class frmZoom : public forms::Form {
public:
    frmZoom()
        : Form({ .name = "frmZoom" })
    {
    }
    // The type is local to this file, so the code that saves cannot refer to it and has to reach
    // the window and this button by their names at run time. Renaming either string would leave
    // the picture unchanged in the indicator test.
    forms::CommandButton& Command12 = add<forms::CommandButton>({ .name = "Command12" });
};

class AttachmentsTest : public AttachmentsFixture {
protected:
    // The rows go in before start_up, because the main window has to list and show the item before
    // its button will open anything. The kinds 6 and 8 are the ones KindOfPath gives for .PDF and
    // .DOC, so a row that is saved back unchanged keeps its kind.
    void item_with_two_attachments()
    {
        insert({ { "e_ID", "PUMP-1" }, { "e_Desc", "MAIN PUMP" }, { "e_Cat", "GENERAL" } });
        attach("PUMP-1", "WIRING", "/DOCS/WIRING.PDF", "6");
        attach("PUMP-1", "MANUAL", "/DOCS/MANUAL.DOC", "8");
        start_up();
    }

    // Opens the window from the main window's button, editing or not, and
    // runs the script in it.
    void open(bool editing, std::function<void(frmAttach&)> script)
    {
        // The state of this main window button decides the mode: with it disabled the attachments
        // window opens for viewing, its editing buttons hidden.
        f.Command26.set_enabled(editing);
        // The script is captured by value because the driver holds the handler beyond this
        // statement. The window's own locals are reached through the reference passed in, so a
        // script works on the window that was really opened.
        driver.on_modal("frmAttach", [script](forms::Form& form) {
            auto& w = static_cast<frmAttach&>(form);
            script(w);
            // A script that saved or pressed Escape has already unloaded the window. Otherwise it
            // is closed here without saving, so a test that wants its changes stored has to click
            // Command26 itself.
            if (w.loaded() && w.visible())
                w.Command25.fire_click();
        });
        f.Command12.fire_click();
    }

    // Needs at least one entry in the list, as front() on an empty one is undefined. After a
    // removal it picks the entry that has moved up to first place.
    static void select_first(frmAttach& w) { w.TV1.user_click_node(*w.TV1.roots().front()); }
};

TEST_F(AttachmentsTest, KindsComeFromTheEndOfThePathInTheTablesOrder)
{
    // The end of the text is compared without regard to case and without asking for a dot:
    // "/MYEXE" ends in EXE and gives 1, while "/NOTES" matches nothing and gives the fallback 5.
    // JPEG and TIFF fall back to 5 too, unlike JPG and GIF. An empty path is valid input and also
    // gives 5.
    const std::vector<std::pair<std::string, int>> cases { { "C:\\APP\\SETUP.EXE", 1 }, { "/BIN/X.COM", 1 },
        { "/PICS/A.JPG", 2 }, { "/PICS/A.GIF", 2 }, { "/DB/A.MDB", 3 }, { "/DB/A.DBF", 3 }, { "/A.TXT", 4 },
        { "/A.ASC", 4 }, { "/A.PDF", 6 }, { "/A.XLS", 7 }, { "/A.XLSX", 7 }, { "/A.DOC", 8 }, { "/A.DOCX", 8 },
        { "/PICS/A.JPEG", 5 }, { "/PICS/A.TIFF", 5 }, { "/A.ZIP", 5 }, { "/NOTES", 5 }, { "/MYEXE", 1 },
        { "", 5 }, { "/pics/a.jpg", 2 }, { "/Docs/Notes.txt", 4 }, { "/a.Xlsx", 7 }, { "/a.docx", 8 } };
    for (const auto& [path, kind] : cases)
        EXPECT_EQ(KindOfPath(path), kind) << path;
}

TEST_F(AttachmentsTest, EntriesCutBackExactlyAlsoWithMiddleDotsInThePath)
{
    // The path contains the separator itself. The entry has to be cut at its first separator: what
    // stands before it is "PUMP MANUAL", and the rest, including the second " · · ", is the path.
    // This works because the name dialog refuses a middle dot in a description.
    const std::string path = "/DOCS/A · · B · C.PDF";
    const std::string entry = EntryText("PUMP MANUAL", path);
    EXPECT_EQ(entry, "PUMP MANUAL · · /DOCS/A · · B · C.PDF");
    EXPECT_EQ(DescriptionOf(entry), "PUMP MANUAL");
    EXPECT_EQ(PathOf(entry), path);
    // 183 is the code of the middle dot in Windows-1252 and in Unicode alike, so the separator
    // counts as that one character even where the string stores it in several bytes.
    EXPECT_EQ(vb::Asc(MiddleDot()), 183);
}

TEST_F(AttachmentsTest, ViewModeListsInStoredOrderAndOnlyOpens)
{
    item_with_two_attachments();
    f.Picture1.set_picture(forms::Picture("logo.png", 85, 62));
    // The word in brackets is the picture key that goes with the stored kind: 6 shows as PDF and 8
    // as Word.
    open(false, [&](frmAttach& w) {
        EXPECT_EQ(listed(w), (std::vector<std::string> { "WIRING · · /DOCS/WIRING.PDF [PDF]",
                                 "MANUAL · · /DOCS/MANUAL.DOC [Word]" }));
        EXPECT_EQ(w.Picture1.picture(), f.Picture1.picture());
        for (forms::CommandButton* b : { &w.Command3, &w.Command5, &w.Command26 })
            EXPECT_FALSE(b->visible()) << b->name();
        EXPECT_TRUE(w.Command25.visible());
        // An entry is selected before Delete is pressed, so an unchanged count shows that the key
        // obeys the hidden button and did not merely lack a selection.
        select_first(w);
        w.press_key(46); // Delete: remove is hidden
        EXPECT_EQ(w.TV1.count(), 2);
        // The first entry was selected and the last is double-clicked, so the document opened must
        // be that of the entry clicked last, not of the earlier selection.
        w.TV1.user_dbl_click_node(*w.TV1.roots().back());
    });
    ASSERT_EQ(driver.opened_documents().size(), 1u);
    EXPECT_EQ(driver.opened_documents().front(), "/DOCS/MANUAL.DOC");
    EXPECT_TRUE(driver.boxes().empty());
}

TEST_F(AttachmentsTest, EditingCommandsFollowTheEffectiveLevelAndItsRights)
{
    item_with_two_attachments();
    struct Case {
        std::string level;
        bool regDel;
        bool regEdit;
        bool settingsRead;
        bool remove;
        bool addAndSave;
    };
    // At level 2 the two switches do not matter. At level 1 RegDel alone governs removing, and
    // RegEdit alone governs adding and saving, so a user may be able to remove an entry from the
    // list without being able to save the result. At level 0 both switches are on and still
    // nothing is allowed.
    const std::vector<Case> cases {
        { "2", false, false, true, true, true },
        { "1", true, true, true, true, true },
        { "1", false, true, true, false, true },
        { "1", true, false, true, true, false },
        { "0", true, true, true, false, false },
        // Unread settings count every switch off; the level stays.
        { "2", false, false, false, true, true },
        { "1", true, true, false, false, false },
    };
    for (const Case& c : cases) {
        services::state().account.gAccessLevel = c.level;
        services::state().admin.RegDel = c.regDel;
        services::state().admin.RegEdit = c.regEdit;
        services::state().settings.gSettingsLoaded = c.settingsRead;
        open(true, [&](frmAttach& w) {
            EXPECT_TRUE(w.Command3.visible() && w.Command5.visible() && w.Command26.visible());
            EXPECT_EQ(w.Command3.enabled(), c.remove) << c.level << c.regDel << c.regEdit;
            EXPECT_EQ(w.Command5.enabled(), c.addAndSave) << c.level << c.regDel << c.regEdit;
            EXPECT_EQ(w.Command26.enabled(), c.addAndSave) << c.level << c.regDel << c.regEdit;
            select_first(w);
            w.press_key(46);
            // Delete has to follow the same right as the remove button. The removal touches the
            // window's list alone and open closes without saving, so the next case starts with two
            // entries again.
            EXPECT_EQ(w.TV1.count(), c.remove ? 1 : 2) << c.level << c.regDel << c.regEdit;
        });
    }
}

TEST_F(AttachmentsTest, TheMainButtonDoesNothingWithoutAShownItem)
{
    start_up(); // no items
    f.Command12.fire_click();
    EXPECT_TRUE(driver.modal_windows_shown().empty());
}

// An item is shown when its detail pane is visible and a listing entry is
// selected; the button needs both.
TEST_F(AttachmentsTest, TheMainButtonNeedsTheDetailPaneAndASelectedEntry)
{
    item_with_two_attachments();
    // Both conditions hold at the start, so each refusal below comes from the one condition that
    // was taken away.
    ASSERT_TRUE(f.Picture9.visible());
    ASSERT_GE(f.List1.list_index(), 0);
    f.Picture9.set_visible(false);
    f.Command12.fire_click();
    f.Picture9.set_visible(true);
    // The selection changes without firing events, so the list's own click code cannot alter the
    // detail pane and blur which condition stopped the button.
    f.List1.set_list_index(-1, forms::FireEvents::No);
    f.Command12.fire_click();
    EXPECT_TRUE(driver.modal_windows_shown().empty());
    f.List1.set_list_index(0, forms::FireEvents::No);
    open(false, [](frmAttach& w) { EXPECT_EQ(w.TV1.count(), 2); });
    // One window in total: the two earlier clicks opened none, and the button works again once
    // both conditions are restored.
    EXPECT_EQ(driver.modal_windows_shown(), std::vector<std::string> { "frmAttach" });
}

TEST_F(AttachmentsTest, TheNameDialogRefusesInOrderAndStoresTheDescriptionsStoredForm)
{
    insert({ { "e_ID", "PUMP-1" }, { "e_Cat", "GENERAL" } });
    // The stored form is in capitals with a backquote for the apostrophe. Typing "o'x" becomes
    // "O`X" and so meets this row as a duplicate, although the typed text differs from it.
    attach("PUMP-1", "O`X", "/A.PDF", "6");
    attach("PUMP-1", "PUMP MANUAL", "/B.DOC", "8");
    start_up();
    struct Case {
        std::string typed;
        std::vector<std::string> titles; // the boxes after Enter
        std::string added;               // the new entry's description, "" when none
    };
    // Each text is trimmed, put in capitals and cleaned before it is compared: "  pump Manual "
    // becomes "PUMP MANUAL" and is found in the list. Sixty letters q are cut to fifty. No case is
    // saved, so an accepted description cannot turn up as a duplicate in a later one.
    const std::vector<Case> cases {
        { "   ", {}, "" },                               // blank: silently refused
        { "A·B", { "Invalid Character" }, "" },
        { "o'x", { "Duplicate Found" }, "" },            // the stored form is listed
        { "  pump Manual ", { "Duplicate Found" }, "" },
        { "·'x", { "Invalid Character" }, "" },          // the middle dot first
        { "wiring|diagram", {}, "WIRINGDIAGRAM" },       // "|" dropped
        { "it's new", {}, "IT`S NEW" },
        { std::string(60, 'q'), {}, std::string(50, 'Q') },
    };
    const std::string file = site_file("Docs/Data Sheet.xlsx");
    for (const Case& c : cases) {
        driver.clear_boxes();
        // The file and the dialog script are set anew for each case, before the ADD click that
        // uses them. The script writes to this round's stayedOpen, so one left from an earlier
        // round would refer to a variable that is gone.
        driver.choose_file(file);
        bool stayedOpen = false;
        driver.on_modal("frmAttachName", [&](forms::Form& form) {
            auto& d = static_cast<frmAttachName&>(form);
            d.Text2.set_focus();
            d.type_text(c.typed);
            d.press_key(13);
            // For the blank text no box appears, so the dialog staying open is the one sign that
            // Enter was refused.
            stayedOpen = d.loaded() && d.visible();
            if (stayedOpen)
                d.press_key(27); // Escape cancels
        });
        open(true, [&](frmAttach& w) {
            w.Command5.fire_click();
            std::vector<std::string> titles;
            for (const auto& box : driver.boxes())
                titles.push_back(box.title);
            EXPECT_EQ(titles, c.titles) << c.typed;
            EXPECT_EQ(stayedOpen, c.added.empty()) << c.typed;
            if (c.added.empty()) {
                EXPECT_EQ(w.TV1.count(), 2) << c.typed;
                // An empty name is what the dialog leaves behind after a cancel, and the list then
                // gains no entry.
                EXPECT_EQ(gNewAttachName(), "");
                return;
            }
            ASSERT_EQ(w.TV1.count(), 3) << c.typed;
            // The description is changed to its stored form, but the path keeps the spelling of
            // the file on disk. The picture key Excel comes from the ending .xlsx.
            EXPECT_EQ(listed(w).back(), c.added + " · · " + file + " [Excel]");
        });
    }
}

TEST_F(AttachmentsTest, CancellingEitherDialogAddsNothing)
{
    item_with_two_attachments();
    // The answers are used in the order given: the first ADD click meets the cancelled file
    // dialog, the second gets the file and goes on to the name dialog, which is then cancelled as
    // well.
    driver.cancel_file_dialog();
    driver.choose_file(site_file("a.txt"));
    driver.on_modal("frmAttachName", [](forms::Form& form) {
        static_cast<frmAttachName&>(form).Command2.fire_click();
    });
    open(true, [&](frmAttach& w) {
        w.Command5.fire_click();
        EXPECT_EQ(w.CD1.file_name(), "*.*"); // a cancel leaves the preset
        w.Command5.fire_click();
        EXPECT_EQ(w.TV1.count(), 2);
    });
    ASSERT_EQ(driver.file_dialogs().size(), 2u);
    EXPECT_EQ(driver.file_dialogs().front().title, "Select File to Attach:");
    EXPECT_EQ(driver.file_dialogs().front().file_name, "*.*");
    EXPECT_EQ(driver.modal_windows_shown(),
        (std::vector<std::string> { "frmAttach", "frmAttachName" })); // only the second reached the name
    EXPECT_EQ(stored_attachments("PUMP-1").size(), 2u);
}

TEST_F(AttachmentsTest, AFailedLoadIsReportedAndTheWindowStillOpens)
{
    item_with_two_attachments();
    // The folder is broken after start_up, so the item is still shown and the button still works;
    // what fails is the reading of the attachments.
    break_data_folder();
    open(false, [](frmAttach& w) { EXPECT_EQ(w.TV1.count(), 0); });
    ASSERT_EQ(driver.boxes().size(), 1u);
    EXPECT_EQ(driver.boxes().front().title, "KD158 : Retrieval Error");
    EXPECT_EQ(driver.modal_windows_shown(), std::vector<std::string> { "frmAttach" });
    EXPECT_EQ(log_lines(), std::vector<std::string> { "ERROR: KD158 : Retrieval Error" });
}

// The list that could not be loaded shows empty; saving it would delete
// every stored attachment, and nobody else changed them.
TEST_F(AttachmentsTest, AListThatCouldNotBeLoadedIsNotSavedAndTheUserIsToldWhy)
{
    item_with_two_attachments();
    break_data_folder();
    open(true, [&](frmAttach& w) {
        // With the data back in reach a save could succeed, so the refusal must come from the
        // window remembering its failed load. The boxes are cleared next to leave out the message
        // of that load.
        services::state().data.gDataPath = (root / "data").string(); // readable again
        driver.clear_boxes();
        w.Command26.fire_click();
        EXPECT_TRUE(w.visible());
    });
    ASSERT_EQ(driver.boxes().size(), 1u);
    EXPECT_EQ(driver.last_box().title, "Not Loaded");
    EXPECT_EQ(driver.last_box().text,
        "This attachment list could not be loaded. Nothing was saved. Close the window and open it again.");
    EXPECT_EQ(driver.last_box().icon, forms::vbExclamation);
    EXPECT_EQ(stored_attachments("PUMP-1"),
        (std::vector<std::string> { "WIRING|/DOCS/WIRING.PDF|6", "MANUAL|/DOCS/MANUAL.DOC|8" }));
    // Command50 carries the picture for an item that has attachments, and Command45 the one for an
    // item without. The refused save must not switch the indicator, although the window's list is
    // empty.
    EXPECT_EQ(f.Command12.picture(), f.Command50.picture());
}

TEST_F(AttachmentsTest, SavingTheEmptyListDeletesTheRowsAndShowsNoneOnBothIndicators)
{
    item_with_two_attachments();
    ASSERT_EQ(f.Command12.picture(), f.Command50.picture());
    auto& zoom = forms::instance<frmZoom>();
    // The second indicator starts with the picture for existing attachments; otherwise its change
    // to the other picture could not be seen.
    zoom.Command12.set_picture(f.Command50.picture());
    open(true, [&](frmAttach& w) {
        select_first(w);
        w.Command3.fire_click();
        // The removed entry took the selection with it, so the one that is now first is selected
        // before the next removal.
        select_first(w);
        w.Command3.fire_click();
        EXPECT_EQ(w.TV1.count(), 0);
        w.Command26.fire_click();
        EXPECT_FALSE(w.loaded());
    });
    EXPECT_TRUE(stored_attachments("PUMP-1").empty());
    EXPECT_EQ(f.Command12.picture(), f.Command45.picture());
    EXPECT_EQ(zoom.Command12.picture(), f.Command45.picture());
    EXPECT_TRUE(driver.boxes().empty());  // no "Success"
    EXPECT_TRUE(log_lines().empty());     // and no log line
}

TEST_F(AttachmentsTest, AFailedSaveKeepsTheStoredListAndTheWindowOpenAndTheNextSaveSucceeds)
{
    item_with_two_attachments();
    vb::retry_state().gRetryLimit = 3;
    // The trigger lets deletes through and fails the insert. In SQLite ABORT undoes just the
    // failing statement, so rows deleted earlier in the save come back only if the whole save is
    // one transaction that is rolled back. Both rows being there afterwards proves that.
    raw_sql("CREATE TRIGGER fail_attach BEFORE INSERT ON eAttach BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    const forms::Picture before = f.Command12.picture();
    open(true, [&](frmAttach& w) {
        select_first(w);
        w.Command3.fire_click(); // WIRING goes from the list
        w.Command26.fire_click();
        EXPECT_TRUE(w.visible());
        ASSERT_EQ(driver.boxes().size(), 1u);
        EXPECT_EQ(driver.boxes().front().title, "KD136 : Update Failed");
        EXPECT_EQ(stored_attachments("PUMP-1"),
            (std::vector<std::string> { "WIRING|/DOCS/WIRING.PDF|6", "MANUAL|/DOCS/MANUAL.DOC|8" }));
        EXPECT_EQ(f.Command12.picture(), before);
        // The second save runs in the same window without a reload. It needs the edited list and
        // the record of what was loaded to have survived the failure; otherwise it would be
        // refused or would store the wrong rows.
        raw_sql("DROP TRIGGER fail_attach");
        w.Command26.fire_click();
        EXPECT_FALSE(w.loaded());
    });
    EXPECT_EQ(stored_attachments("PUMP-1"), std::vector<std::string> { "MANUAL|/DOCS/MANUAL.DOC|8" });
    EXPECT_EQ(f.Command12.picture(), f.Command50.picture());
    EXPECT_EQ(driver.boxes().size(), 1u);
}

// Two copies on one site: the list is replaced only while it is still the
// one this copy loaded, and never for an item the other copy deleted. A
// changed list stays in the window to be saved again; an item that is gone
// is let go of, its window with it, and said to be gone.
TEST_F(AttachmentsTest, SavingOverAnotherCopysChangeOrForADeletedItemStoresNothing)
{
    struct Case {
        const char* name;
        const char* otherSql;
        std::vector<std::string> storedAfter;
        const char* title;
        bool windowStays;
    };
    // The renamed entry leaves the number of rows at two, so comparing counts would miss it; the
    // contents have to be compared. Deleting the item leaves its attachment rows as they were, so
    // that case passes a comparison of the lists and needs a check of its own that the item
    // exists.
    const Case cases[] = {
        { "entry added", "INSERT INTO eAttach (eID, AttachName, AttachPath, AttachPic) VALUES "
                         "('PUMP-1', 'PHOTO', '/DOCS/PHOTO.JPG', '2')",
            { "WIRING|/DOCS/WIRING.PDF|6", "MANUAL|/DOCS/MANUAL.DOC|8", "PHOTO|/DOCS/PHOTO.JPG|2" },
            "Changed by Another User", true },
        { "entry renamed", "UPDATE eAttach SET AttachName = 'GUIDE' WHERE AttachName = 'MANUAL'",
            { "WIRING|/DOCS/WIRING.PDF|6", "GUIDE|/DOCS/MANUAL.DOC|8" }, "Changed by Another User", true },
        { "item deleted", "DELETE FROM Equip WHERE e_ID = 'PUMP-1'",
            { "WIRING|/DOCS/WIRING.PDF|6", "MANUAL|/DOCS/MANUAL.DOC|8" }, "ID Not Found", false },
    };
    item_with_two_attachments();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one item, and the last deletes it, so both tables are put back to the
        // same start. The main window is not started again, since it still shows PUMP-1 from
        // before the loop.
        execute("DELETE FROM eAttach");
        attach("PUMP-1", "WIRING", "/DOCS/WIRING.PDF", "6");
        attach("PUMP-1", "MANUAL", "/DOCS/MANUAL.DOC", "8");
        execute("DELETE FROM Equip WHERE e_ID = 'PUMP-1'");
        insert({ { "e_ID", "PUMP-1" }, { "e_Desc", "MAIN PUMP" }, { "e_Cat", "GENERAL" } });
        driver.clear_boxes();
        open(true, [&](frmAttach& w) {
            select_first(w);
            w.Command3.fire_click(); // WIRING goes from the list
            // The other copy's change comes after the window has loaded its list. Made any
            // earlier, it would be part of the loaded list and the save would go through.
            execute(c.otherSql);
            w.Command26.fire_click();
            EXPECT_EQ(w.loaded(), c.windowStays);
            if (c.windowStays) {
                EXPECT_EQ(w.TV1.count(), 1);
            }
        });
        ASSERT_EQ(driver.boxes().size(), 1u);
        EXPECT_EQ(driver.boxes().front().title, c.title);
        EXPECT_EQ(stored_attachments("PUMP-1"), c.storedAfter);
    }
}

// Another copy deleted the item while its window is open: opening, adding or
// removing an attachment first finds the item gone, says so once and closes
// the window; no file is opened or chosen for it.
TEST_F(AttachmentsTest, AnActionOnTheListOfAnItemAnotherCopyDeletedClosesTheWindowWithOneBox)
{
    struct Case {
        const char* name;
        bool editing;
        std::function<void(frmAttach&)> act;
    };
    const Case cases[] = {
        { "a double-click", false, [](frmAttach& w) { w.TV1.user_dbl_click_node(*w.TV1.roots().front()); } },
        { "ADD", true, [](frmAttach& w) { w.Command5.fire_click(); } },
        { "REMOVE", true,
            [](frmAttach& w) {
                select_first(w);
                w.Command3.fire_click();
            } },
    };
    item_with_two_attachments();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        execute("DELETE FROM Equip WHERE e_ID = 'PUMP-1'");
        insert({ { "e_ID", "PUMP-1" }, { "e_Desc", "MAIN PUMP" }, { "e_Cat", "GENERAL" } });
        // The case before ended with the item gone, so the main window has to list the new one
        // before its button will open the window again.
        start_up(); // listed again
        driver.clear_boxes();
        // The driver keeps the dialogs of the whole test, so the number before the action is noted
        // and must be the same after it.
        const std::size_t dialogs = driver.file_dialogs().size();
        open(c.editing, [&](frmAttach& w) {
            execute("DELETE FROM Equip WHERE e_ID = 'PUMP-1'");
            c.act(w);
            EXPECT_FALSE(w.loaded());
        });
        ASSERT_EQ(driver.boxes().size(), 1u);
        EXPECT_EQ(driver.boxes().front().title, "ID Not Found");
        EXPECT_EQ(driver.boxes().front().text, "Equipment ID PUMP-1 does not exist.");
        EXPECT_TRUE(driver.opened_documents().empty());
        EXPECT_EQ(driver.file_dialogs().size(), dialogs);
        // Deleting the item from Equip leaves its rows in eAttach, and the refused removal must
        // not touch them either.
        EXPECT_EQ(stored_attachments("PUMP-1").size(), 2u);
    }
}

TEST_F(AttachmentsTest, AnotherItemsChangeDoesNotStopTheSave)
{
    item_with_two_attachments();
    open(true, [&](frmAttach& w) {
        select_first(w);
        w.Command3.fire_click();
        // The new row is in the same table but belongs to FAN-1. The check for changes looks at
        // the rows of the window's own item, so work on other items does not block this save.
        execute("INSERT INTO eAttach (eID, AttachName, AttachPath, AttachPic) VALUES ('FAN-1', 'A', '/A.PDF', '6')");
        w.Command26.fire_click();
        EXPECT_FALSE(w.loaded());
    });
    EXPECT_TRUE(driver.boxes().empty());
    EXPECT_EQ(stored_attachments("PUMP-1"), std::vector<std::string> { "MANUAL|/DOCS/MANUAL.DOC|8" });
}

TEST_F(AttachmentsTest, ClosingWithoutSavingDiscardsTheChanges)
{
    item_with_two_attachments();
    open(true, [&](frmAttach& w) {
        select_first(w);
        w.Command3.fire_click();
        w.press_key(27); // Escape closes
        EXPECT_FALSE(w.loaded());
    });
    EXPECT_EQ(stored_attachments("PUMP-1").size(), 2u);
    // Opening again reads the list from the table, so the entry removed before Escape is back.
    open(true, [&](frmAttach& w) { EXPECT_EQ(w.TV1.count(), 2); });
}

// Beside a twin whose name differs only in case, the chosen file is stored
// in its own spelling and opened as that very file.
TEST_F(AttachmentsTest, AChosenFileIsStoredAndOpenedInItsOwnSpelling)
{
    insert({ { "e_ID", "PUMP-1" }, { "e_Cat", "GENERAL" } });
    start_up();
    const std::string file = site_file("Docs/O'Neil Notes.txt", "chosen");
    // This needs a file system that tells upper from lower case. On one that does not, this write
    // would replace the content "chosen" with "twin" and the last check would fail.
    site_file("Docs/O'NEIL NOTES.TXT", "twin");
    driver.choose_file(file);
    driver.on_modal("frmAttachName", [](forms::Form& form) {
        auto& d = static_cast<frmAttachName&>(form);
        // Events are fired so that the dialog treats the text as if it had been typed. The
        // apostrophe in the description is replaced, while the one in the file name O'Neil has to
        // stay or the file would not be found.
        d.Text2.set_text("neil's notes", forms::FireEvents::Yes);
        d.Command26.fire_click();
    });
    open(true, [&](frmAttach& w) {
        w.Command5.fire_click();
        EXPECT_EQ(listed(w), std::vector<std::string> { "NEIL`S NOTES · · " + file + " [Document]" });
        w.Command26.fire_click();
    });
    EXPECT_EQ(stored_attachments("PUMP-1"), std::vector<std::string> { "NEIL`S NOTES|" + file + "|4" });

    // The window is opened a second time so that the path comes from the stored row and not from
    // the entry just added. The content read below tells the two twins apart.
    open(false, [&](frmAttach& w) { w.TV1.user_dbl_click_node(*w.TV1.roots().front()); });
    ASSERT_EQ(driver.opened_documents().size(), 1u);
    EXPECT_EQ(driver.opened_documents().front(), file);
    EXPECT_EQ(read_file(driver.opened_documents().front()), "chosen");
    EXPECT_TRUE(driver.boxes().empty());
}

// Older rows were stored in capitals. One that fits a single file opens it
// whatever its case on disk; one that fits two opens neither and says which
// stored path it is.
TEST_F(AttachmentsTest, AnOlderRowInCapitalsOpensItsOneFileAndNeverPicksBetweenTwo)
{
    const std::string single = site_file("One/notes.txt", "only");
    site_file("Twins/Notes.txt", "mixed");
    site_file("Twins/NOTES.TXT", "capitals");
    // The capitals also change the folder Twins to TWINS, so the stored path is the exact spelling
    // of neither file, not even of NOTES.TXT. Both fit equally well, which is what makes the path
    // ambiguous.
    const std::string twins = vb::UCase((root / "Twins/Notes.txt").string());
    insert({ { "e_ID", "PUMP-1" }, { "e_Cat", "GENERAL" } });
    attach("PUMP-1", "ONE", vb::UCase(single), "4");
    attach("PUMP-1", "TWO", twins, "4");
    start_up();

    open(false, [&](frmAttach& w) {
        w.TV1.user_dbl_click_node(*w.TV1.roots().front());
        w.TV1.user_dbl_click_node(*w.TV1.roots().back());
    });
    // Both entries are double-clicked in one window: the first opens its single match in the
    // spelling on disk, and the second adds a box but no document.
    ASSERT_EQ(driver.opened_documents().size(), 1u);
    EXPECT_EQ(driver.opened_documents().front(), single);
    ASSERT_EQ(driver.boxes().size(), 1u);
    EXPECT_EQ(driver.last_box().title, "Ambiguous Path");
    EXPECT_EQ(driver.last_box().text, vb::ambiguous_path_text({ twins }));
    EXPECT_EQ(driver.last_box().icon, forms::vbExclamation);
}

TEST_F(AttachmentsTest, AFileThatDoesNotOpenGivesFailedExecution)
{
    item_with_two_attachments();
    // The same path opens without a box in the view mode test, so the message here depends on the
    // result of the opening alone.
    driver.set_open_result(false);
    open(false, [&](frmAttach& w) { w.TV1.user_dbl_click_node(*w.TV1.roots().front()); });
    ASSERT_EQ(driver.boxes().size(), 1u);
    EXPECT_EQ(driver.boxes().front().title, "Failed Execution");
    EXPECT_EQ(driver.boxes().front().text,
        "File is missing or no associated application found for this type of file.");
    EXPECT_EQ(driver.boxes().front().icon, forms::vbCritical);
}

TEST_F(AttachmentsTest, TheWindowLaysOutForItsSize)
{
    auto& w = forms::instance<frmAttach>();
    // Moving the window is enough to run its layout; it need not be shown. The sizes follow from
    // the 12000 by 8000 given: Picture2 is 340 narrower and 2530 lower, giving 11660 by 5470, and
    // TV1 inside it is 50 less each way.
    w.move(0, 0, 12000, 8000);
    EXPECT_EQ(w.Picture2.width(), 11660);
    EXPECT_EQ(w.Picture2.height(), 5470);
    EXPECT_EQ(w.TV1.width(), 11610);
    EXPECT_EQ(w.TV1.height(), 5420);
    // The buttons keep their distance from the edges: 12000 - 780 = 11220 from the left and 8000 -
    // 1050 = 6950 from the top. The band and the shape are wider than the window, by 800 and 500,
    // and Picture3 stays 2350 from the right edge.
    EXPECT_EQ(w.Command25.left(), 11220);
    EXPECT_EQ(w.Command25.top(), 6950);
    EXPECT_EQ(w.Command3.top(), 6950);
    EXPECT_EQ(w.picFade.width(), 12800);
    EXPECT_EQ(w.Shape1.width(), 12500);
    EXPECT_EQ(w.Picture3.left(), 9650);
}

}
}
