#include "alerts/frmEMail.h"

#include "alerts/MailRequest.h"
#include "mainwindow/layout/frmMain.h"
#include "printing/ItemSheet.h"
#include "services/AmbiguousPaths.h"
#include "services/Databases.h"
#include "services/ItemRows.h"
#include "services/SharedState.h"
#include "services/windows/WindowDesign.h"
#include "services/SiteSecrets.h"
#include "platform/com/ComObject.h"
#include "platform/com/SiblingAddIns.h"
#include "platform/dao/Database.h"
#include "platform/forms/Driver.h"
#include "platform/forms/ListItems.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Error.h"
#include "platform/vb/GuardedBlock.h"
#include "platform/vb/PathResolver.h"
#include "platform/vb/Strings.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace alerts {

frmEMail::frmEMail()
    : Form({ .name = "frmEMail", .caption = "E-Mail", .width = 8130, .height = 6960 + alert_design::kFrameHeight,
          .border_style = forms::vbFixedDialog, .control_box = false,
          .min_button = false, .max_button = false, .show_in_taskbar = false,
          .back_color = alert_design::kGrey, .start_up_position = 1 })
{
    using services::window_design::load_design_picture;
    load_design_picture(Picture2, "mail-title.png");
    load_design_picture(Picture3, "mail-envelope.png");
    load_design_picture(cmdSend, "mail-send.png");
    load_design_picture(cmdClose, "alerts-close.png");
}

