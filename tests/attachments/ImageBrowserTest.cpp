#include "attachments/ImageBrowser.h"

#include "AttachmentsFixture.h"
#include "attachments/frmBigLogo.h"
#include "attachments/frmPicSearch.h"
#include "listing/Filters.h"
#include "platform/vb/PathResolver.h"
#include "platform/vb/Strings.h"
#include "services/windows/frmDataZoom.h"

#include <set>

namespace attachments {
namespace {

struct WallItem {
    std::string id;
    std::string desc;
    std::string image;
    std::string category = "GENERAL";
    std::string company = "";
    std::string building = "";
    std::string status = "";
    std::string retired = "";
};

class ImageBrowserTest : public testing::AttachmentsFixture {
protected:
    // Every item in one transaction: walls need many.
    void items(const std::vector<WallItem>& list)
    {
        auto db = dao::OpenDatabase(equipment_db());
        db.BeginTrans();
        for (const WallItem& i : list)
            db.Execute("INSERT INTO Equip (e_ID, e_Desc, Image, e_Cat, eManufacturer, e_Bldg, e_Status, "
                       "e_DateRetired) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                dao::dbFailOnError,
                { i.id, i.desc, i.image, i.category, i.company, i.building, i.status,
                    i.retired.empty() ? vb::Variant::null() : vb::Variant(i.retired) });
        db.CommitTrans();
        db.Close();
    }

    // n items whose image files are missing, identifiers in order.
    void missing_images(int n)
    {
        std::vector<WallItem> list;
        for (int k = 1; k <= n; ++k) {
            char id[16];
            std::snprintf(id, sizeof id, "IT-%05d", k);
            list.push_back({ id, "ITEM", "/NOWHERE/" + std::string(id) + ".JPG" });
        }
        items(list);
    }

    // n items whose image files are pictures, identifiers in order.
    std::vector<WallItem> pictured_items(int n)
    {
        std::vector<WallItem> list;
        for (int k = 1; k <= n; ++k) {
            const std::string id = "P" + std::to_string(100 + k);
            list.push_back({ id, "PUMP", gif("Pics/" + id + ".gif", 160, 120) });
        }
        items(list);
        return list;
    }

    // Opens the browser from the main window's entry and runs the script in
    // it once the wall is built.
    void browse(std::function<void(frmPicSearch&)> script)
    {
        driver.on_modal("frmPicSearch", [script](forms::Form& form) {
            auto& w = static_cast<frmPicSearch&>(form);
            if (w.loaded())
                script(w);
            if (w.loaded() && w.visible())
                w.Command5.fire_click();
        });
        f.imgSearch.fire_click();
    }

    static std::vector<std::string> tool_tips(const frmPicSearch& w)
    {
        std::vector<std::string> tips;
        for (const forms::Image* image : w.Image1.members())
            if (image->index() > 0)
                tips.push_back(image->tool_tip_text());
        return tips;
    }

