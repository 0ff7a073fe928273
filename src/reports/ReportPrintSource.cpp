/*
 * Collects the output window's grid and progress controls for printing, together with the title of
 * the selected report. The controls are passed by reference, so the result must not outlive that
 * window.
 */
#include "reports/ReportPrintSource.h"

#include "reports/frmOutput.h"
#include "reports/frmRepEdit.h"
#include "reports/frmRepQuery.h"

#include "platform/forms/Windows.h"

namespace reports {

ReportPrintSource CurrentReportPrintSource()
{
    auto& out = forms::instance<frmOutput>();
    std::string title;
    // With neither window visible the title stays empty.
    if (forms::is_loaded<frmRepQuery>() && forms::instance<frmRepQuery>().visible())
        title = forms::instance<frmRepQuery>().List1.text();
    else if (forms::is_loaded<frmRepEdit>() && forms::instance<frmRepEdit>().visible())
        title = forms::instance<frmRepEdit>().List1.text();
    return { out.MFG1, title, out.Label3, out.Picture4 };
}

}