namespace {

const std::string kDot = "\xC2\xB7"; // the middle dot between name and address

std::string field(const dao::Recordset& rs, const char* name) { return vb::Trim(vb::text_of(rs[name])); }

// Fills a sorted list with entries put in the list's order first: each then
// goes in at the end, where adding them as read would move the entries after
// each new one, a cost that grows with the square of a long contact list.
void fill_sorted(forms::ComboBox& list, std::vector<std::string> entries)
{
    std::stable_sort(entries.begin(), entries.end(), forms::list_order_less);
    for (auto& entry : entries)
        list.add_item(std::move(entry));
}

void apply_recipient(frmEMail& w)
{
    w.Combo1.set_enabled(w.Option3.value() && w.Option3.enabled());
    w.Combo2.set_enabled(w.Option4.value() && w.Option4.enabled());
    w.Text1.set_enabled(w.Option5.value() && w.Option5.enabled());
}

void apply_body_kind(frmEMail& w)
{
    const bool attachment = w.Option2.value();
    w.txtNotes.set_enabled(attachment);
    w.txtNotes.set_back_color(attachment ? alert_design::kWhite : alert_design::kGrey);
}

// The text after the first middle dot.
std::string after_dot(const std::string& entry)
{
    const auto at = entry.find(kDot);
    return at == std::string::npos ? std::string() : vb::Trim(entry.substr(at + kDot.size()));
}

std::string recipient_address(frmEMail& w)
{
    if (w.Option5.value())
        return vb::Trim(w.Text1.text());
    if (w.Option4.value())
        return after_dot(w.Combo2.text());
    const std::string rest = after_dot(w.Combo1.text());
    return vb::Trim(vb::LCase(rest.substr(0, rest.find(' '))));
}

void error_box(const std::string& reason)
{
    forms::MsgBox(NotSentText(reason), forms::vbCritical | forms::vbOKOnly, "Error");
}

// The attachment list could not be read: the mail is not sent, and the box
// says why. A number of the program's own (the first after the range
// reserved for the platform's objects), not a file or database error.
constexpr int kAttachmentsUnreadable = -2147221504 + 513;

std::array<std::string, 5> attachment_paths(const std::string& itemId)
{
    std::array<std::string, 5> paths;
    const bool read = vb::RetryLoop({ "", "", "", vb::ReportKind::Silent }, vb::AttemptLimit::OneTry,
        [&](vb::Attempt& attempt) {
            auto db = services::OpenEquipmentDb(attempt);
            const services::RowCondition rows = services::ItemRows::Of(db, itemId).where("eID");
            auto rs = db.OpenRecordset("Select * from eAttach where " + rows.sql, rows.params);
            for (std::size_t i = 0; !rs.Eof(); rs.MoveNext(), ++i)
                if (i < paths.size())
                    paths[i] = field(rs, "AttachPath");
            rs.Close();
        });
    if (!read)
        vb::raise(kAttachmentsUnreadable, "The item's attachments could not be read.", "Keldor");
    return paths;
}

// Whether a recipient of the chosen kind is given; the focus goes to what
// is missing: the empty field, or the first recipient kind when none is
// chosen (nothing to address the mail to).
bool recipient_given(frmEMail& w)
{
    const std::pair<forms::OptionButton*, forms::Control*> kinds[] = { { &w.Option3, &w.Combo1 },
        { &w.Option4, &w.Combo2 }, { &w.Option5, &w.Text1 } };
    bool chosen = false;
    for (const auto& kind : kinds) {
        forms::OptionButton* option = kind.first;
        forms::Control* recipient = kind.second;
        if (!option->value() || !option->enabled())
            continue;
        chosen = true;
        const std::string text
            = option == &w.Option5 ? w.Text1.text() : static_cast<forms::ComboBox*>(recipient)->text();
        if (vb::Trim(text).empty()) {
            vb::skip_on_error([recipient] { recipient->set_focus(); });
            return false;
        }
    }
    if (!chosen)
        for (const auto& kind : kinds)
            if (kind.first->enabled()) {
                vb::skip_on_error([option = kind.first] { option->set_focus(); });
                break;
            }
    return chosen;
}

// The checks before anything is written or sent; each refusal leaves the
// window open as it is.
bool send_refused(frmEMail& w)
{
    if (!w.Option3.enabled() && !w.Option4.enabled() && !w.Option5.enabled()) {
        forms::MsgBox("No available selections for sending e-mail(s). Please contact your administrator.",
            forms::vbCritical | forms::vbOKOnly, "Invalid Configuration");
        return true;
    }
    if (!recipient_given(w))
        return true;
    if (w.Option5.value() && w.Text1.text().find('@') == std::string::npos) {
        forms::MsgBox("System cannot send e-mail because it doesn't appear a valid e-mail address has been entered.",
            forms::vbCritical | forms::vbOKOnly, "Invalid Address");
        vb::skip_on_error([&] {
            w.Text1.set_focus();
            w.Text1.set_sel_start(0);
            w.Text1.set_sel_length(static_cast<int>(w.Text1.text().size()));
        });
        return true;
    }
    return forms::MsgBox("Are you sure you want to send this item via e-mail?",
               forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2, "Confirm")
        != forms::vbYes;
}

// The item's own attachments when asked for, else none. Raises when the
// list cannot be read.
std::array<std::string, 5> chosen_attachments(const frmEMail& w, const std::string& itemId)
{
    if (w.chkAttach.value() != 1)
        return {};
    return attachment_paths(itemId);
}

// An attachment whose stored path fits several files goes out as none of
// them: the user is told which, and the window stays open, so the mail can
// go without attachments.
bool ambiguous_attachment_told(const std::array<std::string, 5>& attachments)
{
    std::vector<std::string> ambiguous;
    for (const std::string& path : attachments)
        if (!path.empty() && vb::is_ambiguous_path(path))
            ambiguous.push_back(path);
    services::TellAmbiguousPaths(ambiguous);
    return !ambiguous.empty();
}

// The message for the shown item: its sheet as the body (HTML mode) or as
// the first attachment under the notes (text mode), with the attachments
// given. Raises when the sheet was not written.
MailMessage item_message(
    frmEMail& w, const std::string& itemId, const std::string& sheet, const std::array<std::string, 5>& attachments)
{
    if (sheet.empty())
        throw vb::Error(53, "Keldor", "The item sheet could not be written.");
    forms::DoEvents();
    MailMessage m;
    m.reference = "Equipment ID " + itemId;
    m.subject = m.reference;
    m.recipientAddress = recipient_address(w);
    m.recipientName = m.recipientAddress;
    if (w.Option1.value()) {
        m.body = sheet;
        m.bodyKind = 1;
        m.attachments = attachments;
    } else {
        m.body = w.txtNotes.text();
        m.bodyKind = 0;
        m.attachments
            = std::array<std::string, 5> { sheet, attachments[0], attachments[1], attachments[2], attachments[3] };
    }
    return m;
}

// Hands the message to the e-mail add-in and says how it went.
void deliver(const MailMessage& m)
{
    const vb::Variant result = SendMail(BuildMailRequest(m));
    if (MailWasSent(result))
        forms::MsgBox("E-Mail has been sent successfully.", forms::vbInformation | forms::vbOKOnly, "Success");
    else
        error_box(vb::text_of(result));
}

// A send that got past the refusals always ends with a box and closes the
// window. An item another copy deleted meanwhile has no sheet to send: the
// sheet's writer let it go and said so, and that one box is the end.
void Send(frmEMail& w)
{
    if (send_refused(w))
        return;
    auto& main = mainwindow::main_window();
    try {
        const std::string itemId = vb::Trim(main.Text1.text());
        const std::array<std::string, 5> attachments = chosen_attachments(w, itemId);
        if (ambiguous_attachment_told(attachments))
            return;
        const printing::ItemSheetPage sheet = printing::WriteItemSheetPage();
        if (!sheet.itemGone)
            deliver(item_message(w, itemId, sheet.path, attachments));
    } catch (const vb::Error& e) {
        error_box(e.description());
    }
    main.set_mouse_pointer(forms::vbDefault);
    w.unload();
}

void LoadEMailWindow(frmEMail& w)
{
    if (forms::driver().screen_metrics().twips_per_pixel_x == 12) {
        w.Picture2.set_left(w.width() - w.Picture2.width() - 190);
        w.Picture2.set_top(360);
    }
    LoadMivoAccounts(w);
    LoadContactAccounts(w);
    vb::skip_on_error([&] { SetDefault(w, vb::UCase(vb::Trim(mainwindow::main_window().Combo9.text()))); });
    const auto& m = services::state().mail;
    (m.gMailDefaultHtml ? w.Option1 : w.Option2).set_value(true, forms::FireEvents::Yes);
    w.chkAttach.set_value(m.gMailDefaultAttach ? 1 : 0, forms::FireEvents::Yes);
    (m.gMailDefaultAccount ? w.Option4 : m.gMailDefaultFree ? w.Option5 : w.Option3)
        .set_value(true, forms::FireEvents::Yes);
    const std::tuple<bool, forms::OptionButton*, forms::Control*> off[] = {
        { m.gMailNoSupplierList, &w.Option3, &w.Combo1 }, { m.gMailNoAccountList, &w.Option4, &w.Combo2 },
        { m.gMailNoFreeAddress, &w.Option5, &w.Text1 } };
    for (const auto& [disabled, option, field] : off)
        if (disabled) {
            option->set_enabled(false);
            field->set_enabled(false);
            option->set_value(false, forms::FireEvents::No);
        }
}

}

