/*
 * Turns the item shown in the main window into a filled page and, unless the preview is
 * suppressed, shows or prints it. Host texts and template fields are gathered into a SheetDetails,
 * joined with the window's controls and the account data into a list of replacement rules, and
 * written through the template to the page file. Writing and printing are two guarded steps with
 * separate failure reports, so a printer fault is not told as a template fault. The steps share
 * the print flags, the loaded item's state and the record of the last print.
 */
#include "printing/ItemSheet.h"

#include "printing/PrintFlags.h"

#include "items/ItemEditState.h"
#include "mainwindow/commands/AccountRights.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/com/HostLibrary.h"
#include "platform/forms/App.h"
#include "platform/forms/Driver.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"
#include "platform/vb/GuardedBlock.h"
#include "platform/vb/Strings.h"
#include "platform/vb/Variant.h"
#include "services/DataLocations.h"
#include "services/Databases.h"
#include "services/ItemRows.h"
#include "services/HostLog.h"
#include "services/ItemRegistry.h"
#include "services/SharedState.h"

#include <cmath>

namespace printing {

namespace {

std::string caps(const std::string& text) { return vb::UCase(text); }

// "hh:mm:ss am/pm" on the 12-hour clock.
std::string time_text(double now)
{
    // Rounding can reach 86400 in the last half second of a day; the remainder wraps that to 0,
    // giving "12:00:00 am" instead of hour 24. A day fraction of 0.75 is 64800 seconds, hour 18,
    // so "06:00:00 pm".
    long seconds = std::lround((now - std::floor(now)) * 86400.0) % 86400;
    const long hour = seconds / 3600;
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02ld:%02ld:%02ld %s", hour % 12 == 0 ? 12 : hour % 12,
        (seconds / 60) % 60, seconds % 60, hour < 12 ? "am" : "pm");
    return buffer;
}

// The pointer is decoration: an error in setting it is swallowed so that it cannot stop a print or
// hide the real failure.
void set_main_pointer(int pointer)
{
    vb::skip_on_error([&] { mainwindow::main_window().set_mouse_pointer(pointer); });
}

// Puts each row's text at the place its FieldNum names: 3 goes to index 2. Rows with a null number
// or one outside 1 to 13 are passed over, a null value becomes empty text, and of two rows with
// the same number the later one read wins.
void read_numbered(dao::Recordset& rs, const char* column, std::array<std::string, 13>& into)
{
    for (; !rs.Eof(); rs.MoveNext()) {
        const vb::Variant number = rs["FieldNum"];
        if (number.is_null())
            continue;
        for (int n = 1; n <= 13; ++n)
            if (vb::text_of(number) == std::to_string(n)) {
                const vb::Variant value = rs[column];
                into[static_cast<std::size_t>(n - 1)] = value.is_null() ? "" : vb::Trim(vb::text_of(value));
            }
    }
}

} // namespace

void ReadHostDetails(SheetDetails& details)
{
    std::shared_ptr<com::HostLibrary> host;
    vb::skip_on_error([&] { host = services::HostLibrarySession(); });
    // Without a session the company and support texts stay as the caller passed them, and the
    // sheet is still made.
    if (!host)
        return;
    // The path is set before any text is asked for. Each call has its own guard, so one that fails
    // does not keep the next from being tried.
    vb::skip_on_error([&] { host->MivoPath(services::state().paths.gCompanyInfoPath); });
    for (std::int16_t n = 1; n <= 9; ++n)
        vb::skip_on_error([&] { details.company[static_cast<std::size_t>(n - 1)] = vb::text_of(host->compinfo(n)); });
    for (std::int16_t n = 1; n <= 4; ++n)
        vb::skip_on_error([&] { details.support[static_cast<std::size_t>(n - 1)] = vb::text_of(host->gSupport(n)); });
}

bool ReadTemplateFields(const std::string& identifier, SheetDetails& details)
{
    // Cleared first, so a reused SheetDetails cannot show an earlier item's fields when this one
    // has no template or is gone.
    details.fieldNames = {};
    details.fieldValues = {};
    auto db = services::OpenEquipmentDb();
    const services::ItemRows item = services::ItemRows::Of(db, identifier);
    const services::RowCondition row = item.where("e_ID");
    auto rs = db.OpenRecordset("Select eTemplate from Equip where " + row.sql, row.params);
    if (rs.Eof())
        return false;
    const vb::Variant name = rs["eTemplate"];
    // The row exists, so this is success with empty fields; false is kept for a missing row, which
    // the caller treats as a deletion.
    if (name.is_null())
        return true;
    auto titles = db.OpenRecordset("Select * from uTemplate where uTemplate = ?", { vb::Trim(vb::text_of(name)) });
    read_numbered(titles, "FieldTitle", details.fieldNames);
    // The same item is matched again, but this table names its identifier column eID, not e_ID.
    const services::RowCondition rows = item.where("eID");
    auto values = db.OpenRecordset("Select * from TemplateValue where " + rows.sql, rows.params);
    read_numbered(values, "FieldValue", details.fieldValues);
    return true;
}

