#pragma once

#include <string>

#include "platform/com/HostLibrary.h"

namespace standins {

// The host library as the console stand-in provides it. It works for real
// and minimally: log lines go to "host.log" in the folder given by MivoPath,
// alerts and reminders to "alerts.txt" and "reminders.txt" in the reminder
// folder the caller names, company and support texts come from
// "company.ini" in the MivoPath folder, the calendar is a date asked for
// through the driver and a web page opens through the driver. The calendar
// reads its opening date (CurDate) and answers the picked one in the
// region's short date, the form its caller reads back as the same day.
//
// Every member but BSLMS refuses (Error 70 "Permission denied") until BSLMS
// has been given the site's access value.
class clsMivo : public com::HostLibrary {
public:
    explicit clsMivo(std::string accessValue);

    void BSLMS(const std::string& accessValue) override;
    void setDTFormat(const std::string& dateFormat) override;
    void NoClick(std::int16_t viewOnly) override;
    void CurDate(const std::string& date) override;
    void MivoPath(const std::string& folder) override;
    void writeLog(const std::string& line, const std::string& userName) override;
    com::LogPlace logEnd() override;
    com::LogPlace writeLogLinesOnce(const std::vector<std::string>& lines, const std::string& userName, double when,
        const std::optional<com::LogPlace>& from) override;
    com::LogPlace writeLogWorksOnce(const std::vector<com::LogWork>& works, const std::optional<com::LogPlace>& after) override;
    com::LogPlace logPlaceSince(double when) override;
    vb::Variant gLoadCal(std::int16_t mode) override;
    vb::Variant compinfo(std::int16_t number) override;
    vb::Variant gSupport(std::int16_t number) override;
    void CAlert(const com::AlertArgs& alert) override;
    void DetUser(const std::string& userName, const std::string& email, const std::string& title,
        const std::string& account) override;
    void RemCreate(const com::ReminderArgs& reminder) override;
    std::string ecode(const std::string& text) override;
    std::string dcode(const std::string& text) override;
    void gBrowser(const std::string& address, std::int16_t a, std::int16_t b) override;

private:
    void require_access() const;
    std::string company_value(const std::string& key) const;

    std::string m_accessValue;
    bool m_admitted { false };
    std::string m_dateFormat;
    std::int16_t m_noClick { 0 };
    std::string m_curDate;
    std::string m_folder;
    std::string m_detailsName;
    std::string m_detailsAccount;
};

// Makes "mivolib.clsMivo" creatable, each object checking BSLMS against the
// given access value.
void register_host_library(const std::string& accessValue);

// The file names the stand-in keeps, for the console that lists them.
inline constexpr const char* kHostLogFile = "host.log";
inline constexpr const char* kAlertsFile = "alerts.txt";
inline constexpr const char* kRemindersFile = "reminders.txt";
inline constexpr const char* kCompanyFile = "company.ini";

}
