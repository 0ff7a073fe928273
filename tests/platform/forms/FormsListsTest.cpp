#include "support/ErrorOf.h"
#include "SampleWindow.h"

#include "platform/forms/Screen.h"
#include "platform/forms/ScriptedDriver.h"

#include <gtest/gtest.h>

using namespace sample;
using forms::FireEvents;
using forms::ScopedScriptedDriver;

namespace {

struct FormsListsTest : ::testing::Test {
    ScopedScriptedDriver driver;
    frmSample& form = forms::instance<frmSample>();
};

std::vector<std::string> entries(const forms::ComboBox& combo)
{
    std::vector<std::string> result;
    for (int i = 0; i < combo.list_count(); ++i)
        result.push_back(combo.list(i));
    return result;
}

}

TEST_F(FormsListsTest, DropDownListTextChoosesTheEntryWithoutRegardToCase)
{
    struct Case {
        const char* text;
        long error;
        int list_index;
        const char* shown;
    };
    const std::vector<Case> cases = {
        { "Zeta", 0, 2, "Zeta" },
        { "ZETA", 0, 2, "Zeta" },            // the entry's own spelling is shown
        { "all categories", 383, 1, "alpha" }, // the leading blank is part of the entry
        { " all categories", 0, 0, " ALL CATEGORIES" },
        { "", 383, 1, "alpha" },
        { "Zet", 383, 1, "alpha" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        form.Combo1.set_list_index(1, FireEvents::No);
        int clicks = 0;
        form.Combo1.on_click = [&] { ++clicks; };
        EXPECT_EQ(error_of([&] { form.Combo1.set_text(c.text, FireEvents::Yes); }), c.error);
        EXPECT_EQ(form.Combo1.list_index(), c.list_index);
        EXPECT_EQ(form.Combo1.text(), c.shown);
        EXPECT_EQ(clicks, c.error == 0 ? 1 : 0);
    }
    // Code that skips failing statements goes on past a text that is no entry.
    bool done = vb::skip_on_error([&] { form.Combo1.set_text("NOT THERE", FireEvents::Yes); });
    EXPECT_FALSE(done);
    EXPECT_EQ(form.Combo1.list_count(), 3);
}

TEST_F(FormsListsTest, DropDownComboTextIsFreeAndFindsItsEntry)
{
    form.Combo2.set_text("valve", FireEvents::Yes);
    EXPECT_EQ(form.Combo2.text(), "valve");
    EXPECT_EQ(form.Combo2.list_index(), 1);
    form.Combo2.set_text("HOSE", FireEvents::Yes);
    EXPECT_EQ(form.Combo2.list_index(), -1);
    form.Combo2.set_list_index(-1, FireEvents::Yes);
    EXPECT_EQ(form.Combo2.text(), "");
}

TEST_F(FormsListsTest, SortedListsPutBlankLedEntriesFirst)
{
    struct Case {
        std::vector<std::string> added;
        std::vector<std::string> order;
    };
    const std::vector<Case> cases = {
        { { "PUMP", " ALL CATEGORIES", "COMPRESSOR" }, { " ALL CATEGORIES", "COMPRESSOR", "PUMP" } },
        { { "beta", "Alpha", "ALPHA", "gamma" }, { "Alpha", "ALPHA", "beta", "gamma" } }, // case is ignored, equal ones keep their order
        { { "B2", "10", "2", "-X", "a" }, { "-X", "10", "2", "a", "B2" } },               // punctuation, digits, letters
        { { "PUMP 2", "PUMP", "PUMP-1" }, { "PUMP", "PUMP 2", "PUMP-1" } },
        { { "", " ", "A" }, { "", " ", "A" } },
    };
    for (const auto& c : cases) {
        form.Combo1.clear();
        for (const auto& text : c.added)
            form.Combo1.add_item(text);
        EXPECT_EQ(entries(form.Combo1), c.order);
    }
}

// Entries added at once land where adding them one by one puts them, in
// an empty list (taken whole when already in its order) or in one that
// holds entries, whose chosen entry stays chosen.
TEST_F(FormsListsTest, EntriesAddedAtOnceLandAsAddedOneByOne)
{
    const std::vector<std::vector<std::string>> batches = {
        { " ALL CATEGORIES", "COMPRESSOR", "PUMP" }, // already in order
        { "PUMP", " ALL CATEGORIES", "COMPRESSOR" },
        { "beta", "Alpha", "ALPHA", "gamma" },
        { "B2", "10", "2", "-X", "a" },
    };
    for (const bool chosenFirst : { false, true }) {
        for (const auto& batch : batches) {
            form.Combo1.clear();
            if (chosenFirst) {
                form.Combo1.add_item("Beta");
                form.Combo1.set_text("Beta", FireEvents::No);
            }
            for (const auto& text : batch)
                form.Combo1.add_item(text);
            const std::vector<std::string> one_by_one = entries(form.Combo1);
            const int last_new = form.Combo1.new_index();
            const int chosen = form.Combo1.list_index();

            form.Combo1.clear();
            if (chosenFirst) {
                form.Combo1.add_item("Beta");
                form.Combo1.set_text("Beta", FireEvents::No);
            }
            form.Combo1.add_items(batch);
            EXPECT_EQ(entries(form.Combo1), one_by_one);
            EXPECT_EQ(form.Combo1.new_index(), last_new);
            EXPECT_EQ(form.Combo1.list_index(), chosen);
            EXPECT_EQ(form.Combo1.text(), chosenFirst ? "Beta" : "");
        }
    }
}

TEST_F(FormsListsTest, InsertionKeepsTheChosenEntryAndReportsNewIndex)
{
    form.Combo1.set_text("Zeta", FireEvents::No);
    form.Combo1.add_item("beta");
    EXPECT_EQ(form.Combo1.new_index(), 2);
    EXPECT_EQ(form.Combo1.list_index(), 3);
    EXPECT_EQ(form.Combo1.text(), "Zeta");
    form.Combo1.add_item("first", 0); // an index wins over the order
    EXPECT_EQ(form.Combo1.list(0), "first");
    form.Combo1.remove_item(4);
    EXPECT_EQ(form.Combo1.list_index(), -1);
    EXPECT_EQ(form.Combo1.text(), "");

    form.List1.set_item_data(0, 42);
    form.List1.add_item("0-0");
    EXPECT_EQ(form.List1.item_data(1), 42); // ItemData moves with its entry
}

// Many rows leave in one call: the others keep their order and their
// ItemData, and the selection follows its entry or, when it went, is gone.
TEST_F(FormsListsTest, RemovingManyRowsAtOnceKeepsWhatStays)
{
    for (const char* entry : { "D-4", "E-5", "F-6" })
        form.List1.add_item(entry);
    for (int row = 0; row < form.List1.list_count(); ++row)
        form.List1.set_item_data(row, 10 + row);
    form.List1.set_list_index(4, FireEvents::No); // E-5
    form.List1.remove_items({ 0, 2, 5 });
    std::vector<std::string> left;
    for (int row = 0; row < form.List1.list_count(); ++row)
        left.push_back(form.List1.list(row) + "/" + std::to_string(form.List1.item_data(row)));
    EXPECT_EQ(left, (std::vector<std::string> { "B-2/11", "D-4/13", "E-5/14" }));
    EXPECT_EQ(form.List1.text(), "E-5");
    form.List1.remove_items({ 2 });
    EXPECT_EQ(form.List1.list_index(), -1);

    form.Combo1.set_text("Zeta", FireEvents::No); // " ALL CATEGORIES", "alpha", "Zeta"
    form.Combo1.remove_items({ 0, 1 });
    EXPECT_EQ(entries(form.Combo1), std::vector<std::string> { "Zeta" });
    EXPECT_EQ(form.Combo1.list_index(), 0);
    form.Combo1.remove_items({ 0 });
    EXPECT_EQ(form.Combo1.text(), ""); // a drop-down list shows only an entry

    struct Case {
        const char* name;
        std::vector<int> rows;
        long error;
    };
    form.List1.add_item("G-7");
    const std::vector<Case> cases = {
        { "out of order", { 1, 0 }, 5 },
        { "twice", { 0, 0 }, 5 },
        { "past the end", { 0, 9 }, 5 },
        { "none", {}, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(error_of([&] { form.List1.remove_items(c.rows); }), c.error);
        EXPECT_EQ(form.List1.list_count(), 3) << "a refused call removes nothing";
    }
}

TEST_F(FormsListsTest, OutOfRangeIndexesRaiseTheirErrors)
{
    struct Case {
        const char* name;
        std::function<void()> statement;
        long error;
    };
    const std::vector<Case> cases = {
        { "ListIndex past the end", [&] { form.Combo1.set_list_index(3, FireEvents::Yes); }, 380 },
        { "ListIndex below -1", [&] { form.List1.set_list_index(-2, FireEvents::Yes); }, 380 },
        { "RemoveItem past the end", [&] { form.List1.remove_item(3); }, 5 },
        { "AddItem index past the end", [&] { form.Combo2.add_item("X", 5); }, 5 },
        { "List(-1)", [&] { (void)form.Combo2.list(-1); }, 381 },
        { "ItemData past the end", [&] { (void)form.List1.item_data(3); }, 381 },
        { "List past the end reads empty", [&] { EXPECT_EQ(form.Combo2.list(7), ""); }, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(error_of(c.statement), c.error);
    }
}

TEST_F(FormsListsTest, ListBoxShowsWholeRowsOnly)
{
    // 8.25-point rows are 13 pixels at 96 dpi and 16 at 120 dpi, inside a
    // border of 4 pixels.
    struct Case {
        int twips_per_pixel;
        forms::Twips set;
        forms::Twips read;
    };
    const std::vector<Case> cases = {
        { 15, 1500, 60 + 7 * 195 },
        { 15, 60 + 3 * 195, 60 + 3 * 195 }, // an exact fit stays
        { 12, 1500, 48 + 7 * 192 },
    };
    for (const auto& c : cases) {
        forms::screen().override_twips_per_pixel(c.twips_per_pixel);
        form.List1.set_height(c.set);
        EXPECT_EQ(form.List1.height(), c.read);
        EXPECT_LE(form.List1.height(), c.set);
    }
}

TEST_F(FormsListsTest, CheckBoxStyleListTicksEntriesApartFromTheSelection)
{
    struct frmChecks : forms::Form {
        frmChecks() : Form({ .name = "frmChecks" }) { }
        forms::ListBox& List1 = add<forms::ListBox>({ .name = "List1", .width = 2000, .height = 1000, .style = forms::vbListBoxCheckbox,
            .list = { "ADD", "EDIT", "DELETE" } });
    };
    auto& f = forms::instance<frmChecks>();
    f.show();
    f.List1.set_selected(2, true, FireEvents::Yes);
    EXPECT_TRUE(f.List1.selected(2));
    EXPECT_EQ(f.List1.list_index(), -1);
    f.List1.set_list_index(0, FireEvents::No);
    f.press_key(forms::vbKeySpace);
    EXPECT_TRUE(f.List1.selected(0));
    EXPECT_FALSE(f.List1.selected(1));
}

namespace {

// A list of 100 entries, ten of them shown at a time.
struct frmLongList : forms::Form {
    frmLongList()
        : Form({ .name = "frmLongList" })
    {
        for (int i = 0; i < 100; ++i)
            List1.add_item("Entry " + std::to_string(i));
    }
    forms::ListBox& List1 = add<forms::ListBox>({ .name = "List1", .width = 2400, .height = 60 + 10 * 195 });
};

}

// The entry selected is always among the entries shown, whoever selected
// it, so a click lands on what the user sees; scrolling alone leaves the
// selection where it is.
TEST_F(FormsListsTest, TheShownEntriesFollowTheSelection)
{
    auto& f = forms::instance<frmLongList>();
    f.show();
    f.List1.set_focus();
    ASSERT_EQ(f.List1.visible_rows(), 10);

    f.List1.set_top_index(50); // the wheel, or the scroll bar
    EXPECT_EQ(f.List1.top_index(), 50);
    EXPECT_EQ(f.List1.list_index(), -1);

    f.List1.user_click_row(53);
    EXPECT_EQ(f.List1.top_index(), 50) << "a click on a shown entry scrolls nothing";
    f.press_key(forms::vbKeyEnd);
    EXPECT_EQ(f.List1.top_index(), 90) << "the last entry at the foot of the box";
    f.List1.user_click_row(97);
    EXPECT_EQ(f.List1.list_index(), 97);
    EXPECT_EQ(f.List1.top_index(), 90);

    f.press_key(forms::vbKeyHome);
    EXPECT_EQ(f.List1.top_index(), 0);
    for (int i = 0; i < 40; ++i)
        f.press_key(forms::vbKeyDown);
    EXPECT_EQ(f.List1.list_index(), 40);
    EXPECT_EQ(f.List1.top_index(), 31);

    f.List1.set_list_index(5, FireEvents::No); // code selects too
    EXPECT_EQ(f.List1.top_index(), 5);
    f.List1.set_text("Entry 77", FireEvents::No);
    EXPECT_EQ(f.List1.top_index(), 68);
}

// The box shows no rows of nothing below its last entry: a top past the last
// page reads as the last page's, also once the box grows or loses entries.
TEST_F(FormsListsTest, TheTopEntryNeverLeavesTheLastPageHalfEmpty)
{
    auto& f = forms::instance<frmLongList>();
    f.List1.set_top_index(99);
    EXPECT_EQ(f.List1.top_index(), 90);
    f.List1.set_height(60 + 20 * 195);
    EXPECT_EQ(f.List1.top_index(), 80);
    for (int i = 0; i < 95; ++i)
        f.List1.remove_item(0);
    EXPECT_EQ(f.List1.top_index(), 0);
    EXPECT_EQ(error_of([&] { f.List1.set_top_index(-1); }), 380);
}

// Page Down and Page Up move the selection by the rows shown less one, stop at
// either end, and run Click for each entry they select.
TEST_F(FormsListsTest, PageKeysMoveTheSelectionAPage)
{
    auto& f = forms::instance<frmLongList>();
    std::vector<std::string> clicks;
    f.List1.on_click = [&] { clicks.push_back(f.List1.text()); };
    f.show();
    f.List1.set_focus();
    struct Case {
        int from; // -1: nothing selected
        int key;
        int index;
        int top;
    };
    const std::vector<Case> cases = {
        { 2, forms::vbKeyPageDown, 11, 2 },
        { 11, forms::vbKeyPageDown, 20, 11 },
        { 20, forms::vbKeyPageUp, 11, 11 },
        { 5, forms::vbKeyPageUp, 0, 0 },
        { 95, forms::vbKeyPageDown, 99, 90 },
        { -1, forms::vbKeyPageDown, 9, 0 },
        { -1, forms::vbKeyPageUp, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " key " + std::to_string(c.key));
        f.List1.set_list_index(-1, FireEvents::No);
        f.List1.set_top_index(0);
        if (c.from >= 0)
            f.List1.set_list_index(c.from, FireEvents::No);
        clicks.clear();
        f.press_key(c.key);
        EXPECT_EQ(f.List1.list_index(), c.index);
        EXPECT_EQ(f.List1.top_index(), c.top);
        EXPECT_EQ(clicks, std::vector<std::string> { "Entry " + std::to_string(c.index) });
    }
    f.List1.set_list_index(99, FireEvents::No);
    clicks.clear();
    f.press_key(forms::vbKeyPageDown);
    EXPECT_EQ(f.List1.list_index(), 99);
    EXPECT_TRUE(clicks.empty()) << "no change, no Click";
}