    std::vector<std::string> selected_ids(const listing::FilterTexts& filters)
    {
        const WallStatement s = WallQuery(filters);
        std::vector<std::string> ids;
        auto db = dao::OpenDatabase(equipment_db());
        auto rs = db.OpenRecordset(s.sql, s.params);
        for (; !rs.Eof(); rs.MoveNext())
            ids.push_back(vb::text_of(rs["e_id"]));
        db.Close();
        return ids;
    }
};

TEST_F(ImageBrowserTest, TiersAndRowBreaks)
{
    struct Case {
        long images;
        forms::Twips size;
        forms::Twips step;
        int perRow;
    };
    const std::vector<Case> cases { { 0, 4150, 4200, 3 }, { 20, 4150, 4200, 3 }, { 21, 2450, 2500, 5 },
        { 50, 2450, 2500, 5 }, { 51, 1950, 2000, 6 }, { 100, 1950, 2000, 6 }, { 101, 1580, 1630, 7 },
        { 150, 1580, 1630, 7 }, { 151, 1300, 1350, 9 }, { 200, 1300, 1350, 9 }, { 201, 850, 900, 14 },
        { 500, 850, 900, 14 }, { 501, 550, 560, 22 }, { 1500, 550, 560, 22 }, { 1501, 300, 310, 40 } };
    for (const Case& c : cases) {
        const WallTier tier = TierFor(c.images);
        EXPECT_EQ(tier.size, c.size) << c.images;
        EXPECT_EQ(tier.step, c.step) << c.images;
        int perRow = 0;
        forms::Twips left = 0;
        do {
            ++perRow;
            left += tier.step;
        } while (!RowIsFull(left, tier.step));
        EXPECT_EQ(perRow, c.perRow) << c.images;
    }
}

TEST_F(ImageBrowserTest, TheSixteenFilterCombinationsSelectWithBoundTextsRetiredItemsIncluded)
{
    const std::string K = "O'BRIEN LAB";
    const std::string C = "ACME";
    const std::string B = "NORTH";
    const std::string S = "RUNNING";
    // One item for each combination of matching values, plus items that no
    // filter can select (no image path).
    std::vector<WallItem> list;
    for (int mask = 0; mask < 16; ++mask) {
        WallItem i { "M" + std::to_string(100 + mask), "ITEM", "/PICS/A.JPG" };
        i.category = (mask & 8) ? K : "OTHER";
        i.company = (mask & 4) ? C : "OTHERCO";
        i.building = (mask & 2) ? B : "SOUTH";
        i.status = (mask & 1) ? S : "IDLE";
        i.retired = mask == 15 ? "01/01/2020" : "";
        list.push_back(i);
    }
    list.push_back({ "Z-BLANK", "NO IMAGE", "   ", K, C, B, S });
    list.push_back({ "Z-EMPTY", "NO IMAGE", "", K, C, B, S });
    items(list);
    for (int filters = 0; filters < 16; ++filters) {
        const listing::FilterTexts texts { (filters & 8) ? K : listing::kAllCategories,
            (filters & 4) ? C : listing::kAllCompanies, (filters & 2) ? B : listing::kAllBuildings,
            (filters & 1) ? S : listing::kAllOperatingStates };
        std::vector<std::string> expected;
        for (int mask = 0; mask < 16; ++mask)
            if ((mask & filters) == filters)
                expected.push_back("M" + std::to_string(100 + mask));
        EXPECT_EQ(selected_ids(texts), expected) << "filters " << filters;
    }
}

TEST_F(ImageBrowserTest, AWallOf21WithPlaceholdersCountedAndPlaced)
{
    std::vector<WallItem> list;
    const std::string unreadable = site_file("Pics/Broken.gif", "not a picture");
    for (int k = 21; k >= 1; --k) {
        const std::string id = "P" + std::to_string(100 + k);
        list.push_back({ id, k == 3 ? std::string() : "PUMP " + std::to_string(k),
            k == 2 ? vb::UCase(unreadable) : "/NOWHERE/" + id + ".GIF" });
    }
    items(list);
    start_up();
    f.Picture1.set_picture(forms::Picture("logo.png", 85, 62));
    f.picFade.set_picture(forms::Picture("fade.png", 400, 12));
    browse([&](frmPicSearch& w) {
        EXPECT_EQ(w.Picture3.picture(), f.Picture1.picture());
        EXPECT_EQ(w.picFade.picture(), f.picFade.picture());
        EXPECT_EQ(w.Label20.caption(), "21");
        EXPECT_EQ(w.pb1.max(), 22);
        EXPECT_FALSE(w.Picture4.visible());
        EXPECT_TRUE(w.picHolder.visible());
        EXPECT_TRUE(w.VScroll1.visible());
        const auto tips = tool_tips(w);
        ASSERT_EQ(tips.size(), 21u);
        EXPECT_EQ(tips[0], "P101: PUMP 1");
        EXPECT_EQ(tips[2], "P103:"); // no description: the listing's form
        for (int n = 1; n <= 21; ++n) {
            const forms::Image& t = w.Image1(n);
            EXPECT_EQ(t.width(), 2450);
            EXPECT_EQ(t.left(), ((n - 1) % 5) * 2500) << n;
            EXPECT_EQ(t.top(), ((n - 1) / 5) * 2500) << n;
            EXPECT_EQ(t.picture(), w.Image2.picture()) << n;
            EXPECT_TRUE(t.stretch());
            EXPECT_TRUE(t.visible());
        }
        EXPECT_EQ(w.VScroll1.max(), 4 * 2500);
        w.VScroll1.set_value(10000, forms::FireEvents::Yes);
        EXPECT_EQ(w.picHolder.top(), -10000);
    });
}

// With pictures that take time to decode, one a round of events: the wall
// is on show from the start and each thumbnail appears once its picture is
// decoded at the thumbnail's size, in identifier order, so the first row
// stands long before the last picture is there; the bar counts the
// thumbnails placed. A picture that does not decode shows the placeholder.
TEST_F(ImageBrowserTest, EachThumbnailAppearsAsItsPictureIsDecodedAndTheBarCountsThem)
{
    const std::vector<WallItem> list = pictured_items(21);
    start_up();
    driver.fail_decoding(list[7].image);
    driver.decode_per_event(1);
    struct Round {
        int decoded;
        int placed;
        int bar;
        bool wall_shown;
    };
    std::vector<Round> rounds;
    std::function<void()> watch = [&] {
        if (!forms::is_loaded<frmPicSearch>())
            return;
        const auto& w = forms::instance<frmPicSearch>();
        rounds.push_back({ driver.pictures_decoded(), w.Image1.count() - 1, w.pb1.value(), w.picHolder.visible() });
        driver.at_do_events(watch);
    };
    driver.at_do_events(watch);
    browse([&](frmPicSearch& w) {
        EXPECT_EQ(w.Label20.caption(), "21");
        for (int n = 1; n <= 21; ++n) {
            const forms::Picture& picture = w.Image1(n).picture();
            if (n == 8) {
                EXPECT_EQ(picture, w.Image2.picture());
                continue;
            }
            EXPECT_EQ(picture.path(), list[static_cast<std::size_t>(n - 1)].image) << n;
            if (n > 15)
                continue; // below the first sight: small pictures keep no decoded copy
            ASSERT_TRUE(picture.decoded()) << n;
            EXPECT_EQ(picture.decoded()->width(), 2450) << n;
            EXPECT_EQ(picture.decoded()->height(), 2450) << n;
        }
    });
    ASSERT_EQ(driver.decode_requests().size(), 21u);
    for (const auto& request : driver.decode_requests())
        EXPECT_EQ(request.width, 2450) << request.path;
    const auto first_row = std::find_if(rounds.begin(), rounds.end(), [](const Round& r) { return r.placed == 5; });
    ASSERT_NE(first_row, rounds.end());
    EXPECT_TRUE(first_row->wall_shown);
    EXPECT_LT(first_row->decoded, 21);
    for (const Round& r : rounds) {
        EXPECT_EQ(r.bar, r.placed);
        EXPECT_LE(r.placed, r.decoded);
    }
}

// A wall keeps the copies decoded ahead of the thumbnails in sight when it
// is first shown, and of large pictures wherever they lie; a small picture
// further down is decoded again when it is scrolled into sight. Thirty
// thumbnails of 2450 twips lie five a row, three rows in the viewport's
// 6615 twips; the items alternate small and large pictures.
TEST_F(ImageBrowserTest, ThumbnailsBelowTheFirstSightKeepOnlyTheDecodedCopiesOfLargePictures)
{
    std::vector<WallItem> list;
    for (int k = 1; k <= 30; ++k) {
        const std::string id = "P" + std::to_string(100 + k);
        const bool large = k % 2 == 0;
        list.push_back({ id, "PUMP", gif("Pics/" + id + ".gif", large ? 1600 : 160, large ? 1200 : 120) });
    }
    items(list);
    start_up();
    browse([&](frmPicSearch& w) {
        ASSERT_EQ(w.Label20.caption(), "30");
        for (int n = 1; n <= 30; ++n) {
            const forms::Picture& picture = w.Image1(n).picture();
            EXPECT_EQ(picture.path(), list[static_cast<std::size_t>(n - 1)].image) << n;
            const bool in_first_sight = w.Image1(n).top() < w.Picture2.height();
            EXPECT_EQ(in_first_sight, n <= 15) << n;
            const bool large = n % 2 == 0;
            EXPECT_EQ(picture.decoded() != nullptr, in_first_sight || large) << n;
        }
    });
}

// The window answers while it waits for a picture: closing it then stops
// the build at once, with the rest of the pictures left undecoded.
TEST_F(ImageBrowserTest, ClosingWhileAPictureDecodesStopsTheBuild)
{
    pictured_items(30);
    start_up();
    driver.decode_per_event(1);
    int placed_when_closed = -1;
    const auto close = [&] {
        auto& w = forms::instance<frmPicSearch>();
        placed_when_closed = w.Image1.count() - 1;
        w.Command5.fire_click();
    };
    // The fourth picture takes its time: the round of events after the third
    // thumbnail is placed is the browser waiting for it.
    std::function<void()> watch = [&] {
        if (driver.pictures_decoded() < 3) {
            driver.at_do_events(watch);
            return;
        }
        driver.decode_per_event(0);
        driver.at_do_events([&] { driver.at_do_events(close); });
    };
    driver.at_do_events(watch);
    f.imgSearch.fire_click(); // closed while it builds: no modal run follows
    EXPECT_FALSE(forms::is_loaded<frmPicSearch>());
    EXPECT_EQ(driver.modal_windows_shown(), std::vector<std::string> {});
    EXPECT_EQ(placed_when_closed, 3);
    EXPECT_EQ(driver.pictures_decoded(), 3);

    driver.decode_per_event(30);
    browse([](frmPicSearch& w) { EXPECT_EQ(w.Label20.caption(), "30"); });
}

// A path in its own spelling shows its file beside a twin whose name
// differs only in case; older paths in capitals that fit two files show
// the placeholder, and one box names them once the wall stands.
TEST_F(ImageBrowserTest, PathsThatFitTwoFilesShowThePlaceholderAndAreNamedOnce)
{
    const std::string own = gif("Pics/Pump.gif", 40, 30);
    gif("Pics/PUMP.GIF", 80, 60);
    gif("Pics/Fan.gif", 40, 30);
    gif("Pics/FAN.gif", 80, 60);
    const std::string pump = vb::UCase(own);
    const std::string fan = vb::UCase((root / "Pics/Fan.gif").string());
    items({ { "A1", "OWN", own }, { "A2", "PUMP", pump }, { "A3", "FAN", fan } });
    start_up();
    browse([&](frmPicSearch& w) {
        EXPECT_EQ(w.Label20.caption(), "3");
        EXPECT_EQ(w.Image1(1).picture().path(), own);
        EXPECT_EQ(w.Image1(2).picture(), w.Image2.picture());
        EXPECT_EQ(w.Image1(3).picture(), w.Image2.picture());
        ASSERT_EQ(driver.boxes().size(), 1u);
        EXPECT_EQ(driver.last_box().title, "Ambiguous Path");
        EXPECT_EQ(driver.last_box().text, vb::ambiguous_path_text({ pump, fan }));
    });
}

TEST_F(ImageBrowserTest, AnEmptySelectionShowsAnEmptyWallWithItsScrollBar)
{
    items({ { "A1", "NO IMAGE", "" } });
    start_up();
    browse([](frmPicSearch& w) {
        EXPECT_EQ(w.Label20.caption(), "0");
        EXPECT_EQ(w.Image1.count(), 1); // the template only
        EXPECT_TRUE(w.VScroll1.visible());
        EXPECT_EQ(w.VScroll1.max(), 0);
    });
    EXPECT_TRUE(driver.boxes().empty());
}

TEST_F(ImageBrowserTest, AnUnreadableDatabaseGivesAnEmptyWallWithoutAReport)
{
    start_up();
    break_data_folder();
    browse([](frmPicSearch& w) { EXPECT_EQ(w.Label20.caption(), "0"); });
    EXPECT_TRUE(driver.boxes().empty());
    EXPECT_TRUE(log_lines().empty());
}

TEST_F(ImageBrowserTest, ClosingDuringTheBuildStopsItAndTheNextShowingBuildsAnew)
{
    missing_images(30);
    start_up();
    int rows = 0;
    std::function<void()> count_row;
    count_row = [&] {
        if (++rows == 5)
            forms::instance<frmPicSearch>().Command5.fire_click();
        else
            driver.at_do_events(count_row);
    };
    driver.at_do_events(count_row);
    f.imgSearch.fire_click(); // closed while it builds: no modal run follows
    EXPECT_EQ(driver.modal_windows_shown(), std::vector<std::string> {});
    EXPECT_FALSE(forms::is_loaded<frmPicSearch>());
    EXPECT_EQ(rows, 5);

    browse([](frmPicSearch& w) { EXPECT_EQ(w.Label20.caption(), "30"); });
}

TEST_F(ImageBrowserTest, ClickZoomAndDataZoomLeaveTheWallAsBuilt)
{
    const std::string file = site_file("Pics/Pump.gif", std::string("GIF89a\x28\0\x1e\0\0\0\0", 13));
    items({ { "A1", "FIRST", "/NOWHERE/A1.GIF" }, { "A2", "SECOND", vb::UCase(file) } });
    start_up();
    browse([&](frmPicSearch& w) {
        w.Picture6.fire_click(); // nothing chosen: no zoom
        EXPECT_TRUE(driver.modal_windows_shown().size() == 1);
        w.Image1(2).fire_click();
        EXPECT_EQ(w.Label2.caption(), "A2: SECOND");
        EXPECT_EQ(w.Image1(2).picture().path(), file);
        driver.on_modal("frmBigLogo", [&](forms::Form& zoom) {
            EXPECT_EQ(static_cast<frmBigLogo&>(zoom).Image1.picture(), w.Image1(2).picture());
            zoom.close_by_user();
        });
        w.Picture6.fire_click();
        driver.on_modal("frmDataZoom", [&](forms::Form& zoom) {
            EXPECT_EQ(static_cast<services::frmDataZoom&>(zoom).Text1.text(), "A2: SECOND");
            zoom.unload();
        });
        w.Label2.fire_click();
        const int before = driver.do_events_count();
        w.on_activate(); // back from the zoom windows
        EXPECT_EQ(driver.do_events_count(), before);
        EXPECT_EQ(w.Image1.count(), 3);
        EXPECT_EQ(w.Label2.caption(), "A2: SECOND");
    });
    EXPECT_EQ(driver.modal_windows_shown(),
        (std::vector<std::string> { "frmPicSearch", "frmBigLogo", "frmDataZoom" }));
}

TEST_F(ImageBrowserTest, ADoubleClickSelectsTheItemInTheMainListAndCloses)
{
    items({ { "A1", "FIRST", "/NOWHERE/A1.GIF" }, { "A2", "SECOND", "/NOWHERE/A2.GIF" },
        { "R9", "OLD ONE", "/NOWHERE/R9.GIF", "GENERAL", "", "", "", "01/01/2020" } });
    start_up();
    // Under a category filter the retired item is on the wall but not in the list.
    f.Combo1.add_item("GENERAL");
    f.Combo1.set_text("GENERAL", forms::FireEvents::Yes);
    ASSERT_EQ(entries(), (std::vector<std::string> { "A1: FIRST", "A2: SECOND" }));
    browse([](frmPicSearch& w) {
        EXPECT_EQ(w.Label20.caption(), "3");
        w.Image1(2).fire_dbl_click();
        EXPECT_FALSE(w.loaded());
    });
    EXPECT_EQ(f.List1.text(), "A2: SECOND");
    EXPECT_EQ(f.Text1.text(), "A2");
    browse([](frmPicSearch& w) { w.Image1(3).fire_dbl_click(); });
    EXPECT_EQ(f.List1.text(), "A2: SECOND"); // not listed: the selection stays
    EXPECT_FALSE(forms::is_loaded<frmPicSearch>());
}

TEST_F(ImageBrowserTest, AWallTallerThanTheScrollBarScrollsToItsLastRowInCoarserUnits)
{
    missing_images(1298); // 59 full rows of 22 at step 560: 33,040 twips
    start_up();
    browse([](frmPicSearch& w) {
        EXPECT_EQ(w.Label20.caption(), "1298");
        EXPECT_EQ(w.mScrollUnit, 2);
        EXPECT_EQ(w.VScroll1.max(), 16520);
        w.VScroll1.set_value(w.VScroll1.max(), forms::FireEvents::Yes);
        EXPECT_EQ(w.picHolder.top(), -33040);
        EXPECT_EQ(w.Image1(1298).top(), 58 * 560);
    });
}

}
}
