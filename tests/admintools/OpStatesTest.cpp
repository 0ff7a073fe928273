/*
 * Checks the window that sorts operation statuses into three lists and lets a person drag them
 * between the lists. Each test fills the OpStatus table, opens frmOpStates, moves entries and
 * saves, then reads the table, the boxes and the log. The save replaces the whole table from the
 * lists, so it must refuse when the lists were not loaded or the table has changed since. The
 * table therefore has to be filled before the window opens.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include "AdminToolsFixture.h"
#include "WrappingVfs.h"
#include "admintools/OpStatesWindow.h"
#include "admintools/frmOpStates.h"

namespace admintools::testing {

namespace {

using Entries = std::vector<std::string>;

class OpStatesTest : public AdminToolsFixture {
protected:
    // Replaces the whole table. Rows go in one by one, so rowid follows the order given, and a
    // Variant lets a class be NULL as well as text.
    void set_states(const std::vector<std::pair<std::string, vb::Variant>>& rows)
    {
        execute("DELETE FROM OpStatus");
        for (const auto& [status, state] : rows)
            execute("INSERT INTO OpStatus (Op_Status, OpState) VALUES (?, ?)", { status, state });
    }

    static Entries entries(const forms::ListBox& list)
    {
        Entries result;
        for (int i = 0; i < list.list_count(); ++i)
            result.push_back(list.list(i));
        return result;
    }

    // The window as a person sees it: shown, so that it takes the mouse.
    static frmOpStates& open_window()
    {
        auto& w = forms::instance<frmOpStates>();
        w.show();
        return w;
    }

    // The labels follow List1, List3 and List2 in that order, not the numbering of the lists.
    static std::vector<std::string> counts(const frmOpStates& w)
    {
        return { w.Label4.caption(), w.Label5.caption(), w.Label6.caption() };
    }

    // A person presses the entry in one list and drops it on another.
    static void drag(frmOpStates& w, forms::ListBox& from, int row, forms::ListBox& to, int button = forms::vbLeftButton)
    {
        from.user_click_row(row, button);
        w.drop_on(to);
    }
};

TEST_F(OpStatesTest, StatusesAreListedByTheLeadingNumberOfTheirClass)
{
    // "1" goes to List1. "0" goes to List3, and so does "x", which reads as zero. NULL, empty,
    // blank and "2" go to List2.
    set_states({ { "RUNNING ", std::string("1") }, { "DOWN", std::string("0") }, { "ZULU", vb::Variant::null() },
        { "BLANK", std::string(" ") }, { "TWO", std::string("2") }, { "WORD", std::string("x") },
        { "ALPHA", std::string("") }, { "DOWN", std::string("0") } });
    auto& w = open_window();
    EXPECT_EQ(entries(w.List1), Entries { "RUNNING" });
    // Stays in table order and keeps the repeated DOWN, while List2 is sorted: ZULU was stored
    // first and is shown last.
    EXPECT_EQ(entries(w.List3), (Entries { "DOWN", "WORD", "DOWN" }));
    EXPECT_EQ(entries(w.List2), (Entries { "ALPHA", "BLANK", "TWO", "ZULU" }));
    EXPECT_EQ(counts(w), (std::vector<std::string> { "1", "3", "4" }));
}

TEST_F(OpStatesTest, DraggingMovesTheSelectedEntryAndOnlyBetweenLists)
{
    set_states({ { "A", std::string("") }, { "B", std::string("") }, { "W", std::string("1") } });
    auto& w = open_window();
    drag(w, w.List2, 0, w.List1);
    // Appended at the end, not sorted: A comes after W.
    EXPECT_EQ(entries(w.List1), (Entries { "W", "A" }));
    EXPECT_EQ(entries(w.List2), Entries { "B" });
    EXPECT_EQ(w.List1.list_index(), -1); // the moved entry is not selected
    EXPECT_EQ(counts(w), (std::vector<std::string> { "2", "0", "1" }));

    // A drop on its own list must neither double the entry nor move it to the end.
    drag(w, w.List1, 0, w.List1); // back on its own list
    drag(w, w.List2, 0, w.List3, forms::vbRightButton); // no drag starts
    EXPECT_EQ(entries(w.List1), (Entries { "W", "A" }));
    EXPECT_EQ(entries(w.List3), Entries {});

    drag(w, w.List1, 0, w.List2); // into its sorted place
    EXPECT_EQ(entries(w.List2), (Entries { "B", "W" }));
}

TEST_F(OpStatesTest, SaveRewritesTheTableFromTheListsThenCloses)
{
    set_states({ { "A", std::string("") }, { "W", std::string("1") }, { "D", std::string("x") } });
    auto& w = open_window();
    drag(w, w.List2, 0, w.List1);
    SaveOpStateLists(w);
    // Rows are written list by list, List3 before List1, each with the class of its list. D
    // therefore changes from "x" to "0".
    EXPECT_EQ(rows("SELECT Op_Status, OpState FROM OpStatus ORDER BY rowid"),
        (Rows { { "D", "0" }, { "W", "1" }, { "A", "1" } }));
    EXPECT_EQ(log_lines(), std::vector<std::string> { "Updated operation states." });
    EXPECT_EQ(box_titles(), std::vector<std::string> { "Success" });
    EXPECT_FALSE(forms::is_loaded<frmOpStates>());
}

// Two copies on one site: the save replaces the whole table, so it writes
// only while the table is still as this window loaded it.
TEST_F(OpStatesTest, ASaveOverAnotherCopysChangeWritesNothing)
{
    // One change of each kind. The update keeps the number of rows the same, so comparing counts
    // alone would miss it.
    const char* otherChanges[] = {
        "INSERT INTO OpStatus (Op_Status, OpState) VALUES ('NEW', '1')",
        "UPDATE OpStatus SET OpState = '0' WHERE Op_Status = 'W'",
        "DELETE FROM OpStatus WHERE Op_Status = 'A'",
    };
    for (const char* other : otherChanges) {
        SCOPED_TRACE(other);
        set_states({ { "A", std::string("") }, { "W", std::string("1") } });
        driver.clear_boxes();
        auto& w = open_window();
        drag(w, w.List2, 0, w.List1);
        execute(other);
        // Includes the other copy's change, which the refused save has to leave in place.
        const Rows before = rows("SELECT Op_Status, OpState FROM OpStatus ORDER BY rowid");
        SaveOpStateLists(w);
        EXPECT_EQ(rows("SELECT Op_Status, OpState FROM OpStatus ORDER BY rowid"), before);
        EXPECT_EQ(box_titles(), std::vector<std::string> { "Changed by Another User" });
        EXPECT_TRUE(log_lines().empty());
        EXPECT_TRUE(forms::is_loaded<frmOpStates>());
        // The person's move is still in the window after the refusal.
        EXPECT_EQ(entries(w.List1), (Entries { "W", "A" }));
        w.unload();
    }
}

// Lists that could not be loaded show empty: the window says so as it
// opens, and its save, which would delete every status, writes nothing.
TEST_F(OpStatesTest, ListsThatCouldNotBeLoadedSaySoAndAreNotSaved)
{
    set_states({ { "A", std::string("") }, { "W", std::string("1") } });
    const Rows before = rows("SELECT Op_Status, OpState FROM OpStatus ORDER BY rowid");
    break_data_folder();
    // Runs while ShowOperatingClasses is waiting, so it is registered before that call.
    driver.on_modal("frmOpStates", [&](forms::Form& form) {
        auto& w = static_cast<frmOpStates&>(form);
        EXPECT_EQ(box_titles(), std::vector<std::string> { "Not Loaded" });
        EXPECT_EQ(driver.last_box().text, "This list of operating states could not be loaded. The window does not "
                                          "show what is stored, and nothing can be saved from it.");
        EXPECT_EQ(counts(w), (std::vector<std::string> { "0", "0", "0" }));

        // The table can be reached again, so only the failed load is left as a reason to refuse.
        // Saving the empty lists now would delete both statuses.
        services::state().data.gDataPath = (root / "data").string(); // readable again
        driver.clear_boxes();
        w.cmdSave.user_click();
        EXPECT_EQ(box_titles(), std::vector<std::string> { "Not Loaded" });
        EXPECT_TRUE(w.visible());
        // Closes the window and lets ShowOperatingClasses return.
        w.cmdExit.user_click();
    });
    ShowOperatingClasses();
    EXPECT_EQ(driver.modal_windows_shown(), std::vector<std::string> { "frmOpStates" });
    EXPECT_EQ(rows("SELECT Op_Status, OpState FROM OpStatus ORDER BY rowid"), before);
    EXPECT_TRUE(log_lines().empty());
}

TEST_F(OpStatesTest, AFailedSaveKeepsTheTableAndTheWindow)
{
    vb::retry_state().gRetryLimit = 3;
    set_states({ { "A", std::string("") }, { "W", std::string("1") } });
    const Rows before = rows("SELECT Op_Status, OpState FROM OpStatus ORDER BY rowid");
    auto& w = open_window();
    drag(w, w.List2, 0, w.List1);
    {
        WrappingVfs vfs;
        // Fails when data is flushed to disk, after the rows were already changed inside the save.
        // The old rows must come back, not a table left empty or half filled.
        vfs.hooks.sync = [](const std::string& path) {
            return path.find("gEInfo.mdb") != std::string::npos ? SQLITE_IOERR_FSYNC : SQLITE_OK;
        };
        // The hooks end with this block, so the check below reads the table normally.
        SaveOpStateLists(w);
    }
    EXPECT_EQ(rows("SELECT Op_Status, OpState FROM OpStatus ORDER BY rowid"), before);
    EXPECT_EQ(box_titles(), std::vector<std::string> { "Save Failed" });
    EXPECT_EQ(driver.last_box().icon, forms::vbCritical);
    EXPECT_TRUE(log_lines().empty());
    EXPECT_TRUE(forms::is_loaded<frmOpStates>());
    EXPECT_EQ(entries(w.List1), (Entries { "W", "A" }));
}

}

}
