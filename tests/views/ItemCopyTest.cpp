/*
 * Checks the copying of an item's fields to the clipboard through the window frmMainClip, which
 * the main window's Command31 opens. The fixture fills the main window's boxes and combos with
 * known texts, and the tests compare the clipboard with them. Each copy asks a Yes/No question:
 * Yes puts a title before each value, No leaves the bare values. The window is modal, so a test
 * hands its steps over before the click that opens it.
 */
#include "ViewsFixture.h"

#include "views/ItemCopy.h"

namespace views {
namespace {

class ItemCopyTest : public testing::ViewsFixture {
protected:
    ItemCopyTest()
    {
        // The item is stored before start_up and selected after it, so the tests begin with an
        // item in the main window.
        insert({ { "e_ID", "PUMP-1" }, { "e_Desc", "Feed pump" } });
        start_up();
        select("PUMP-1");
        // Settings read and level "2" let the financial fields show, so the full copy includes
        // them. The test of the rights overrides both.
        services::state().settings.gSettingsLoaded = true;
        services::state().account.gAccessLevel = "2";
        // Every field distinct, as displayed; the combos take their texts.
        const std::pair<forms::TextBox*, const char*> texts[] = { { &f.Text1, "T1" }, { &f.Text2, "T2 " },
            { &f.Text3, "T3" }, { &f.Text4, "T4" }, { &f.Text25, "T25" }, { &f.Text26, "T26" }, { &f.Text27, "T27" },
            { &f.Text29, "T29" }, { &f.Text12, "T12" }, { &f.Text13, "T13" }, { &f.Text14, "T14" }, { &f.Text6, "T6" },
            { &f.Text15, "T15" }, { &f.Text16, "" }, { &f.Text17, "T17" }, { &f.Text18, "T18" },
            { &f.Text21, "line 1\r\nline 2" }, { &f.Text48, "n1\r\nn2\r\nn3" }, { &f.Text5, "T5" },
            { &f.Text7, "15/03/2021" }, { &f.Text8, "T8" }, { &f.Text9, "T9" }, { &f.Text10, "T10" },
            { &f.Text11, "T11" } };
        // Set without events, so the texts stay exactly as given here.
        for (auto [box, text] : texts)
            box->set_text(text, forms::FireEvents::No);
        const std::pair<forms::ComboBox*, const char*> combos[] = { { &f.Combo2, "C2" }, { &f.Combo3, "C3" },
            { &f.Combo17, "C17" }, { &f.Combo12, "C12" }, { &f.Combo13, "C13" }, { &f.Combo14, "C14" },
            { &f.Combo15, "C15" }, { &f.Combo16, "C16" }, { &f.Combo4, "C4" }, { &f.Combo5, "C5" },
            { &f.Combo6, "" }, { &f.Combo7, "C7" }, { &f.Combo9, "C9" }, { &f.Combo18, "C18" }, { &f.Combo10, "C10" },
            { &f.Combo19, "C19" }, { &f.Combo11, "" }, { &f.Combo8, "C8" } };
        for (auto [combo, text] : combos) {
            // Added first, so that the text set next is one of the combo's entries.
            combo->add_item(text);
            combo->set_text(text, forms::FireEvents::No);
        }
    }

