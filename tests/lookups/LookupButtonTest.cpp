/*
 * Checks the way from a lookup button of the main window to the editor and back to the combo
 * boxes. A click fills lookup_request() and shows frmLookup modally, so the script given to open()
 * runs while the click is still in progress. When the editor closes, the lists are filled again
 * from the database and a box shows the picked value or, if that still exists, its earlier one.
 * Lookup rows therefore have to be stored, and answers queued, before open() is called.
 */
#include "LookupEditorFixture.h"

#include "lookups/Fillers.h"
#include "platform/forms/Types.h"

#include <string>
#include <vector>

namespace lookups {
namespace {

using Values = std::vector<std::string>;

class LookupButtonTest : public testing::LookupEditorFixture {
protected:
    // A currency list as the start-up leaves it, with `shown` chosen ("" for none).
    void currencies(const std::vector<vb::Variant>& rows, const std::string& shown)
    {
        // The rows must be stored before the filler reads them. The text is then set without
        // events, so no change handler runs during the setup.
        set_lookup("Curr", "CurrType", rows);
        FillCurrencyCombo();
        if (!shown.empty())
            f.Combo19.set_text(shown, forms::FireEvents::No);
    }
    // Leaves the editor without a pick. It has the signature of a script, so a case can name it
    // directly.
    static void close(frmLookup& w) { w.Command1.user_click(); }
};

TEST_F(LookupButtonTest, EveryButtonConfiguresTheEditorForItsTable)
{
    // The kind is the editor's own key and need not match the header: the kind "DepPeriod" shows
    // the column "Period", and "CostCenter" shows "Account".
    struct Case {
        const char* button;
        const char* kind;
        const char* prompt;
        int maxLength;
        const char* header;
    };
    // Command15 and Command18 belong to different boxes but open the same unit editor, hence their
    // equal rows.
    const std::vector<Case> cases {
        { "Command11", "CurrType", "Enter a new Currency:", 50, "CurrType" },
        { "Command13", "DepPeriod", "Enter a new Depreciation Period:", 20, "Period" },
        { "Command15", "Units", "Enter a new Unit:", 15, "Unit" },
        { "Command18", "Units", "Enter a new Unit:", 15, "Unit" },
        { "Command23", "Category", "Enter a new Category (Class):", 25, "Class" },
        { "Command24", "OpStatus", "Enter a new Operating State:", 50, "Op_Status" },
        { "Command28", "CostCenter", "Enter a new Cost Center:", 40, "Account" },
        { "Command34", "Building", "Enter a new Building:", 50, "Building" },
        { "Command35", "Floor", "Enter a new Floor:", 50, "Floor" },
        { "Command36", "Line", "Enter a new Line:", 50, "Line" },
        { "Command37", "State", "Enter a new State / Province:", 50, "State" },
        { "Command38", "Country", "Enter a new Country:", 50, "Country" },
        { "Command41", "Template", "Enter a new Template name:", 25, "Template" },
    };
    for (const auto& c : cases) {
        // A leftover result would look like a pick to the code that reads it after closing; the
        // stale value proves that opening clears it.
        lookup_request().gLookupResult = "STALE";
        open(c.button, [&](frmLookup& w) {
            EXPECT_EQ(w.Label2.caption(), c.prompt) << c.button;
            EXPECT_EQ(w.Text1.max_length(), c.maxLength) << c.button;
            EXPECT_EQ(w.MSFlexGrid1.col_width(0), 8500) << c.button;
            EXPECT_EQ(w.MSFlexGrid1.text_matrix(0, 0), c.header) << c.button;
            EXPECT_EQ(lookup_request().gLookupKind, c.kind) << c.button;
            EXPECT_EQ(lookup_request().gLookupResult, "") << c.button;
            // The delete statement still carries its "__%__" marker while no value has been
            // chosen.
            EXPECT_NE(lookup_request().gLookupDeleteSql.find("__%__"), std::string::npos) << c.button;
            close(w);
        });
    }
    // One window per case: no button opened none, and none opened two.
    EXPECT_EQ(driver.modal_windows_shown().size(), cases.size());
}

TEST_F(LookupButtonTest, ComboShowsThePickOrWhatItShowedBefore)
{
    struct Case {
        const char* label;
        std::vector<vb::Variant> rows;
        std::string shown; // before
        std::function<void(frmLookup&)> inEditor;
        std::string expected;
        Values list; // afterwards; empty: not checked
    };
    const std::vector<Case> cases {
        { "pick", { "EUR", "USD" }, "EUR",
            [](frmLookup& w) { select(w, "USD"); w.MSFlexGrid1.user_dbl_click(); }, "USD", {} },
        { "close", { "EUR", "USD" }, "EUR", close, "EUR", {} },
        { "blank entry shown before", { "EUR" }, " ", close, " ", {} },
        { "nothing shown before, a value added", { "EUR" }, "",
            [](frmLookup& w) {
                // In the editor Command14 opens the entry panel and Command16 saves what was
                // typed; "gbp" is stored as "GBP".
                w.Command14.user_click();
                w.type_text("gbp");
                w.Command16.user_click();
                close(w);
            },
            "", { " ", "EUR", "GBP" } },
        { "value added, not picked", { "EUR" }, "EUR",
            [](frmLookup& w) {
                w.Command14.user_click();
                w.type_text("gbp");
                w.Command16.user_click();
                close(w);
            },
            "EUR", { " ", "EUR", "GBP" } },
        { "shown value deleted", { "EUR", "USD" }, "EUR",
            [](frmLookup& w) {
                // The box showed EUR before, but that row is gone when the list is refilled, so
                // the box ends up empty instead of showing a value outside its list.
                select(w, "EUR");
                w.Command13.user_click();
                close(w);
            },
            "", { " ", "USD" } },
        // The list holds trimmed entries: a padded pick matches none.
        { "padded pick", { " GBP ", "USD" }, "USD",
            [](frmLookup& w) { select(w, " GBP "); w.MSFlexGrid1.user_dbl_click(); }, "USD", {} },
    };
    // Suppresses the success messages; the question before a delete is still asked and needs an
    // answer.
    services::state().keys.gBypassConfirm = true;
    for (const auto& c : cases) {
        currencies(c.rows, c.shown);
        // The expected list { " ", "USD" } marks the one case that deletes. Queuing an answer for
        // the others would leave it waiting for a later question.
        if (c.list == Values { " ", "USD" })
            driver.answer(forms::vbYes); // the delete's question
        open("Command11", c.inEditor);
        EXPECT_EQ(f.Combo19.text(), c.expected) << c.label;
        if (!c.list.empty()) {
            EXPECT_EQ(entries_of(f.Combo19), c.list) << c.label;
        }
    }
}

TEST_F(LookupButtonTest, OtherUnitBoxesKeepTheirUnits)
{
    services::state().keys.gBypassConfirm = true;
    set_lookup("Units", "Unit", { "CM", "IN", "KG", "M" });
    FillUnitCombos();
    f.Combo4.set_text("CM", forms::FireEvents::No);
    f.Combo5.set_text("M", forms::FireEvents::No);
    f.Combo6.set_text("IN", forms::FireEvents::No);
    f.Combo7.set_text("KG", forms::FireEvents::No);
    // The two Command16 are different buttons: the main window's opens the unit editor, the
    // editor's own saves the typed value.
    open("Command16", [](frmLookup& w) {
        w.Command14.user_click();
        w.type_text("lb");
        w.Command16.user_click();
        close(w);
    });
    // Adding LB refills the lists of all four unit boxes, and none of them may lose its own unit
    // through that.
    EXPECT_EQ(f.Combo4.text(), "CM");
    EXPECT_EQ(f.Combo5.text(), "M");
    EXPECT_EQ(f.Combo6.text(), "IN");
    EXPECT_EQ(f.Combo7.text(), "KG");
    EXPECT_EQ(entries_of(f.Combo6), (Values { " ", "CM", "IN", "KG", "LB", "M" }));

    // A unit deleted in the editor is not put back in the other boxes.
    driver.answer(forms::vbYes);
    open("Command15", [](frmLookup& w) {
        select(w, "KG");
        w.Command13.user_click();
        close(w);
    });
    EXPECT_EQ(f.Combo4.text(), "CM");
    EXPECT_EQ(f.Combo5.text(), "M");
    // KG was this box's unit. An index of -1 means that no entry is selected, not even the blank
    // one at index 0.
    EXPECT_EQ(f.Combo7.list_index(), -1);
}

TEST_F(LookupButtonTest, F2OpensTheEditorOnlyWhileTheButtonIsEnabled)
{
    currencies({ "EUR" }, "EUR");
    int f2 = forms::vbKeyF2;
    int shift = 0;
    // The handler is called directly below, so the test stops here if none is connected.
    ASSERT_TRUE(f.Combo19.on_key_down);
    f.Command11.set_enabled(false); // view mode
    f.Combo19.on_key_down(f2, shift);
    EXPECT_TRUE(driver.modal_windows_shown().empty());

    f.Command11.set_enabled(true); // edit mode
    driver.on_modal("frmLookup", [](forms::Form& w) { close(static_cast<frmLookup&>(w)); });
    // With the button enabled, a key other than F2 must still open nothing.
    int other = forms::vbKeyF2 + 1;
    f.Combo19.on_key_down(other, shift);
    EXPECT_TRUE(driver.modal_windows_shown().empty());
    f.Combo19.on_key_down(f2, shift);
    EXPECT_EQ(driver.modal_windows_shown(), Values { "frmLookup" });
    EXPECT_EQ(f.Combo19.text(), "EUR");
}

}
}
