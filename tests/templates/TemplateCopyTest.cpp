/*
 * Checks how a template's titles and values reach the clipboard. The first test feeds the text
 * builder directly; most of the others drive the copy window, opened from a read-only template
 * window, and read its boxes and the clipboard. Both windows are modal, so each script runs inside
 * the click that opens its window, and answers to questions have to be queued before the click
 * that asks them.
 */
#include "TemplateFixture.h"

#include "templates/TemplateCopy.h"

#include "platform/forms/Clipboard.h"
#include "platform/forms/Driver.h"
#include "platform/forms/Screen.h"

namespace templates::testing {
namespace {

class TemplateCopyTest : public TemplateFixture {
protected:
    TemplateCopyTest()
    {
        // Row 1 has a title to trim, row 4 one of blanks only, and row 3 a stored value but no
        // title at all.
        define("PUMPS", { { "1", " VOLTAGE " }, { "2", "PHASE" }, { "4", "   " } });
        store("PUMPS", "PUMP-01", { { "1", "230" }, { "2", "3" }, { "3", "ORPHAN" } });
    }

    // Opens the template window read-only and the copy window from it, and
    // runs the script in the copy window.
    void copy_window(const std::function<void(frmTempClip&, frmTemplate&)>& script)
    {
        open(TemplateOpening::ReadOnly, [&](frmTemplate& w) {
            // Registered before Command31 is clicked, because the copy window is shown, scripted
            // and closed within that click.
            driver.on_modal("frmTempClip", [&](forms::Form& form) {
                auto& c = static_cast<frmTempClip&>(form);
                script(c, w);
                // A script may close the window itself, as the one pressing Esc does.
                if (c.loaded() && c.visible())
                    c.Command5.user_click();
            });
            w.Command31.user_click();
        });
    }