// An account level that is no known level sees no financial values, even
// with ShowFin on: rights fail closed.
bool FinancialViewAllowed()
{
    // An empty level or "3" is refused here, before the general permission is even asked; "1" with
    // blanks around it passes this test.
    const std::string level = vb::Trim(services::state().account.gAccessLevel);
    if (level != "0" && level != "1" && level != "2")
        return false;
    return mainwindow::MaySeeFinancialData();
}

// Builds the rules from the live controls, so the main window must still show the item that the
// details were read for. The financial permission goes into each rule made by add, whatever its
// tag.
std::vector<ReplacementTag> StandardRules(const SheetDetails& d, bool fin)
{
    const mainwindow::frmMain& m = mainwindow::main_window();
    const services::AccountInfo& account = services::state().account;
    std::vector<ReplacementTag> rules;
    auto add = [&](int n, std::string value, ValueForm form = ValueForm::Text) {
        rules.push_back({ FieldTag(n), KindOfTag(FieldTag(n)), std::move(value), fin, {}, form });
    };
    add(1, caps(m.Text1.text()));
    add(2, caps(m.Text2.text()));
    add(3, caps(m.Text3.text()));
    add(4, caps(m.Text4.text()));
    add(5, caps(m.Combo2.text()));
    add(6, caps(m.Combo3.text()));
    add(40, caps(m.Combo17.text()));
    add(30, caps(m.Combo12.text()));
    add(31, caps(m.Combo13.text()));
    add(32, caps(m.Combo14.text()));
    add(33, caps(m.Text25.text()));
    add(34, caps(m.Text26.text()));
    add(35, caps(m.Text27.text()));
    add(36, caps(m.Combo15.text()));
    add(38, caps(m.Combo16.text()));
    add(37, caps(m.Text29.text()));
    add(17, caps(m.Text12.text()));
    add(18, caps(m.Text13.text()));
    add(19, caps(m.Text14.text()));
    add(20, caps(m.Text6.text()));
    add(22, caps(m.Combo4.text()));
    add(24, caps(m.Combo5.text()));
    add(26, caps(m.Combo6.text()));
    add(28, caps(m.Combo7.text()));
    add(21, caps(m.Text15.text()));
    add(23, caps(m.Text16.text()));
    add(25, caps(m.Text17.text()));
    add(27, caps(m.Text18.text()));
    add(29, caps(m.Text21.text()), ValueForm::TextLines);
    add(42, caps(m.Combo9.text()));
    add(39, m.Text48.text(), ValueForm::TextLines);
    add(41, caps(m.Combo18.text()));
    add(7, caps(m.Text5.text()));
    add(8, caps(m.Combo10.text()));
    add(9, caps(m.Text7.text()));
    add(11, caps(m.Text8.text()));
    add(10, caps(m.Text9.text()));
    add(12, caps(m.Text10.text()));
    add(13, caps(m.Text11.text()));
    add(16, caps(m.Combo19.text()));
    add(14, caps(m.Combo11.text()));
    add(15, caps(m.Combo8.text()));
    // Tag 44 takes company text 1 at index 0, and tag 52 takes text 9 at index 8.
    for (int n = 44; n <= 52; ++n)
        add(n, d.company[static_cast<std::size_t>(n - 44)]);
    for (int n = 53; n <= 56; ++n)
        add(n, d.support[static_cast<std::size_t>(n - 53)]);
    add(59, account.gUserName);
    add(60, account.gUserAccount);
    add(61, account.gUserTitle);
    add(62, account.gUserClass);
    add(63, account.gUserEMail);
    add(64, account.gUserWorkPhone);
    add(65, account.gUserCellPhone);
    add(68, ProgramVersion());
    add(69, forms::app().legal_copyright);
    add(70, services::ProgramFolderTrimmed());
    // Read once for both tags, so the date and the time cannot fall on different sides of
    // midnight.
    const double now = forms::driver().now();
    add(57, vb::Format(vb::Variant::date(now), services::state().flags.gDateFormat));
    add(58, time_text(now));
    add(66, caps(m.Label29.caption()));
    add(67, caps(m.Label42.caption()));
    // Names take the odd tags and values the even ones: field 1 uses 71 and 72, field 13 uses 95
    // and 96.
    for (int n = 1; n <= 13; ++n)
        add(69 + 2 * n, d.fieldNames[static_cast<std::size_t>(n - 1)]);
    for (int n = 1; n <= 13; ++n)
        add(70 + 2 * n, d.fieldValues[static_cast<std::size_t>(n - 1)]);
    add(97, "Equipment Information");
    add(98, "1");
    const std::string image = items::edit_state().gImagePath;
    add(43, vb::Trim(image).empty() ? "NO IMAGE" : image);
    // Unlike tag 59, which carries the user name as stored, this one carries it in capitals.
    rules.push_back({ std::string(kUserTag), TagKind::Inline, caps(account.gUserName) });
    rules.push_back(HeaderPictureRule());
    return rules;
}

