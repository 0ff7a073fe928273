#include "attachments/ImageBrowser.h"

#include "attachments/ImageZoom.h"
#include "attachments/WallPictures.h"
#include "attachments/frmPicSearch.h"

#include "listing/ListingQuery.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/forms/Driver.h"
#include "platform/forms/Picture.h"
#include "platform/forms/Screen.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "services/AmbiguousPaths.h"
#include "services/Databases.h"
#include "services/windows/DataZoom.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace attachments {

namespace {

constexpr int kScrollBarLimit = 32767;

frmPicSearch& window() { return forms::instance<frmPicSearch>(); }

// The scroll bar holds 16 bits: a wall taller than that scrolls in units of
// several twips, the fewest that bring its last row into view.
void set_scroll_range(frmPicSearch& w, long twips)
{
    w.mScrollUnit = static_cast<int>(std::max<long>(1, (twips + kScrollBarLimit - 1) / kScrollBarLimit));
    const int unit = w.mScrollUnit;
    vb::skip_on_error([&] { w.VScroll1.set_max(static_cast<int>((twips + unit - 1) / unit)); });
    vb::skip_on_error([&] { w.VScroll1.set_small_change(std::max(1, 1000 / unit)); });
    vb::skip_on_error([&] { w.VScroll1.set_large_change(std::max(1, 2000 / unit)); });
}

void scroll_wall(frmPicSearch& w)
{
    vb::skip_on_error([&] {
        w.picHolder.set_top(-static_cast<forms::Twips>(static_cast<double>(w.VScroll1.value()) * w.mScrollUnit));
    });
}

listing::FilterTexts main_window_filters()
{
    auto& f = mainwindow::main_window();
    return { f.Combo1.text(), f.Combo20.text(), f.Combo21.text(), f.Combo22.text() };
}

// The selection, fully counted; an open or read that fails gives no rows.
struct Selection {
    dao::Database db;
    dao::Recordset rs;
    long rows = 0;
};

Selection open_selection()
{
    Selection s;
    const WallStatement statement = WallQuery(main_window_filters());
    const bool opened = vb::skip_on_error([&] {
        s.db = services::OpenEquipmentDb();
        s.rs = s.db.OpenRecordset(statement.sql, statement.params);
        if (!s.rs.Eof()) {
            s.rs.MoveLast();
            s.rs.MoveFirst();
            s.rows = s.rs.RecordCount();
        }
    });
    if (!opened) {
        vb::skip_on_error([&] { s.rs.Close(); });
        s.rs = {};
        s.rows = 0;
    }
    return s;
}

// A thumbnail to be: its item's listing entry and image path.
struct WallRow {
    std::string entry;
    std::string path;
};

// The selection's rows that have an image path, in order.
std::vector<WallRow> read_rows(dao::Recordset& rs)
{
    std::vector<WallRow> rows;
    while (!rs.IsNothing() && !rs.Eof()) {
        vb::skip_on_error([&] {
            std::string path = vb::Trim(vb::text_of(rs["Image"]));
            if (!path.empty())
                rows.push_back({ listing::ListingEntry(rs["e_id"], rs["e_desc"]), std::move(path) });
        });
        if (!vb::skip_on_error([&] { rs.MoveNext(); }))
            break;
    }
    return rows;
}

// The rows' image paths, moved out of them: a wall of thousands holds
// each path once.
std::vector<std::string> take_paths(std::vector<WallRow>& rows)
{
    std::vector<std::string> paths;
    paths.reserve(rows.size());
    for (WallRow& row : rows)
        paths.push_back(std::move(row.path));
    return paths;
}

// A thumbnail in sight when the wall is first shown is drawn from the copy
// decoded ahead, as is a large picture wherever it lies: decoding it again
// when it is scrolled into sight would hold the window up. A small picture
// further down is decoded again then, in a moment, so that a wall of
// thousands of them holds decoded only those that were drawn.
forms::Picture kept_for_showing(const forms::Picture& picture, bool in_first_sight)
{
    if (in_first_sight || !picture.decoded() || !forms::quick_to_decode(picture))
        return picture;
    return picture.with_decoded(nullptr);
}

void place_thumbnail(frmPicSearch& w, int n, const forms::Picture& picture, const std::string& entry,
    forms::Twips left, forms::Twips top, forms::Twips size)
{
    vb::skip_on_error([&] {
        forms::Image& thumbnail = w.Image1.load(n);
        thumbnail.set_picture(picture);
        thumbnail.set_stretch(true);
        thumbnail.move(left, top, size, size);
        thumbnail.set_tool_tip_text(entry);
        thumbnail.set_visible(true);
    });
}

}

