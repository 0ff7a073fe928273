#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/vb/Variant.h"

namespace com {

inline constexpr const char* kHostLibraryProgId = "mivolib.clsMivo";

// The system alert of CAlert, its eleven positions in order.
struct AlertArgs {
    std::string reminderPath; // 1
    std::string userDbPath;   // 2
    std::string userAccount;  // 3
    std::string userName;     // 4
    std::string product;      // 5 "KELDOR"
    std::string alertUser;    // 6 the account to alert
    std::string dueDate;      // 7 "mm/dd/yyyy"
    std::int16_t priority {}; // 8 1 urgent .. 4 low
    std::string message;      // 9
    std::string className;    // 10 "KELDORAN.CLSMAIN"
    std::string itemText;     // 11 the item reference, "" for a deleted item
};

// The reminder of RemCreate, its ten positions in order.
struct ReminderArgs {
    std::string userDbPath;      // 1
    std::string userName;        // 2
    std::string createdDate;     // 3 "mm/dd/yyyy"
    std::string dueDate;         // 4 "mm/dd/yyyy"
    std::string fifth;           // 5 always ""
    std::uint8_t calendarMode {}; // 6
    std::string className;       // 7 "KELDORAN.CLSMAIN"
    std::string itemText;        // 8 the item's listing entry
    std::string userAccount;     // 9
    std::string reminderPath;    // 10
};

// Where in the log a write of a run of lines handed over in one go begins,
// the time its lines carry, and the first of the run's lines it writes: a
// write that finishes a run a kill stopped writes only the lines the
// earlier writes did not. What a later start needs to finish the run when
// its writer was killed in the middle of writing it.
struct LogRunStart {
    std::uint64_t offset {};
    std::string stamp;
    std::size_t first_line {};
};
using LogRunStarting = std::function<void(const LogRunStart&)>;

// The host console's library. Every use is a fresh object that is given the
// access value (BSLMS) and the date format (setDTFormat) before anything else;
// members raise vb::Error when they refuse.
class HostLibrary : public vb::Object {
public:
    // Properties, assigned.
    virtual void BSLMS(const std::string& accessValue) = 0;
    virtual void setDTFormat(const std::string& dateFormat) = 0;
    virtual void NoClick(std::int16_t viewOnly) = 0;
    virtual void CurDate(const std::string& date) = 0;

    // The folder that the following calls work in (log, company details).
    virtual void MivoPath(const std::string& folder) = 0;
    virtual void writeLog(const std::string& line, const std::string& userName) = 0;
    // Several lines of one user, in order, as writeLog would write them one
    // by one, but handed to the log in one go, with one flush to disk:
    // a long run of logged work then waits for the disk once, not per line.
    // `starting`, when set, learns where the run begins just before its
    // first byte is written, for a caller that keeps it where a later start
    // finds it; when it raises (the caller could not keep it), nothing is
    // written and its failure is raised.
    virtual void writeLogLines(const std::vector<std::string>& lines, const std::string& userName,
        const LogRunStarting& starting) = 0;
    // Finishes a run of lines whose last write began at `start` and that a
    // kill may have stopped anywhere: writes the lines that do not stand
    // whole where that write began, with the time they carry there, so
    // that each stands in the log once; the lines others wrote meanwhile
    // stay. `starting`, when set, learns where the finishing write begins
    // just before its first byte, as for writeLogLines, so that a kill of
    // the finishing write is finished in its turn; when every line stands
    // there is no write, and it is not called.
    virtual void finishLogLines(const std::vector<std::string>& lines, const std::string& userName,
        const LogRunStart& start, const LogRunStarting& starting) = 0;

    // The calendar: the picked date as text, "" when none was picked.
    virtual vb::Variant gLoadCal(std::int16_t mode) = 0;

    // Company texts 1 to 9 and support texts 1 to 4.
    virtual vb::Variant compinfo(std::int16_t number) = 0;
    virtual vb::Variant gSupport(std::int16_t number) = 0;

    virtual void CAlert(const AlertArgs& alert) = 0;
    virtual void DetUser(const std::string& userName, const std::string& email,
        const std::string& title, const std::string& account) = 0;
    virtual void RemCreate(const ReminderArgs& reminder) = 0;

    // Password-store references: dcode(UCase(ecode(x))) gives x back.
    virtual std::string ecode(const std::string& text) = 0;
    virtual std::string dcode(const std::string& text) = 0;

    virtual void gBrowser(const std::string& address, std::int16_t a, std::int16_t b) = 0;
};

}
