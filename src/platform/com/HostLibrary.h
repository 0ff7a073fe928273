#pragma once

#include <cstdint>
#include <optional>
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

// A place in the host's log: an offset, and the log's bytes just before it
// (the line it follows, or that line's last few hundred bytes), by which a
// later call tells whether the log still holds there what it held.
struct LogPlace {
    std::uint64_t offset {};
    std::string before;
};

// The lines of one piece of work for the host's log (HostLibrary::
// writeLogWorksOnce).
struct LogWork {
    std::vector<std::string> lines;
    std::string userName;
    // The time the lines carry where none of them stands (a date); a value
    // that is no date takes the time of the line they follow.
    double when {};
    // Where they may stand at the earliest, as the log was when the work
    // was done; none where that is not known.
    std::optional<LogPlace> from;
};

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
    // Where lines handed to the log from now on stand at the earliest: its
    // end, or the start of a write under way or stopped in its middle, whose
    // unfinished line a later opening may cut. Told at once, without
    // waiting for another writer; an empty log, or none yet, is place 0.
    virtual LogPlace logEnd() = 0;
    // Writes the lines of one piece of work, of one user, in order and in
    // one go (one flush to disk), so that each stands in the log once: a
    // writer stopped after its write, or killed in its middle, that calls
    // again with the same lines and place writes only what does not stand.
    // The lines are looked for from `from` on, where the log still holds
    // there what it held; those found standing in order under one time are
    // not written again, and the rest are written with that time. Where
    // none stand they carry `when` (a date), never a time before that of
    // the line `from` follows. Without a place, or where the log no longer
    // holds it (a log replaced, shortened or cut), they are looked for from
    // the log's start under the time they carry alone. Answers the place
    // right after the last of them.
    virtual LogPlace writeLogLinesOnce(const std::vector<std::string>& lines, const std::string& userName,
        double when, const std::optional<LogPlace>& from) = 0;
    // Writes the lines of several pieces of work, in order, each as
    // writeLogLinesOnce writes one, in one go (one flush to disk): a writer
    // stopped in its middle that calls again with the same works writes only
    // what does not stand. `after`, when given, is where the first of them
    // may stand at the earliest besides its own place: right after the work
    // written before it. Each piece's lines carry one time: its `when`, but
    // never a time before that of the line they follow in the log nor one
    // after the moment they are written; a `when` that is no date takes the
    // time of the line they follow. Lines standing after their place count
    // as written only under such a time of their own, never under another
    // that an earlier piece of the same text carries. Answers the place
    // right after the last of them. Each line is written as one line of the
    // log: no control character reaches the log, whatever the text holds.
    virtual LogPlace writeLogWorksOnce(const std::vector<LogWork>& works, const std::optional<LogPlace>& after)
    {
        // One piece at a time, for a library that knows no other way.
        std::optional<LogPlace> place;
        for (const LogWork& work : works) {
            std::optional<LogPlace> from = work.from;
            const std::optional<LogPlace>& before = place ? place : after;
            if (before && (!from || before->offset > from->offset))
                from = before;
            place = writeLogLinesOnce(work.lines, work.userName, work.when, from);
        }
        return place.value_or(after.value_or(LogPlace {}));
    }
    // The place of the first line of the log written at `when` (a date) or
    // later; the log's end when there is none.
    virtual LogPlace logPlaceSince(double when) = 0;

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
