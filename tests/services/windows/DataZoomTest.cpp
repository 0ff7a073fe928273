/*
 * Runs the text zoom window under a scripted driver: a script registered for "frmDataZoom" runs
 * while the modal show is in progress, and has to close the window before the show returns. The
 * window is reached in two ways, through ShowDataZoom for reading and by preparing the loaded
 * instance directly for SQL editing. Closing unloads the instance, so captions and control states
 * are read inside the script. The write-back function is held outside the window and outlasts it.
 */
#include <gtest/gtest.h>

#include "services/windows/DataZoom.h"
#include "services/windows/frmDataZoom.h"
#include "platform/vb/PathResolver.h"
#include "platform/forms/ScriptedDriver.h"
#include "platform/forms/Windows.h"

#include <filesystem>
#include <functional>
#include <string>

namespace services {
namespace {

class DataZoomTest : public ::testing::Test {
protected:
    // A test's write-back function can hold a reference to a local string of that test; clearing
    // it here keeps later tests from calling it once the string is gone.
    ~DataZoomTest() override { set_sql_write_back({}); }

    // Shows the text as an opener does; `act` runs while the window is up
    // and must close it.
    void zoom(const std::string& text, std::function<void(frmDataZoom&)> act)
    {
        // The script has to be registered first, because ShowDataZoom does not return until the
        // window is closed.
        driver.on_modal("frmDataZoom", [act](forms::Form& form) { act(static_cast<frmDataZoom&>(form)); });
        ShowDataZoom(text);
    }

    // What the report editor does before it shows the window.
    static void sql_mode(frmDataZoom& z)
    {
        // These settings belong to the loaded instance and go with it when it is unloaded, so they
        // must be made again for every SQL opening.
        z.Text1.set_font_name("COURIER NEW");
        z.Text1.set_font_size(9);
        z.Text1.set_locked(false);
        z.Command17.set_visible(true);
    }