    // Clears every box first, then checks the given ones from code, which works for a disabled box
    // too.
    static void only(frmTempClip& c, std::initializer_list<forms::CheckBox*> boxes)
    {
        c.Command3.user_click();
        for (forms::CheckBox* box : boxes)
            box->set_value(1, forms::FireEvents::Yes);
    }
};

TEST_F(TemplateCopyTest, TheTextFollowsTheCheckedBoxesInScreenOrder)
{
    TemplateCopySource source;
    source.identifier = true;
    source.identifierText = "PUMP-01";
    source.descriptionText = "FEED PUMP";
    // Index 12 is checked with neither title nor value and still gives a line, ": ". The
    // description has a text but its flag is off, so it is left out. Blanks around titles and
    // values are kept.
    source.fields.at(0) = source.fields.at(1) = source.fields.at(12) = true;
    source.titles.at(0) = "VOLTAGE";
    source.titles.at(1) = " PHASE ";
    source.values.at(0) = "230";
    source.values.at(1) = " 3 ";
    EXPECT_EQ(TemplateClipboardText(source),
        "EQUIPMENT IDENTIFICATION (ID): PUMP-01\r\nVOLTAGE: 230\r\n PHASE :  3 \r\n: \r\n");
    // Without titles the separator goes too, so the empty thirteenth field leaves a bare line
    // break.
    source.withTitles = false;
    EXPECT_EQ(TemplateClipboardText(source), "PUMP-01\r\n230\r\n 3 \r\n\r\n");
    source = {};
    EXPECT_EQ(TemplateClipboardText(source), "");
}

TEST_F(TemplateCopyTest, CaptionsComeFromTrimmedTitlesAndBlankOnesAreOff)
{
    copy_window([&](frmTempClip& c, frmTemplate&) {
        EXPECT_EQ(c.Check1.caption(), "VOLTAGE");
        EXPECT_EQ(c.Check2.caption(), "PHASE");
        EXPECT_EQ(c.Check14.caption(), "EQUIPMENT IDENTIFICATION (ID)");
        EXPECT_EQ(c.Check15.caption(), "EQUIPMENT DESCRIPTION");
        for (int row = 1; row <= kTemplateRows; ++row) {
            const bool titled = row <= 2;
            EXPECT_EQ(c.FieldBox(row).value(), titled ? 1 : 0) << row;
            EXPECT_EQ(c.FieldBox(row).enabled(), titled) << row;
        }
        EXPECT_EQ(c.Check14.value(), 1);
        EXPECT_EQ(c.Check15.value(), 1);

        // Select all after deselect all: the titled fields only.
        c.Command3.user_click();
        for (forms::CheckBox* box : { &c.Check14, &c.Check15, &c.Check1, &c.Check2 })
            EXPECT_EQ(box->value(), 0);
        // Only enabled boxes are selected: rows 1 and 2 go back to 1 and the untitled rows stay 0.
        c.Command4.user_click();
        for (int row = 1; row <= kTemplateRows; ++row)
            EXPECT_EQ(c.FieldBox(row).value(), row <= 2 ? 1 : 0) << row;
        EXPECT_EQ(c.Check14.value(), 1);
        EXPECT_EQ(c.Check15.value(), 1);
    });
}

TEST_F(TemplateCopyTest, CopiesAskEachTimeAndLeaveTheWindowOpen)
{
    copy_window([&](frmTempClip& c, frmTemplate&) {
        driver.answer(forms::vbYes);
        c.Command20.user_click();
        EXPECT_EQ(forms::Clipboard::get_text(),
            "EQUIPMENT IDENTIFICATION (ID): PUMP-01\r\nDESCRIPTION: FEED PUMP\r\nVOLTAGE: 230\r\nPHASE: 3\r\n");
        EXPECT_TRUE(c.visible());

        // The value of a field without title is never copied; the texts are
        // read at the moment of copying.
        f.Text2.set_text("  new desc ", forms::FireEvents::No);
        // Check3 is checked although its field has no title, so ORPHAN would show up here if the
        // check alone decided. With No as the answer the two other texts stand without titles.
        only(c, { &c.Check15, &c.Check2, &c.Check3 });
        driver.answer(forms::vbNo);
        c.Command20.user_click();
        EXPECT_EQ(forms::Clipboard::get_text(), "  new desc \r\n3\r\n");

        // Nothing checked: still asked, and the clipboard is left empty.
        c.Command3.user_click();
        driver.answer(forms::vbYes);
        c.Command20.user_click();
        EXPECT_EQ(forms::Clipboard::get_text(), "");
    });
    // One question for each of the three clicks on Command20, the one with nothing checked
    // included.
    const auto& boxes = driver.boxes();
    ASSERT_EQ(boxes.size(), 3u);
    for (const auto& box : boxes) {
        EXPECT_EQ(box.text, "Do you want field titles to accompany the data?");
        EXPECT_EQ(box.title, "Copy to Clipboard");
        EXPECT_EQ(box.buttons, forms::vbYesNo);
        EXPECT_EQ(box.default_button, 1);
    }
}

TEST_F(TemplateCopyTest, AnUndefinedTemplateOffersEveryFieldAndReopeningStartsAfresh)
{
    // With no title row at all every field is on offer, unlike a partly defined template, where
    // the untitled ones are off.
    execute("DELETE FROM UTemplate");
    copy_window([&](frmTempClip& c, frmTemplate&) {
        for (int row = 1; row <= kTemplateRows; ++row) {
            EXPECT_EQ(c.FieldBox(row).caption(), "(undefined)");
            EXPECT_TRUE(c.FieldBox(row).enabled());
        }
        only(c, { &c.Check1 });
        driver.answer(forms::vbYes);
        c.Command20.user_click();
        // 230 is still stored for row 1, yet nothing follows the colon.
        EXPECT_EQ(forms::Clipboard::get_text(), "(undefined): \r\n");
        c.Command3.user_click();
        c.press_key(27); // Esc closes
        EXPECT_FALSE(c.loaded());
    });
    // The boxes were all cleared before Esc, so a checked Check14 shows that the earlier state was
    // not carried over. Only row 2 has a title now, which leaves Check1 off.
    define("PUMPS", { { "2", "PHASE" } });
    copy_window([&](frmTempClip& c, frmTemplate&) {
        EXPECT_EQ(c.Check14.value(), 1);
        EXPECT_EQ(c.Check1.value(), 0);
        EXPECT_EQ(c.Check2.value(), 1);
    });
}

TEST_F(TemplateCopyTest, LargeFontsMoveTheSmallHeaderPicture)
{
    for (const int tpp : { 15, 12 }) {
        // Set before the form is fetched, and the form is unloaded at the end of each pass so that
        // the next one lays it out under the new value. 15 twips per pixel is 96 dpi, 12 is 120
        // dpi.
        forms::screen().override_twips_per_pixel(tpp);
        auto& c = forms::instance<frmTempClip>();
        EXPECT_EQ(c.Picture2.left(), tpp == 12 ? 4765 : 4800);
        EXPECT_EQ(c.Picture2.top(), tpp == 12 ? 360 : 280);
        c.unload();
    }
    // The screen is shared, so the override would otherwise reach later tests.
    forms::screen().clear_override();
}

}
}