    // Opens the window from the main window, runs `act`, closes it.
    void copy_window(std::function<void(frmMainClip&)> act)
    {
        // Registered before the click, which does not return until the window closes. Escape comes
        // after `act`, so every script ends with the window closed.
        driver.on_modal("frmMainClip", [act](forms::Form& form) {
            act(static_cast<frmMainClip&>(form));
            form.press_key(forms::vbKeyEscape);
        });
        f.Command31.fire_click();
    }
};

// The expected copy with titles. Paired fields are joined even when one is empty: an empty Text16
// before "C5" gives two blanks after "HEIGHT:", an empty Combo6 leaves a blank after "T17", and an
// empty Combo11 gives "DEPRECIATION %:  PER C8". The blank ending "T2 " and the line breaks inside
// notes are kept.
const char* const kAllLines = "EQUIPMENT ID: T1\r\nDESCRIPTION: T2 \r\nMODEL NUMBER: T3\r\nSERIAL NUMBER: T4\r\n"
                              "CATEGORY (CLASS): C2\r\nOPERATING STATUS: C3\r\nPARENT ITEM: C17\r\nBUILDING: C12\r\n"
                              "FLOOR: C13\r\nLINE: C14\r\nLOCATION: T25\r\nADDRESS: T26\r\nCITY: T27\r\n"
                              "STATE / PROVINCE: C15\r\nZIP CODE: T29\r\nCOUNTRY: C16\r\n"
                              "ELECTRICAL REQUIREMENTS: T12\r\nVACUUM REQUIREMENTS: T13\r\nAIR REQUIREMENTS: T14\r\n"
                              "WATER REQUIREMENTS: T6\r\nDIMENSIONS - WIDTH: T15 C4\r\nDIMENSIONS - HEIGHT:  C5\r\n"
                              "DIMENSIONS - DEPTH: T17 \r\nWEIGHT: T18 C7\r\n"
                              "MOVING INSTRUCTIONS / SPEC. PREC.: line 1\r\nline 2\r\nMANUFACTURER: C9\r\n"
                              "NOTES / COMMENTS: n1\r\nn2\r\nn3\r\nASSOCIATED TEMPLATE: C18\r\nASSET NUMBER: T5\r\n"
                              "COST CENTER: C10\r\nDATE PURCHASED: 15/03/2021\r\nDATE INSTALLED: T8\r\n"
                              "WARRANTY EXPIRES: T9\r\nDATE RETIRED: T10\r\nPURCHASE PRICE: T11 C19\r\n"
                              "DEPRECIATION %:  PER C8\r\n";

TEST_F(ItemCopyTest, AllThirtySixFieldsInOrderAsDisplayedWithAndWithoutTitles)
{
    copy_window([&](frmMainClip& c) {
        // The answer is queued first, because the question comes up while the key press is still
        // being handled.
        driver.answer(forms::vbYes);
        c.press_key(forms::vbKeyReturn);
        EXPECT_EQ(driver.clipboard_text(), kAllLines);
        EXPECT_EQ(driver.last_box().title, "Copy to Clipboard");
        EXPECT_EQ(driver.last_box().default_button, 1);
        EXPECT_EQ(driver.last_box().buttons, forms::vbYesNo);
        driver.answer(forms::vbNo);
        c.Command20.user_click(); // a second copy replaces the first
        EXPECT_TRUE(c.visible());
    });
    // Read after the window has closed: the bare values of the second copy are still there.
    EXPECT_TRUE(driver.clipboard_text().starts_with("T1\r\nT2 \r\nT3\r\nT4\r\nC2\r\n"));
    EXPECT_TRUE(driver.clipboard_text().ends_with("T11 C19\r\n PER C8\r\n"));
}

TEST_F(ItemCopyTest, FinancialBoxesFollowTheRightsAndSelectAllKeepsHiddenOnesOff)
{
    struct Case {
        const char* level;
        bool settingsRead;
        bool showFin;
        bool shown;
    };
    // The boxes show for level "2" whatever the settings say, and for level "1" only when the
    // settings were read and ShowFin is on. The last case has ShowFin on but settings unread, so
    // they stay hidden.
    for (const Case& c : { Case { "2", true, false, true }, Case { "1", true, true, true },
             Case { "1", true, false, false }, Case { "2", false, false, true }, Case { "1", false, true, false } }) {
        SCOPED_TRACE(c.level);
        services::state().account.gAccessLevel = c.level;
        services::state().settings.gSettingsLoaded = c.settingsRead;
        services::state().admin.ShowFin = c.showFin;
        copy_window([&](frmMainClip& w) {
            for (auto* box : w.financialBoxes()) {
                EXPECT_EQ(box->visible(), c.shown);
                EXPECT_EQ(box->value(), c.shown ? 1 : 0);
            }
            // Clears every tick, then ticks all again; a hidden box must not come back on with the
            // others.
            w.Command3.user_click();
            w.Command4.user_click();
            driver.answer(forms::vbYes);
            w.Command20.user_click();
        });
        const std::string text = driver.clipboard_text();
        EXPECT_EQ(text.find("COST CENTER") != std::string::npos, c.shown);
        // A field outside the financial ones is copied in every case, which shows that the ticks
        // did return.
        EXPECT_NE(text.find("ASSET NUMBER: T5"), std::string::npos);
    }
}

TEST_F(ItemCopyTest, NoBoxTickedGivesAnEmptyClipboardAfterTheQuestion)
{
    // A known text beforehand shows that the copy itself empties the clipboard.
    driver.set_clipboard_text("before");
    copy_window([&](frmMainClip& c) {
        c.Command3.user_click();
        driver.answer(forms::vbNo);
        c.Command20.user_click();
    });
    EXPECT_EQ(driver.clipboard_text(), "");
    // The question is asked once even with nothing to copy.
    EXPECT_EQ(driver.boxes().size(), 1u);
}

TEST_F(ItemCopyTest, TheMainWindowsButtonNeedsAShownItem)
{
    // With Picture9 hidden the button must do nothing, although an item was selected before.
    f.Picture9.set_visible(false);
    f.Command31.fire_click(); // no script: opening would fail the test
    EXPECT_TRUE(driver.modal_windows_shown().empty());
}

}
}