    forms::ScopedScriptedDriver driver;
};

TEST_F(DataZoomTest, TheCounterShowsTheLengthInCharactersWithoutSingular)
{
    // The third text has 9 characters but 11 bytes in UTF-8, as the two signs take two bytes each.
    // In the last one CR and LF both count: 6 + 2 + 6 = 14.
    const std::pair<std::string, std::string> cases[] = {
        { "", "0 characters." },
        { "X", "1 characters." },
        { "Pump \u00B1 5\u00B0", "9 characters." }, // characters, not bytes
        { "line 1\r\nline 2", "14 characters." },
    };
    for (const auto& [text, counter] : cases) {
        SCOPED_TRACE(text);
        std::string shown;
        zoom(text, [&](frmDataZoom& z) {
            shown = z.Label2.caption();
            z.press_key(forms::vbKeyEscape);
        });
        EXPECT_EQ(shown, counter);
        EXPECT_FALSE(forms::is_loaded<frmDataZoom>()); // Esc closes and unloads
    }
}

TEST_F(DataZoomTest, CopyPutsTheWholeTextOnTheClipboardAndAnEmptyTextClearsIt)
{
    driver.set_clipboard_text("before");
    zoom("PUMP-1: WATER PUMP", [](frmDataZoom& z) {
        z.Command1.user_click();
        EXPECT_TRUE(z.visible()); // the window stays open after a copy
        z.cmdCancel.user_click();
    });
    EXPECT_EQ(driver.clipboard_text(), "PUMP-1: WATER PUMP");

    // The clipboard still holds the first text here, so an empty result proves that copying an
    // empty text replaces it.
    zoom("", [](frmDataZoom& z) {
        z.Command1.user_click();
        z.cmdCancel.user_click();
    });
    EXPECT_EQ(driver.clipboard_text(), "");
}

TEST_F(DataZoomTest, ReadOnlyByDesignAndTheBandIsTheMainWindowsPicture)
{
    // The program folder holds the installed pictures; the main window's
    // band is among them.
    const std::filesystem::path program = std::filesystem::temp_directory_path() / "keldor-zoom-program";
    std::filesystem::create_directories(program / "pictures");
    std::filesystem::copy_file(std::filesystem::path(KELDOR_MAIN_PICTURES) / "main-band.png",
        program / "pictures" / "main-band.png", std::filesystem::copy_options::overwrite_existing);
    // The program folder is shared by the whole process, so it is put back before the test ends.
    const std::string saved = vb::app_path();
    vb::set_app_path(program.string());
    zoom("text", [&](frmDataZoom& z) {
        EXPECT_TRUE(z.Text1.locked());
        EXPECT_FALSE(z.Command17.visible());
        EXPECT_EQ(z.Text1.font().name, "Arial");
        EXPECT_EQ(z.picFade.picture().path(), (program / "pictures" / "main-band.png").string());
        EXPECT_GT(z.picFade.picture().width_px(), 0);
        z.close_by_user();
    });
    EXPECT_FALSE(forms::is_loaded<frmDataZoom>());
    vb::set_app_path(saved);
    std::filesystem::remove_all(program);
}

TEST_F(DataZoomTest, SqlModeWritesBackOnlyThroughItsButtonAndTheNextOpeningIsReadOnlyAgain)
{
    std::string editorSql = "SELECT 1";
    set_sql_write_back([&](const std::string& text) { editorSql = text; });

    // The closings are wrapped as std::function because two lambdas have different types and the
    // list needs one.
    for (const auto& closing : { std::function<void(frmDataZoom&)>([](frmDataZoom& z) { z.cmdCancel.user_click(); }),
             std::function<void(frmDataZoom&)>([](frmDataZoom& z) { z.close_by_user(); }) }) {
        // Fetched anew in each round, as closing unloads the window and ends the life of the
        // earlier instance.
        auto& z = forms::instance<frmDataZoom>();
        z.Text1.set_text(editorSql, forms::FireEvents::Yes);
        sql_mode(z);
        driver.on_modal("frmDataZoom", [&](forms::Form&) {
            z.Text1.user_edit("SELECT 2");
            closing(z);
        });
        z.show(forms::Modal::Yes);
        EXPECT_EQ(editorSql, "SELECT 1");
    }

    auto& z = forms::instance<frmDataZoom>();
    z.Text1.set_text(editorSql, forms::FireEvents::Yes);
    sql_mode(z);
    driver.on_modal("frmDataZoom", [&](forms::Form&) {
        z.Text1.user_edit("SELECT 3");
        EXPECT_EQ(z.Label2.caption(), "8 characters."); // counted on activation only
        z.Command17.user_click();
    });
    z.show(forms::Modal::Yes);
    EXPECT_EQ(editorSql, "SELECT 3");
    EXPECT_FALSE(forms::is_loaded<frmDataZoom>());

    // The write-back function is still installed at this point, so its presence alone must not
    // turn the window into an editor.
    zoom("again", [](frmDataZoom& again) {
        EXPECT_TRUE(again.Text1.locked());
        EXPECT_FALSE(again.Command17.visible());
        EXPECT_EQ(again.Text1.font().name, "Arial");
        EXPECT_EQ(again.Text1.font().size, 9);
        again.cmdCancel.user_click();
    });
}

TEST_F(DataZoomTest, WithoutAnInstalledEditorTheWriteBackButtonStillCloses)
{
    // This test installs no write-back function and the fixture leaves none behind, so the button
    // has nothing to call.
    auto& z = forms::instance<frmDataZoom>();
    sql_mode(z);
    driver.on_modal("frmDataZoom", [&](forms::Form&) { z.Command17.user_click(); });
    z.show(forms::Modal::Yes);
    EXPECT_FALSE(forms::is_loaded<frmDataZoom>());
}

TEST_F(DataZoomTest, MaximizingKeepsTheButtonsAtTheBottomRightAndStretchesTheText)
{
    // Shown without Modal::Yes, so control comes back while the window is open and can be resized.
    auto& z = forms::instance<frmDataZoom>();
    z.show();
    for (int state : { forms::vbMaximized, forms::vbNormal }) {
        z.set_window_state(state);
        const float w = z.width();
        const float h = z.height();
        // The buttons stand 660 twips apart, counted from the right edge. At the design width of
        // 8715 they start at 7925, 7265 and 6605.
        EXPECT_EQ(z.cmdCancel.left(), w - 790);
        EXPECT_EQ(z.Command1.left(), w - 790 - 660);
        EXPECT_EQ(z.Command17.left(), w - 790 - 1320);
        for (auto* button : { &z.cmdCancel, &z.Command1, &z.Command17 })
            EXPECT_EQ(button->top(), h - 1100);
        // With its left edge fixed at 135, the text ends at 135 + w - 340, which leaves 205 twips
        // on the right at any width.
        EXPECT_EQ(z.Text1.width(), w - 340);
        EXPECT_EQ(z.Text1.height(), h - 1360);
        EXPECT_EQ(z.Label2.top(), h - 1150);
        EXPECT_EQ(z.Text1.left(), 135);
        EXPECT_EQ(z.picFade.width(), w + 200);
    }
    EXPECT_EQ(z.cmdCancel.left(), 7925); // the design size again
}

}
}
