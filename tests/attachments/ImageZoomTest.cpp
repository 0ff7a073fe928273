/*
 * Checks the picture zoom window: its size, its two views, and its clipboard, launch and refresh
 * menus. Most tests go through `zoom`, which registers a script, opens the window modally and lets
 * the script click menus and read sizes before the window closes. The picture on show comes from
 * the call, while launch and refresh take their path from the shared edit state, so tests set that
 * state before the click. Boxes, opened documents and the clipboard are read back from the driver.
 */
#include "attachments/ImageZoom.h"

#include "AttachmentsFixture.h"
#include "attachments/frmBigLogo.h"
#include "items/ItemEditState.h"
#include "items/commands/ConnectItemTools.h"
#include "platform/vb/PathResolver.h"
#include "platform/vb/Strings.h"

namespace attachments {
namespace {

class ImageZoomTest : public testing::AttachmentsFixture {
protected:
    ImageZoomTest()
    {
        // The old metrics must be saved before they are replaced: they are global, and the
        // destructor puts them back so that later tests don't inherit these.
        m_metrics = forms::frame_metrics();
        // The main window's fixed border takes 90 twips across and down, its
        // caption 300 more down: the caption allowance is 300.
        forms::set_frame_metrics({ .sizable_border = 60, .fixed_border = 45, .caption = 300, .tool_caption = 255 });
    }
    ~ImageZoomTest() override { forms::set_frame_metrics(m_metrics); }