std::string AccountEntry(const std::string& name, const std::string& address)
{
    return vb::Trim(name) + std::string(183, ' ') + kDot + vb::Trim(address);
}

std::string CompanyEntry(const std::string& company, const std::string& address)
{
    return vb::Trim(company) + " " + kDot + " " + vb::Trim(address) + " (*)";
}

std::string ContactEntry(const std::string& company, const std::string& address, const std::string& name,
    const std::string& title)
{
    return vb::Trim(company) + " " + kDot + " " + vb::Trim(address) + " (" + vb::Trim(name) + " - " + vb::Trim(title)
        + ")";
}

// An entry without an address cannot be mailed to, so it is not listed.
void LoadMivoAccounts(frmEMail& w)
{
    w.Combo2.clear();
    const auto& s = services::state();
    std::vector<std::string> entries; // those read before a failure are listed too
    vb::skip_on_error([&] {
        auto db = dao::OpenDatabase(services::DbPathIn(s.paths.gUserDbPath, "g_udat.mdb"), false, true,
            services::ConnectString());
        dao::Recordset rs;
        if (vb::Trim(s.paths.gSitePath).empty())
            rs = db.OpenRecordset("SELECT * from EMPS where EMail <> ''");
        else
            rs = db.OpenRecordset("SELECT emps.EmpName, emps.EMail from EMPS, usites where emps.empno = usites.empno "
                                  "and usites.siteid = ? and usites.role <> -1 and emps.EMail <> ''",
                { s.flags.gSiteId });
        for (; !rs.Eof(); rs.MoveNext())
            if (!field(rs, "EMail").empty())
                entries.push_back(AccountEntry(field(rs, "EmpName"), field(rs, "EMail")));
        rs.Close();
        db.Close();
    });
    fill_sorted(w.Combo2, std::move(entries));
}

