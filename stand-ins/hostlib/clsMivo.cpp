/*
 * Implements the host library on plain files and the forms driver. An object starts out refusing;
 * BSLMS admits the caller, and the other members check that through require_access before they do
 * anything. MivoPath must come before the log and company members, since they build their paths
 * from the folder it stores, while alerts and reminders go to the folder named in their own
 * arguments. NoClick and CurDate likewise set up what gLoadCal later shows.
 */
#include "stand-ins/hostlib/clsMivo.h"

#include <fstream>

#include "platform/com/ComObject.h"
#include "platform/forms/Driver.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Dates.h"
#include "platform/vb/Error.h"
#include "platform/vb/Files.h"
#include "platform/vb/PathResolver.h"
#include "platform/vb/Strings.h"
#include "stand-ins/hostlib/AppendedFile.h"
#include "stand-ins/hostlib/LogRuns.h"
#include "stand-ins/hostlib/ReferenceCode.h"
#include "stand-ins/hostlib/StandInFiles.h"

namespace standins {

namespace {

// The order is part of the interface: compinfo(1) answers "Name" and compinfo(9) "WebSite". The
// range checks in compinfo and gSupport repeat the lengths of these two arrays and must change
// with them.
const char* const kCompanyKeys[] = { "Name", "Address1", "Address2", "City", "State", "Zip",
    "Telephone", "Fax", "WebSite" };
const char* const kSupportKeys[] = { "AdminName", "AdminTelephone", "SupportNumber", "SupportEMail" };

std::string in_folder(const std::string& folder, const char* name)
{
    return vb::join_stored_path(folder, name);
}

}

clsMivo::clsMivo(std::string accessValue)
    : m_accessValue(std::move(accessValue))
{
}

void clsMivo::require_access() const
{
    if (!m_admitted)
        vb::raise(70, "Permission denied", "mivolib.clsMivo");
}

void clsMivo::BSLMS(const std::string& accessValue)
{
    // An object made with an empty access value admits nobody, not even a caller who passes an
    // empty text. A wrong value after a right one takes the admission away again.
    m_admitted = !m_accessValue.empty() && accessValue == m_accessValue;
    require_access();
}

void clsMivo::setDTFormat(const std::string& dateFormat)
{
    require_access();
    m_dateFormat = dateFormat;
}

void clsMivo::NoClick(std::int16_t viewOnly)
{
    require_access();
    m_noClick = viewOnly;
}

void clsMivo::CurDate(const std::string& date)
{
    require_access();
    m_curDate = date;
}

void clsMivo::MivoPath(const std::string& folder)
{
    require_access();
    m_folder = folder;
}

void clsMivo::writeLog(const std::string& line, const std::string& userName)
{
    require_access();
    // The tabs and the line end are added after field_text has cleaned both texts, so a line break
    // in a message cannot start a second log line.
    AppendedFile(in_folder(m_folder, kHostLogFile))
        .append(timestamp() + "\t" + field_text(userName) + "\t" + field_text(line) + "\n");
}

com::LogPlace clsMivo::logEnd()
{
    require_access();
    // Hands over the path rather than an AppendedFile, as log_end reads without taking the log.
    return log_end(in_folder(m_folder, kHostLogFile));
}

com::LogPlace clsMivo::writeLogLinesOnce(const std::vector<std::string>& lines, const std::string& userName,
    double when, const std::optional<com::LogPlace>& from)
{
    require_access();
    AppendedFile log(in_folder(m_folder, kHostLogFile));
    // The lines form a single work that carries its own `from`, so no common starting place is
    // given.
    return write_once(log, { com::LogWork { lines, userName, when, from } }, std::nullopt);
}

com::LogPlace clsMivo::writeLogWorksOnce(const std::vector<com::LogWork>& works, const std::optional<com::LogPlace>& after)
{
    require_access();
    AppendedFile log(in_folder(m_folder, kHostLogFile));
    return write_once(log, works, after);
}

com::LogPlace clsMivo::logPlaceSince(double when)
{
    require_access();
    const AppendedFile log(in_folder(m_folder, kHostLogFile));
    return place_since(log, when);
}

vb::Variant clsMivo::gLoadCal(std::int16_t)
{
    require_access();
    // In view-only mode the date is just shown, and the empty answer tells the caller that nothing
    // was picked.
    if (m_noClick != 0) {
        forms::MsgBox(m_curDate, forms::vbInformation, "Calendar");
        return "";
    }
    // The date is read and answered the region's way, as the caller hands
    // it over: a whole day in the region's order. A text that is none
    // ("2026-13-01" in Sweden, "13/01/2026" where the month comes first) is
    // said to be none and asked again.
    std::string offered = m_curDate;
    while (true) {
        const std::string typed = forms::InputBox("Pick a date:", "Calendar", offered);
        if (vb::Trim(typed).empty())
            return ""; // cancelled, or nothing picked
        double picked = 0;
        if (vb::parse_regional_day(typed, picked))
            return vb::regional_date_text(picked);
        forms::MsgBox("\"" + typed + "\" is not a date.", forms::vbExclamation, "Calendar");
        // The rejected text is offered again, so the user can correct it instead of starting over
        // from m_curDate.
        offered = typed;
    }
}

// Reads the file anew on each call, so edits show at once. The first line with the key wins.
// Blanks around the key are dropped but those of the value stay: "City = Oslo" answers " Oslo". A
// missing key gives an empty text, a missing file an error.
std::string clsMivo::company_value(const std::string& key) const
{
    std::ifstream in(vb::resolve_path(in_folder(m_folder, kCompanyFile)));
    if (!in)
        vb::raise(vb::errc::kFileNotFound, "File not found", "mivolib.clsMivo");
    for (std::string line; std::getline(in, line);) {
        // getline removes only the line feed, so a file with Windows line ends would otherwise
        // leave a carriage return on each value.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Splits at the first equals sign, so a value such as a web address may hold more of them.
        const auto equals = line.find('=');
        if (equals != std::string::npos && vb::Trim(line.substr(0, equals)) == key)
            return line.substr(equals + 1);
    }
    return "";
}

vb::Variant clsMivo::compinfo(std::int16_t number)
{
    require_access();
    if (number < 1 || number > 9)
        return "";
    return company_value(kCompanyKeys[number - 1]);
}

vb::Variant clsMivo::gSupport(std::int16_t number)
{
    require_access();
    if (number < 1 || number > 4)
        return "";
    return company_value(kSupportKeys[number - 1]);
}

void clsMivo::CAlert(const com::AlertArgs& a)
{
    require_access();
    // The field order is the file's format. The priority is a number and needs no field_text.
    append_line(in_folder(a.reminderPath, kAlertsFile),
        field_text(a.dueDate) + "\t" + std::to_string(a.priority) + "\t" + field_text(a.alertUser) + "\t"
            + field_text(a.userName) + "\t" + field_text(a.product) + "\t" + field_text(a.message) + "\t"
            + field_text(a.className) + "\t" + field_text(a.itemText));
}

void clsMivo::DetUser(const std::string& userName, const std::string&, const std::string&,
    const std::string& account)
{
    require_access();
    m_detailsName = userName;
    m_detailsAccount = account;
}

void clsMivo::RemCreate(const com::ReminderArgs& r)
{
    require_access();
    append_line(in_folder(r.reminderPath, kRemindersFile),
        field_text(r.dueDate) + "\t" + field_text(r.createdDate) + "\t" + field_text(r.userName) + "\t"
            + field_text(r.userAccount) + "\t" + field_text(r.className) + "\t" + field_text(r.itemText));
}

std::string clsMivo::ecode(const std::string& text)
{
    require_access();
    return encode_reference(text);
}

std::string clsMivo::dcode(const std::string& text)
{
    require_access();
    return decode_reference(text);
}

void clsMivo::gBrowser(const std::string& address, std::int16_t, std::int16_t)
{
    require_access();
    if (!forms::driver().open_document(address))
        vb::raise(vb::errc::kInvalidProcedureCall, "The page could not be opened.", "mivolib.clsMivo");
}

void register_host_library(const std::string& accessValue)
{
    // The access value is captured by copy because the factory outlives this call. Each object
    // created starts without admission and needs its own BSLMS call.
    com::register_class(com::kHostLibraryProgId, [accessValue] { return std::make_shared<clsMivo>(accessValue); });
}

}
