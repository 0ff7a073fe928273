/*
 * Turns a click into a refusal box, an error box or an open schedule window. The check works only
 * on texts and two fetch callbacks and touches no window. The click handler gathers those texts,
 * stores the resulting start date in the shared options and has the schedule computed from them.
 * It then hands the result over for the window's load to pick up, so each of these steps has to
 * come before the first touch of the depreciation window.
 */
#include "depreciation/DepreciationRequest.h"

#include "depreciation/DepreciationWindow.h"
#include "depreciation/TemplateLookups.h"
#include "depreciation/frmDepreciation.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/forms/Driver.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "services/ItemRegistry.h"
#include "services/SharedState.h"

#include <utility>

namespace depreciation {

namespace {

// Text of spaces alone counts as blank.
bool blank(const std::string& text) { return vb::Trim(text).empty(); }

const char* kPurchaseBlank = "Cannot calculate depreciation because the PURCHASE DATE is blank.";
const char* kInstallBlank = "Cannot calculate depreciation because the INSTALL DATE is blank.";
const char* kBothBlank = "Cannot calculate depreciation because both PURCHASE DATE and INSTALL DATE are blank.";
const char* kPriceBlank = "Cannot calculate depreciation because the PURCHASE PRICE is blank.";
const char* kLifeBlank = "Cannot calculate depreciation because there is no USEFUL LIFE value set.";
const char* kSalvageBlank = "Cannot calculate depreciation because there is no SALVAGE VALUE value set.";
const char* kPercentBlank = "Cannot calculate depreciation because there is no DEPRECIATION % value set.";

}

RequestCheck CheckDepreciationRequest(const RequestInputs& in, const std::function<std::string()>& usefulLife,
    const std::function<std::string()>& salvageValue)
{
    // Val reads the leading number, so a blank option acts as rule 0, the purchase date. A number
    // other than 0 to 3 passes all the date checks and leaves the start date empty.
    const double rule = vb::Val(in.date_option);
    const std::string purchase = vb::Trim(in.purchase_date);
    const std::string install = vb::Trim(in.install_date);
    if (rule == 0 && purchase.empty())
        return { kPurchaseBlank, {} };
    if (rule == 1 && install.empty())
        return { kInstallBlank, {} };
    if ((rule == 2 || rule == 3) && purchase.empty() && install.empty())
        return { kBothBlank, {} };

    // Rules 2 and 3 differ only in the date they prefer: with both dates filled, rule 2 starts at
    // the purchase and rule 3 at the install. With one blank, both take the other.
    std::string start;
    if (rule == 0)
        start = purchase;
    else if (rule == 1)
        start = install;
    else if (rule == 2)
        start = purchase.empty() ? install : purchase;
    else if (rule == 3)
        start = install.empty() ? purchase : install;

    if (blank(in.price))
        return { kPriceBlank, {} };
    const double method = vb::Val(in.method);
    // The callbacks run only for these two methods, and the salvage value is not fetched once the
    // useful life has proved blank.
    if (method == 0 || method == 1) {
        if (blank(usefulLife()))
            return { kLifeBlank, {} };
        if (blank(salvageValue()))
            return { kSalvageBlank, {} };
    }
    // The sign is taken out first, so a lone "%" is refused as blank too.
    if (method == 2 && blank(vb::Replace(in.percentage, "%", "")))
        return { kPercentBlank, {} };
    return { std::nullopt, start };
}

void RequestDepreciation()
{
    services::CatchUpWithOtherCopies();
    auto& main = mainwindow::main_window();
    if (!main.Picture9.visible())
        return;
    // An item another copy deleted has no schedule to show: it is let go of
    // everywhere and said to be gone (a failed lookup was reported).
    if (services::LookUpOrLetGo(main.Text1.text()) != services::ItemIdLookup::Taken)
        return;
    auto& options = services::state().depreciation;
    // The start dates are read from their stored twins, month first, as the
    // schedule reads every stored date.
    const RequestInputs in { options.gDepDateOption, options.gDepMethod, main.Text20.text(), main.Text22.text(),
        main.Text11.text(), main.Combo11.text() };
    const std::string id = main.Text1.text();
    const std::string templateName = main.Combo18.text();
    // The callbacks hold references to the two local texts. That is enough because the check calls
    // them before it returns and keeps neither.
    const RequestCheck check = CheckDepreciationRequest(in, [&] { return GetUsefulLife(id, templateName); },
        [&] { return GetSalvageValue(id, templateName); });
    if (check.refusal) {
        forms::MsgBox(*check.refusal, forms::vbCritical | forms::vbOKOnly, "Calculation Failed");
        return;
    }
    // Set before the window is touched: loading it builds the schedule.
    options.gDepStartDate = check.start_date;
    // A schedule that cannot be computed opens no window: the box says why.
    Schedule schedule = ShownItemSchedule();
    if (schedule.failure) {
        ReportGenerationError(schedule);
        return;
    }
    // The window's load takes this result once instead of computing it again, so it must be in
    // place before the first instance call below, which loads the window.
    HandOverSchedule(std::move(schedule));
    // Each step is guarded by itself, so a size or picture that cannot be set does not keep the
    // window from being shown.
    auto skip = [](const std::function<void()>& step) { vb::skip_on_error(step); };
    if (services::state().keys.gAutoSizeForms) {
        skip([&] { forms::instance<frmDepreciation>().set_width(main.width() - 600); });
        skip([&] { forms::instance<frmDepreciation>().set_height(main.height() - 600); });
    }
    skip([&] { forms::instance<frmDepreciation>().Picture1.set_picture(main.Picture1.picture()); });
    skip([&] { forms::instance<frmDepreciation>().picFade.set_picture(main.picFade.picture()); });
    skip([&] { forms::instance<frmDepreciation>().show(forms::Modal::Yes); });
}

}