WallTier TierFor(long images)
{
    struct Tier {
        long above;
        WallTier wall;
    };
    static constexpr std::array<Tier, 7> tiers { { { 1500, { 300, 310 } }, { 500, { 550, 560 } },
        { 200, { 850, 900 } }, { 150, { 1300, 1350 } }, { 100, { 1580, 1630 } }, { 50, { 1950, 2000 } },
        { 20, { 2450, 2500 } } } };
    for (const Tier& tier : tiers)
        if (images > tier.above)
            return tier.wall;
    return { 4150, 4200 };
}

bool RowIsFull(forms::Twips left, forms::Twips step) { return left + step + 400 >= kViewportWidth; }

WallStatement WallQuery(const listing::FilterTexts& filters)
{
    WallStatement s { "SELECT e_id, e_desc, Image FROM Equip where trim(image) <> ''", {} };
    const std::array<std::tuple<const std::string*, const char*, const char*>, 4> conditions { {
        { &filters.category, listing::kAllCategories, "e_Cat" },
        { &filters.company, listing::kAllCompanies, "eManufacturer" },
        { &filters.building, listing::kAllBuildings, "e_Bldg" },
        { &filters.status, listing::kAllOperatingStates, "e_Status" },
    } };
    for (const auto& [text, leading, column] : conditions) {
        if (*text == leading)
            continue;
        s.sql += std::string(" and ") + column + " = ?";
        s.params.push_back(*text);
    }
    s.sql += " order by e_ID ASC";
    return s;
}

namespace {

// How much taller than its first height a wall of that many thumbnails
// is: a step for every row break, also the one after a last full row.
long WallGrowth(std::size_t thumbnails, WallTier tier)
{
    long growth = 0;
    forms::Twips left = 0;
    for (std::size_t k = 0; k < thumbnails; ++k) {
        left += tier.step;
        if (RowIsFull(left, tier.step)) {
            left = 0;
            growth += static_cast<long>(tier.step);
        }
    }
    return growth;
}

}

// The pictures are decoded ahead, several at once, while the window's
// events run. The wall is on show from the start, so that each thumbnail
// appears as its picture is there, and the bar counts the thumbnails
// placed; the wall takes its whole height at once, as growing it row by
// row would redraw the rows on show each time.
void BuildImageWall(frmPicSearch& w)
{
    Selection selection = open_selection();
    if (selection.rows > 0)
        vb::skip_on_error([&] { w.pb1.set_max(static_cast<int>(selection.rows + 1)); });
    const WallTier tier = TierFor(selection.rows);
    std::vector<WallRow> rows = read_rows(selection.rs);
    const long growth = WallGrowth(rows.size(), tier);
    vb::skip_on_error([&] { w.picHolder.set_height(w.picHolder.height() + static_cast<forms::Twips>(growth)); });
    forms::Twips left = 0;
    forms::Twips top = 0;
    int n = 0;
    bool stopped = false;
    WallPictures pictures(take_paths(rows), w.Image2.picture(), tier.size);
    forms::Twips first_sight = 0; // the wall's height in sight before any scrolling
    vb::skip_on_error([&] { first_sight = w.Picture2.height(); });
    for (const WallRow& row : rows) {
        const std::optional<forms::Picture> picture
            = w.visible() ? pictures.next([&w] { return !w.visible(); }) : std::nullopt;
        if (!picture) {
            stopped = true;
            break;
        }
        ++n;
        vb::skip_on_error([&] { w.pb1.set_value(n); });
        place_thumbnail(w, n, kept_for_showing(*picture, top < first_sight), row.entry, left, top, tier.size);
        left += tier.step;
        if (RowIsFull(left, tier.step)) {
            left = 0;
            top += tier.step;
        }
        forms::DoEvents();
    }
    vb::skip_on_error([&] { selection.rs.Close(); });
    vb::skip_on_error([&] { selection.db.Close(); });
    if (stopped) {
        vb::skip_on_error([&] { w.unload(); });
        return;
    }
    vb::skip_on_error([&] { w.Label20.set_caption(std::to_string(n)); });
    vb::skip_on_error([&] { w.picHolder.set_visible(true); });
    set_scroll_range(w, growth);
    vb::skip_on_error([&] { w.VScroll1.set_visible(true); });
    services::TellAmbiguousPaths(pictures.ambiguous());
}