// Changes every rule with that tag, which is why the value is copied and not moved. A tag that is
// not in the list changes nothing.
void SetRuleValue(std::vector<ReplacementTag>& rules, std::string_view tag, std::string value)
{
    for (ReplacementTag& rule : rules)
        if (rule.tag == tag)
            rule.value = value;
}

namespace {

const vb::FailureReport kSheetFailed { "KD312", "Conversion Error", "Cannot modify template file." };

// Steps up to the written page; pageWritten is false when the item print
// stopped early or failed (the failure is reported here). An item that was
// loaded and whose row is gone now was deleted by another copy: it is let go
// of, not reported as a failure of the template. A new item, not stored yet,
// has no row to miss: its sheet fails as before.
ItemPrintResult write_item_page()
{
    ItemPrintResult result;
    mainwindow::frmMain& m = mainwindow::main_window();
    // With no item shown or chosen nothing is attempted or reported; the caller gets the default
    // result.
    if (!m.Picture9.visible() || vb::Trim(m.List1.text()).empty())
        return result;
    SheetDetails details;
    ReadHostDetails(details);
    // The shown item's identifier as stored: of two alike but for letter
    // case, its own values.
    const std::string id = vb::Trim(m.Text1.text());
    const bool stored = items::edit_state().gLoadedItem.loaded();
    const bool ended = vb::RetryLoop(kSheetFailed, vb::AttemptLimit::OneTry, [&](vb::Attempt&) {
        const bool fin = FinancialViewAllowed();
        set_main_pointer(forms::vbHourglass);
        if (!ReadTemplateFields(id, details)) {
            // Raised inside the guarded block, so it ends the attempt and is reported as KD312.
            if (!stored)
                vb::raise(3021, "No current record.");
            // Returning here ends the block without an error, so no failure is reported; the flag
            // carries the news out.
            result.itemGone = true;
            return;
        }
        FillPrintTemplate(kItemTemplate, kItemPage, StandardRules(details, fin));
        LoadPageIntoPreview(PagePath(kItemPage));
    });
    // The block also ends normally for a deleted item, so its success alone does not prove that a
    // page was written.
    result.pageWritten = ended && !result.itemGone;
    if (!result.pageWritten)
        set_main_pointer(forms::vbArrow);
    if (result.itemGone)
        services::LetGoOfDeletedItem(id);
    return result;
}

}

ItemPrintResult PrintItemSheet(PrinterFailures failures)
{
    // The page must be written and loaded into the preview first, since the print window prints
    // what is loaded there.
    ItemPrintResult result = write_item_page();
    if (!result.pageWritten)
        return result;
    // The page exists by now; the outcome stays NotPrinted, which here is no failure.
    if (print_flags().gSuppressPreview != 0)
        return result;
    // A print that failed, from the preview or direct, is the item print's
    // failure: a failure of the printer, not of the template.
    vb::FailureReport report = PrintFailedReport(kSheetFailed.code);
    // The failure still comes back in the result, but no message is shown, so the caller must tell
    // the user.
    if (failures == PrinterFailures::ToCaller)
        report.kind = vb::ReportKind::Silent;
    const bool direct = services::state().admin.PPBypass;
    const bool shown = vb::RetryLoop(report, vb::AttemptLimit::OneTry,
        [&](vb::Attempt&) { result.outcome = ShowPrintWindow(direct); });
    // ShowPrintWindow raises on a failed print, so the outcome was never assigned. The reason is
    // taken from the record of the last print, before another print resets it.
    if (!shown) {
        result.outcome = PrintOutcome::Failed;
        result.failure = LastPrintFailure();
        result.acceptsNoJobs = LastPrinterAcceptsNoJobs();
        set_main_pointer(forms::vbArrow);
    }
    return result;
}

// Borrows the item print with the preview flag raised for the length of the call. The earlier
// value is put back, not 0, so a caller that had already suppressed the preview keeps it so.
ItemSheetPage WriteItemSheetPage()
{
    PrintFlags& flags = print_flags();
    const std::int16_t before = flags.gSuppressPreview;
    flags.gSuppressPreview = 1;
    ItemPrintResult result;
    try {
        result = PrintItemSheet();
    } catch (...) {
        // Left raised after an exception, the flag would make later item prints write their page
        // and show nothing.
        flags.gSuppressPreview = before;
        throw;
    }
    flags.gSuppressPreview = before;
    return { result.pageWritten ? PagePath(kItemPage) : "", result.itemGone };
}

}