void LoadContactAccounts(frmEMail& w)
{
    w.Combo1.clear();
    const std::string folder = vb::Trim(services::state().folders.gContactsDataPath);
    if (folder.empty())
        return;
    std::vector<std::string> entries; // those read before a failure are listed too
    vb::skip_on_error([&] {
        auto db = dao::OpenDatabase(services::DbPathIn(folder, "gMatrix.mdb"), false, true, services::ConnectString());
        auto rs = db.OpenRecordset("Select * from Listing where EMail <> ''");
        for (; !rs.Eof(); rs.MoveNext())
            if (!field(rs, "EMail").empty())
                entries.push_back(CompanyEntry(field(rs, "Company_Name"), field(rs, "EMail")));
        rs.Close();
        rs = db.OpenRecordset("select v.company_name, m.* from listing v inner join matrix_g m on m.vnum = "
                              "v.vendor_number where m.[e-mail] <> ''");
        for (; !rs.Eof(); rs.MoveNext())
            if (!field(rs, "E-Mail").empty())
                entries.push_back(ContactEntry(
                    field(rs, "company_name"), field(rs, "E-Mail"), field(rs, "Name"), field(rs, "Title")));
        rs.Close();
        db.Close();
    });
    fill_sorted(w.Combo1, std::move(entries));
}

void SetDefault(frmEMail& w, const std::string& companyName)
{
    if (vb::Trim(companyName).empty())
        return;
    std::string entry;
    vb::skip_on_error([&] {
        auto db = dao::OpenDatabase(services::DbPathIn(services::state().folders.gContactsDataPath, "gMatrix.mdb"),
            false, true, services::ConnectString());
        auto rs = db.OpenRecordset("Select * from Listing where Company_Name = ?", { companyName });
        if (!rs.Eof())
            entry = CompanyEntry(field(rs, "Company_Name"), field(rs, "EMail"));
        rs.Close();
        db.Close();
    });
    if (entry.empty())
        return;
    for (int i = 0; i < w.Combo1.list_count(); ++i)
        if (w.Combo1.list(i) == entry) {
            w.Combo1.set_list_index(i, forms::FireEvents::Yes);
            return;
        }
}

void ConnectEMailWindow()
{
    forms::connect<frmEMail>([](frmEMail& w) {
        w.on_load = [&w] { LoadEMailWindow(w); };
        for (forms::OptionButton* option : { &w.Option3, &w.Option4, &w.Option5 })
            option->on_click = [&w] { apply_recipient(w); };
        for (forms::OptionButton* option : { &w.Option1, &w.Option2 })
            option->on_click = [&w] { apply_body_kind(w); };
        w.cmdSend.on_click = [&w] { Send(w); };
        w.cmdClose.on_click = [&w] { w.unload(); };
    });
}

}