void ShowImageBrowser()
{
    auto& f = mainwindow::main_window();
    frmPicSearch& w = window();
    vb::skip_on_error([&] { w.Picture3.set_picture(f.Picture1.picture()); });
    vb::skip_on_error([&] { w.picFade.set_picture(f.picFade.picture()); });
    vb::skip_on_error([&] { w.show(forms::Modal::Yes); });
}

namespace {

bool large_fonts() { return forms::screen().twips_per_pixel_x() == 12; }

void activate(frmPicSearch& w)
{
    if (large_fonts())
        vb::skip_on_error([&] { w.Picture5.move(w.width() - w.Picture5.width() - 200, 360); });
    if (w.mWallBuilt != 0 || w.mBuilding)
        return; // built once per showing
    w.mBuilding = true;
    vb::skip_on_error([&] { w.Picture4.set_visible(true); });
    forms::DoEvents();
    BuildImageWall(w);
    w.mBuilding = false;
    if (!w.loaded())
        return; // closed while it built
    vb::skip_on_error([&] { w.Picture4.set_visible(false); });
    if (w.visible())
        w.mWallBuilt = 1;
}

void choose(frmPicSearch& w, int index)
{
    w.mChosenIndex = index;
    vb::skip_on_error([&] { w.Label2.set_caption(w.Image1(index).tool_tip_text()); });
}

// A double click selects the item in the main list, which loads it; when
// the list does not hold the entry (a retired item under a category filter)
// the selection stays as it was. The browser closes either way.
void jump_to(frmPicSearch& w, int index)
{
    std::string entry;
    vb::skip_on_error([&] { entry = w.Image1(index).tool_tip_text(); });
    vb::skip_on_error([&] { mainwindow::main_window().List1.set_text(entry, forms::FireEvents::Yes); });
    vb::skip_on_error([&] { w.unload(); });
}

void zoom_chosen(frmPicSearch& w)
{
    if (vb::Trim(w.Label2.caption()).empty())
        return; // nothing chosen yet
    forms::Picture picture;
    if (!vb::skip_on_error([&] { picture = w.Image1(w.mChosenIndex).picture(); }))
        return;
    ShowImageZoom(picture);
}

}

void ConnectImageBrowser()
{
    forms::connect<frmPicSearch>([](frmPicSearch& w) {
        w.on_load = [&w] {
            design::load_pictures({ { &w.Picture5, "browser-Picture5.png" }, { &w.Picture6, "browser-Picture6.png" },
                { &w.Command5, "browser-Command5.png" }, { &w.Image2, "browser-placeholder.png" } });
            if (large_fonts())
                vb::skip_on_error([&] { w.Picture5.move(w.width() - 2260, 390); });
        };
        w.on_activate = [&w] { activate(w); };
        w.Image1.connect([&w](forms::Image& image) {
            const int index = image.index();
            image.on_click = [&w, index] { choose(w, index); };
            image.on_dbl_click = [&w, index] { jump_to(w, index); };
        });
        w.Label2.on_click = [&w] { services::ShowDataZoom(w.Label2.caption()); };
        w.Picture6.on_click = [&w] { zoom_chosen(w); };
        w.VScroll1.on_change = [&w] { scroll_wall(w); };
        w.VScroll1.on_scroll = [&w] { scroll_wall(w); };
        w.VScroll1.take_wheel_over(w.Picture1); // the white frame round the wall, and the wall
        w.Command5.on_click = [&w] { vb::skip_on_error([&] { w.unload(); }); };
    });
}

}
