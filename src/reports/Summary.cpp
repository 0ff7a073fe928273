/*
 * Opens a modal window that shows how many records the equipment tables hold and how many
 * companies the main window's filter lists. ShowSummaryReport checks the access level, copies the
 * logo and shows the form, whose load handler draws the window and then fills in the counts. The
 * database reads run under skip_on_error, so a failing one leaves its label as it was.
 */
#include "reports/Summary.h"

#include "reports/frmSummary.h"

#include "listing/Filters.h"
#include "mainwindow/layout/Rights.h"
#include "mainwindow/layout/frmMain.h"
#include "services/Databases.h"
#include "services/SharedState.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"

#include <cmath>

namespace reports {

namespace {

using vb::skip_on_error;

std::string whole_number(double value) { return std::to_string(static_cast<long long>(std::llround(value))); }

// Only an entry at index 0 equal to kAllCompanies is left out: that entry plus three companies
// gives 3, and three companies without it also give 3.
long listed_companies()
{
    const auto& filter = mainwindow::main_window().Combo20;
    long count = 0;
    for (int i = 0; i < filter.list_count(); ++i)
        if (i > 0 || filter.list(i) != listing::kAllCompanies)
            ++count;
    return count;
}

void count_tables(frmSummary& f)
{
    dao::Database db;
    if (!skip_on_error([&] { db = services::OpenEquipmentDb(); }))
        return;
    // In the order the counts are read.
    const std::pair<const char*, forms::Label*> counted[] = { { "Equip", &f.Label8 }, { "eTemplate", &f.Label9 },
        { "Class", &f.Label10 }, { "Building", &f.Label11 }, { "eAttach", &f.Label23 }, { "Reports", &f.Label22 },
        { "State", &f.Label20 }, { "Country", &f.Label21 }, { "CostCenters", &f.Label13 },
        { "Floor", &f.Label14 }, { "Line", &f.Label15 } };
    for (const auto& [table, label] : counted) {
        // One guard per table: a failed query leaves that label alone and the loop goes on to the
        // next.
        skip_on_error([&, table = table, label = label] {
            auto rs = db.OpenRecordset(std::string("Select count(*) as cnt from ") + table);
            // The leading "0" keeps the text numeric: an empty text becomes "0" and shows 0, "42"
            // becomes "042" and shows 42.
            label->set_caption(whole_number(vb::Val("0" + vb::text_of(rs["Cnt"]))));
            rs.Close();
        });
    }
    skip_on_error([&] { db.Close(); });
}

void load_window(frmSummary& f)
{
    design::fill_band(f.Shape1);
    skip_on_error([&] { f.picFade.set_picture(design::MainFade()); });
    design::load_pictures({ { f.Picture4, "reports-summary-title.png" }, { f.Command15, "reports-close.png" } });
    // Keeps the title 190 twips from the right edge: in a 6435-wide window a 2000-wide picture
    // goes to left 4245.
    if (design::LargeFonts())
        skip_on_error([&] { f.Picture4.move(f.width() - f.Picture4.width() - 190, 360); });
    count_tables(f);
    skip_on_error([&] { f.Label12.set_caption(std::to_string(listed_companies())); });
}

}

// The row picks the control name, so it must be 0 to 11, and Picture2 must exist before the first
// call because it is the container.
forms::Label& frmSummary::name_label(int row, const char* caption)
{
    static constexpr const char* kNames[] = { "Label1", "Label2", "Label3", "Label4", "Label5", "Label6",
        "Label7", "Label16", "Label17", "Label18", "Label19", "Label24" };
    return add<forms::Label>({ .name = kNames[row], .container = &Picture2, .left = 2040,
        .top = row_top(row), .width = 2900, .height = 255, .caption = caption, .fore_color = forms::rgb(0, 0, 0),
        .font = design::arial(8.25f, true), .back_style = 0 });
}

// Shows N/A until a count replaces it, so a failed read is not mistaken for zero.
forms::Label& frmSummary::value_label(const char* name, int row)
{
    return add<forms::Label>({ .name = name, .container = &Picture2, .left = 5040, .top = row_top(row),
        .width = 900, .height = 255, .caption = "N/A", .fore_color = design::kNavy,
        .font = design::arial(8.25f, true), .back_style = 0 });
}

frmSummary::frmSummary()
    // The design height is the client area the window lays out, down to
    // its bottom buttons; the frame comes on top of it.
    : Form({ .name = "frmSummary", .caption = "Summary Report", .width = 6435,
          .height = 5400 + forms::fixed_dialog_frame_height(),
          .border_style = forms::vbFixedDialog, .control_box = false, .show_in_taskbar = false,
          .back_color = design::kGrey, .start_up_position = design::kCentreOwner })
{
    on_load = [this] { load_window(*this); };
    Command15.on_click = [this] { skip_on_error([this] { unload(); }); };
}

void ShowSummaryReport()
{
    // The administration window is the only way in; refuse anyone else.
    if (mainwindow::EffectiveAccessLevel(mainwindow::RightsInputs::current()) != "2")
        return;
    // Asked for only after the check above, so a refused call never touches the window.
    auto& f = forms::instance<frmSummary>();
    skip_on_error([&] { f.Picture1.set_picture(design::MainLogo()); });
    skip_on_error([&] { f.show(forms::Modal::Yes); });
}

}
