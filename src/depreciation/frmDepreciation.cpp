/*
 * Sets the window's form properties; the member initializers add the controls before the
 * constructor body runs, so m1 can be used there.
 */
#include "depreciation/frmDepreciation.h"

namespace depreciation {

frmDepreciation::frmDepreciation()
    : Form({ .name = "frmDepreciation", .caption = "Depreciation Details", .width = 13185, .height = 8295,
          .border_style = forms::vbFixedSingle, .min_button = false, .max_button = true, .back_color = design::kGrey,
          .start_up_position = design::kCentreOwner })
{
    m1.set_chart_type(forms::VtChChartType2dLine); // a schedule is a course over time
}

}
