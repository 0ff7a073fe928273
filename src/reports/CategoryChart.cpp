/*
 * Counts the items in each category, draws the largest counts as bars and answers a click on a
 * bar. The query's rows go into one static ChartData whose index equals the bar's series number,
 * so a selection is looked up there without asking the database again. Filling happens inside a
 * retry loop before the window is shown. With the jump option ticked, a selected bar sets the main
 * window's filter and closes this window; otherwise its count is written in a label.
 */
#include "reports/CategoryChart.h"

#include "reports/frmResource.h"

#include "listing/RefreshListing.h"
#include "items/LoadWarnings.h"
#include "mainwindow/commands/AccountRights.h"
#include "mainwindow/layout/frmMain.h"
#include "services/Databases.h"
#include "platform/forms/Screen.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/GuardedBlock.h"

#include <algorithm>

namespace reports {

namespace {

using vb::skip_on_error;

constexpr int kTopCategories = 20;
// Room kept between the chart and the jump option under it, and where the
// option lies above the window's bottom.
constexpr forms::Twips kCheckBoxGap = 60;
constexpr forms::Twips kCheckBoxAboveBottom = 1150;
// The chart is this much narrower than the window.
constexpr forms::Twips kChartSides = 360;

ChartData& data()
{
    static ChartData d;
    return d;
}

// Every category takes part, an empty one with 0; the join ignores case.
// Ties with the last of the top counts are all kept, so there may be more
// bars than the top count.
constexpr const char* kChartQuery =
    "SELECT Class.Class AS CT, count(Equip.e_Cat) AS CNT FROM Class "
    "LEFT JOIN Equip ON Class.Class = Equip.e_Cat "
    "GROUP BY Class.Class ORDER BY count(Equip.e_Cat) DESC";

// Puts back the starting state before a showing, as the window may hold what an earlier one left.
// The tick is cleared without firing events, and the transfer right is asked anew.
void reset_window(frmResource& f)
{
    skip_on_error([&] { f.Check1.set_value(0, forms::FireEvents::No); });
    skip_on_error([&] { f.Label1.set_caption("No data point selected."); });
    skip_on_error([&] { f.Command2.set_enabled(mainwindow::MayTransferCategories()); });
}

// Reads the categories by falling count and makes a bar of each. The data and the chart are
// cleared first, so a second attempt does not append to what a failed one left.
void fill_chart(frmResource& f, vb::Attempt& attempt)
{
    ChartData& d = data();
    d = ChartData {};
    forms::Chart& chart = f.m1;
    chart.set_column_count(1);
    chart.set_row_count(1);
    chart.set_title("Category Breakdown");
    skip_on_error([&] { chart.set_show_legend(true); });

    dao::Database db = services::OpenEquipmentDb(attempt);
    auto rs = db.OpenRecordset(kChartQuery);
    std::string lastTopCount;
    while (!rs.Eof()) {
        const std::string count = vb::text_of(rs["CNT"]);
        const int k = static_cast<int>(d.gChartCategories.size());
        // k is the index this row would take, as the blank entry at 0 counts in the size. If the
        // 20th count is 7, a 21st row with 7 stays and the first row with 6 ends the loop; the
        // falling order means no later row can tie.
        if (k > kTopCategories && count != lastTopCount)
            break;
        if (k == kTopCategories)
            lastTopCount = count;
        d.gChartCategories.push_back(vb::text_of(rs["CT"]));
        d.gChartCounts.push_back(count);
        rs.MoveNext();
    }
    rs.Close();
    const int bars = static_cast<int>(d.gChartCategories.size()) - 1;
    // With no categories the chart is not made visible here, but the window still opens, as the
    // attempt has succeeded.
    if (bars == 0)
        return;
    chart.set_visible(true);
    chart.set_chart_type(forms::VtChChartType2dBar);
    // One row with a column per category makes each category a series of its own, which is why a
    // selected bar arrives as a series number.
    chart.set_column_count(bars);
    for (int k = 1; k <= bars; ++k) {
        chart.set_column_label(k, d.gChartCategories[k]);
        chart.set_data(1, k, vb::Val(d.gChartCounts[k]));
        chart.set_data_point_label(k, -1,
            forms::DataPointLabel { .location_type = 1, .component = 1, .font_size = 7.0f });
    }
}

// Places the controls for the window's current size. Later steps read positions set by earlier
// ones, so the order matters: Label1 and the chart's height follow Check1, and Command2 follows
// Command5.
void layout(frmResource& f)
{
    design::keep_chart_readable(f, kChartSides, f.m1.top() + kCheckBoxGap + kCheckBoxAboveBottom);
    const forms::Twips w = f.width();
    const forms::Twips h = f.height();
    skip_on_error([&] { f.picFade.set_width(w + 350); });
    skip_on_error([&] { f.m1.set_width(w - kChartSides); });
    skip_on_error([&] { f.Check1.set_top(h - kCheckBoxAboveBottom); });
    // The chart's rule would reach 90 twips under the jump option; it stops
    // a little above it, so the option is drawn whole on the window's grey.
    skip_on_error([&] { f.m1.set_height(std::min(h - 2260, f.Check1.top() - kCheckBoxGap - f.m1.top())); });
    skip_on_error([&] { f.Shape1.set_width(w + 300); });
    skip_on_error([&] { f.Label1.set_top(f.Check1.top() + 400); });
    if (design::LargeFonts())
        skip_on_error([&] { f.Picture3.move(w - 2980, 350); });
    else
        skip_on_error([&] { f.Picture3.set_left(w - 3650); });
    skip_on_error([&] { f.Command2.set_top(h - 1050); });
    skip_on_error([&] { f.Command5.set_top(h - 1050); });
    skip_on_error([&] { f.Command5.set_left(w - 795); });
    // At a width of 10950 Command5 lies at 10155 and Command2 at 9495.
    skip_on_error([&] { f.Command2.set_left(f.Command5.left() - 660); });
}

// Shows the chosen category in the main window. The filter is set before the list is rebuilt, and
// this modal window is unloaded before the focus goes to the list behind it.
void jump_to_category(frmResource& f, const std::string& category)
{
    auto& main = mainwindow::main_window();
    // A category the filter does not list leaves the filter's choice.
    // The first item is loaded by the category's choice, by the rebuild and
    // by its selection: its warning is given once.
    items::HeldLoadWarnings loadWarnings;
    skip_on_error([&] { main.Combo1.set_text(category, forms::FireEvents::Yes); });
    skip_on_error([] { listing::RefreshListing(); });
    skip_on_error([&] { f.unload(); });
    skip_on_error([&] { main.List1.set_focus(); });
    skip_on_error([&] {
        if (main.List1.list_count() > 0)
            main.List1.set_list_index(0, forms::FireEvents::Yes);
    });
    skip_on_error([&] { loadWarnings.show(); });
}

}

const ChartData& chart_data() { return data(); }

CategoryTransferService& category_transfer()
{
    static CategoryTransferService service;
    return service;
}

void ShowCategoryBreakdown()
{
    // Set as the last step of an attempt, so it points to a filled window whenever built is true.
    frmResource* shown = nullptr;
    const bool built = vb::RetryLoop({ "KD159", "Retrieval Error", "Could not retrieve data from database." },
        [&](vb::Attempt& attempt) {
            data() = ChartData {};
            auto& f = forms::instance<frmResource>();
            fill_chart(f, attempt);
            shown = &f;
        });
    if (!built) {
        // A failed attempt may have loaded the window already, and it must not stay behind half
        // filled.
        if (forms::is_loaded<frmResource>())
            forms::instance<frmResource>().unload();
        return;
    }
    reset_window(*shown);
    skip_on_error([&] { shown->Picture1.set_picture(design::MainLogo()); });
    // Modal, so the call returns once the window is closed; what it is to show has to be set by
    // now.
    shown->show(forms::Modal::Yes);
}

void SelectCategoryBar(frmResource& f, int series)
{
    const ChartData& d = data();
    // Index 0 is the blank entry, and a number past the last bar would read outside the vectors.
    if (series < 1 || series >= static_cast<int>(d.gChartCategories.size()))
        return;
    if (f.Check1.value() != 0) {
        jump_to_category(f, d.gChartCategories[series]);
        return;
    }
    const std::string& count = d.gChartCounts[series];
    const char* noun = vb::Val(count) == 1 ? " entry." : " entries.";
    skip_on_error([&] {
        f.Label1.set_caption("The " + d.gChartCategories[series] + " category has " + count + noun);
    });
}

frmResource::frmResource()
    : Form({ .name = "frmResource", .caption = "Category Breakdown", .width = 10950, .height = 7905,
          .border_style = forms::vbFixedSingle, .min_button = false, .back_color = design::kGrey,
          .start_up_position = design::kCentreOwner })
{
    design::fill_band(Shape1);
    on_load = [this] {
        skip_on_error([this] { picFade.set_picture(design::MainFade()); });
        design::load_pictures({ { Picture3, "reports-chart-title.png" }, { Command2, "reports-transfer.png" },
            { Command5, "reports-close.png" } });
    };
    on_resize = [this] { layout(*this); };
    m1.on_series_selected = [this](int series) { SelectCategoryBar(*this, series); };
    // Hands on the logo that ShowCategoryBreakdown put into Picture1.
    Command2.on_click = [this] {
        if (const auto& transfer = category_transfer().ShowCategoryTransfer)
            skip_on_error([&] { transfer(Picture1.picture()); });
    };
    Command5.on_click = [this] { skip_on_error([this] { unload(); }); };
}

}