    // Opens the zoom window on a picture and runs the script in it.
    void zoom(const forms::Picture& picture, std::function<void(frmBigLogo&)> script)
    {
        // The handler has to be in place before ShowImageZoom, which runs it while the window is
        // modal; closing at its end lets that call return.
        driver.on_modal("frmBigLogo", [script](forms::Form& form) {
            auto& w = static_cast<frmBigLogo&>(form);
            script(w);
            w.close_by_user();
        });
        ShowImageZoom(picture);
    }

private:
    forms::FrameMetrics m_metrics;
};

TEST_F(ImageZoomTest, TheWindowFitsThePictureAndTheCaptionWithMinimums)
{
    struct Case {
        int widthPx;
        int heightPx;
        forms::Twips width;
        forms::Twips height;
    };
    // A pixel is 15 twips here. 300 x 200 gives 4500 x 3000; 120 is added across and 300 + 410
    // down, so 4620 x 3710. The minimums, 2800 and 1650, apply to each direction by itself.
    const std::vector<Case> cases {
        { 20, 10, 2800, 1650 },      // 420 x 860: both minimums
        { 300, 200, 4620, 3710 },    // 4500 + 120, 3000 + 300 + 410
        { 100, 200, 2800, 3710 },    // only the width is raised
        { 200, 50, 3120, 1650 },     // only the height is raised
        { 1000, 800, 15120, 12710 }, // larger than the screen: no upper bound
    };
    for (const auto& c : cases) {
        const forms::Picture picture("pump.gif", c.widthPx, c.heightPx);
        zoom(picture, [&](frmBigLogo& w) {
            EXPECT_EQ(w.Image1.picture(), picture);
            EXPECT_EQ(w.width(), c.width) << c.widthPx << " x " << c.heightPx;
            EXPECT_EQ(w.height(), c.height) << c.widthPx << " x " << c.heightPx;
            EXPECT_EQ(w.Image1.left(), 0);
            EXPECT_EQ(w.Image1.top(), 0);
            EXPECT_EQ(w.caption(), "Image Zoom");
        });
    }
}

TEST_F(ImageZoomTest, TheCaptionAllowanceRoundsHalfToEven)
{
    // All four captions are exact in binary, so the halves are true ties: 300.5 goes down to 300
    // and 301.5 up to 302, both even.
    for (const auto& [caption, allowance] : std::vector<std::pair<float, forms::Twips>> {
             { 300.5f, 300 }, { 301.5f, 302 }, { 300.25f, 300 }, { 300.75f, 301 } }) {
        forms::set_frame_metrics({ .sizable_border = 60, .fixed_border = 45, .caption = caption });
        EXPECT_EQ(CaptionAllowance(f), allowance) << caption;
    }
}

TEST_F(ImageZoomTest, StretchFollowsTheWindowAndNormalSizeReturnsToThePicture)
{
    const forms::Picture picture("pump.gif", 300, 200); // 4500 x 3000
    zoom(picture, [&](frmBigLogo& w) {
        EXPECT_TRUE(w.menNormal.checked());
        w.menStretch.fire_click();
        EXPECT_TRUE(w.menStretch.checked());
        EXPECT_FALSE(w.menNormal.checked());
        EXPECT_TRUE(w.Image1.stretch());
        // At the opening size the stretched width equals the picture's own 4500; the height, 2910
        // against 3000, is what shows that stretching took effect.
        EXPECT_EQ(w.Image1.width(), 4620 - 120);
        EXPECT_EQ(w.Image1.height(), 3710 - 800);
        // Resizing must carry the picture along: 6000 - 120 = 5880 and 5000 - 800 = 4200. These
        // are the last valid sizes, so the next two steps expect them unchanged.
        w.move(w.left(), w.top(), 6000, 5000);
        EXPECT_EQ(w.Image1.width(), 5880);
        EXPECT_EQ(w.Image1.height(), 4200);
        w.set_height(500); // snaps back to 701; 701 - 800 is no size
        EXPECT_EQ(w.height(), 701);
        EXPECT_EQ(w.Image1.height(), 4200);
        w.set_width(100); // no minimum width; 100 - 120 is no size either
        EXPECT_EQ(w.width(), 100);
        EXPECT_EQ(w.Image1.width(), 5880);
        // Normal view gives the picture its own size back even though the window is now far too
        // small for it, and leaves the window's width at 100.
        w.menNormal.fire_click();
        EXPECT_FALSE(w.Image1.stretch());
        EXPECT_EQ(w.Image1.width(), 4500);
        EXPECT_EQ(w.Image1.height(), 3000);
        EXPECT_EQ(w.width(), 100);
    });
    // Each opening starts in normal view.
    zoom(picture, [&](frmBigLogo& w) {
        EXPECT_TRUE(w.menNormal.checked());
        EXPECT_FALSE(w.menStretch.checked());
        EXPECT_FALSE(w.Image1.stretch());
    });
}

TEST_F(ImageZoomTest, TheMenusCopyAndClearTheClipboardAndSaySoOnlyWhenItWorked)
{
    const forms::Picture picture("pump.gif", 300, 200);
    struct Case {
        std::string menu;
        bool clipboardTakes;
        std::string text;
        std::string title;
        int icon;
        bool held; // the clipboard holds the picture afterwards
    };
    // A refused copy must end in the critical box and without the picture on the clipboard,
    // although the case before it left it there.
    const std::vector<Case> cases {
        { "menCtoClip", true, "Image copied to clipboard.", "Copy to Clipboard", forms::vbInformation, true },
        { "menCtoClip", false, "The image could not be copied to the clipboard.", "Copy to Clipboard",
            forms::vbCritical, false },
        { "menClearClip", true, "Clipboard has been cleared.", "Clipboard Cleared", forms::vbInformation, false },
    };
    for (const Case& c : cases) {
        driver.clear_boxes();
        driver.set_clipboard_picture_result(c.clipboardTakes);
        zoom(picture, [&](frmBigLogo& w) { w.find(c.menu)->fire_click(); });
        ASSERT_EQ(driver.boxes().size(), 1u) << c.menu;
        EXPECT_EQ(driver.boxes().front().text, c.text);
        EXPECT_EQ(driver.boxes().front().title, c.title);
        EXPECT_EQ(driver.boxes().front().icon, c.icon);
        EXPECT_EQ(driver.clipboard_picture() == picture, c.held) << c.menu << c.clipboardTakes;
    }
}

TEST_F(ImageZoomTest, LaunchRefusesReadOnlyAccountsAndMissingImagesElseOpensTheFile)
{
    const std::string file = gif("Pics/Pump.gif", 40, 30);
    struct Case {
        std::string level;
        bool settingsRead;
        std::string imagePath;
        std::string title; // "" when the file opens
    };
    // Level 0 is refused whether or not the settings were read. A path of blanks counts as no
    // image. The accepted cases pass the path in capitals and expect the file's real spelling to
    // be opened.
    const std::vector<Case> cases {
        { "0", true, vb::UCase(file), "Invalid Access." },
        { "0", false, vb::UCase(file), "Invalid Access." },
        { "2", false, vb::UCase(file), "" }, // unread settings: the level stays
        { "1", true, "  ", "No Image" },
        { "1", true, vb::UCase(file), "" },
    };
    for (const Case& c : cases) {
        driver.clear_boxes();
        services::state().account.gAccessLevel = c.level;
        services::state().settings.gSettingsLoaded = c.settingsRead;
        items::edit_state().gImagePath = c.imagePath;
        // The driver's list of opened documents keeps growing over the cases, so each compares
        // with the count taken before its own click.
        const auto opened = driver.opened_documents().size();
        // The window shows x.gif while gImagePath names another file, so opening the right one
        // proves that launch goes by the edit state.
        zoom(forms::Picture("x.gif", 10, 10), [](frmBigLogo& w) { w.menEdit.fire_click(); });
        if (c.title.empty()) {
            EXPECT_TRUE(driver.boxes().empty());
            ASSERT_EQ(driver.opened_documents().size(), opened + 1);
            EXPECT_EQ(driver.opened_documents().back(), file); // the stored capitals resolved
            continue;
        }
        ASSERT_EQ(driver.boxes().size(), 1u) << c.level;
        EXPECT_EQ(driver.boxes().front().title, c.title);
        EXPECT_EQ(driver.boxes().front().icon, forms::vbCritical);
        EXPECT_EQ(driver.opened_documents().size(), opened);
    }
    EXPECT_EQ(driver.boxes().empty(), true);
}

TEST_F(ImageZoomTest, RefreshReloadsTheCurrentItemsImage)
{
    const std::string file = gif("Pics/Pump.gif", 40, 30);
    const std::string broken = site_file("Pics/Broken.gif", "not a picture");
    const forms::Picture opened("other.gif", 300, 200);
    zoom(opened, [&](frmBigLogo& w) {
        // The unreadable file comes first, while the opening picture is still there to be kept.
        // Refresh leaves it alone and, as the last check shows, raises no box.
        items::edit_state().gImagePath = vb::UCase(broken);
        w.menRefresh.fire_click();
        EXPECT_EQ(w.Image1.picture(), opened); // unreadable: the picture stays
        items::edit_state().gImagePath = vb::UCase(file);
        w.menRefresh.fire_click();
        EXPECT_EQ(w.Image1.picture().path(), file);
        EXPECT_EQ(w.Image1.width(), 600);
        EXPECT_EQ(w.width(), 4620); // the window keeps its size
        // An empty path is not treated like an unreadable file: it clears the picture instead of
        // keeping it.
        items::edit_state().gImagePath = "";
        w.menRefresh.fire_click();
        EXPECT_TRUE(w.Image1.picture().empty());
    });
    EXPECT_TRUE(driver.boxes().empty());
}

// An older image path in capitals that fits two files: launch and refresh
// use neither and say which path it is.
TEST_F(ImageZoomTest, LaunchAndRefreshNeverPickBetweenTwoFiles)
{
    gif("Pics/Pump.gif", 40, 30);
    gif("Pics/PUMP.GIF", 80, 60);
    // Capitals cover the folder as well, so where file names are case-sensitive the stored path
    // matches neither file exactly and fits both when case is ignored.
    const std::string twins = vb::UCase((root / "Pics/Pump.gif").string());
    items::edit_state().gImagePath = twins;
    const forms::Picture shown("other.gif", 300, 200);
    zoom(shown, [&](frmBigLogo& w) {
        w.menEdit.fire_click();
        w.menRefresh.fire_click();
        EXPECT_EQ(w.Image1.picture(), shown);
    });
    EXPECT_TRUE(driver.opened_documents().empty());
    ASSERT_EQ(driver.boxes().size(), 2u);
    for (const auto& box : driver.boxes()) {
        EXPECT_EQ(box.title, "Ambiguous Path");
        EXPECT_EQ(box.text, vb::ambiguous_path_text({ twins }));
    }
}

TEST_F(ImageZoomTest, TheItemThumbnailOpensTheZoomThroughTheService)
{
    // Here nothing calls ShowImageZoom directly: the click reaches the window through what
    // ConnectItemTools sets up, so that has to run first.
    items::ConnectItemTools();
    insert({ { "e_ID", "PUMP-1" }, { "e_Cat", "GENERAL" } });
    start_up();
    const forms::Picture picture("pump.gif", 300, 200);
    f.Image3.set_picture(picture);
    driver.on_modal("frmBigLogo", [&](forms::Form& form) {
        EXPECT_EQ(static_cast<frmBigLogo&>(form).Image1.picture(), picture);
        form.close_by_user();
    });
    f.Image3.fire_click();
    EXPECT_EQ(driver.modal_windows_shown(), std::vector<std::string> { "frmBigLogo" });
}

}
}
