/*
 * Stands in for the host library in tests and does none of its work. An override packs its
 * arguments into variants and hands them to FakeObject::record, which passes them to the shared
 * Script under this object's number. Where the result is a variant or a string, it is the script's
 * answer; a LogPlace result is default-made whatever the script answers. A scripted failure is
 * raised inside record and so leaves the override as an error.
 */
#pragma once

#include "platform/com/HostLibrary.h"
#include "platform/com/fakes/Script.h"

namespace com::fakes {

// A host library that records every member call with its arguments, in order,
// and answers or fails as its script says.
class FakeHostLibrary : public HostLibrary, public FakeObject {
public:
    // FakeObject records "<create>" here, so a script told to fail that member throws and no
    // object comes to be.
    explicit FakeHostLibrary(std::shared_ptr<Script> script)
        : FakeObject(std::move(script))
    {
    }

    void BSLMS(const std::string& value) override { record("BSLMS", { value }); }
    void setDTFormat(const std::string& value) override { record("setDTFormat", { value }); }
    void NoClick(std::int16_t value) override { record("NoClick", { vb::Variant::integer(value) }); }
    void CurDate(const std::string& value) override { record("CurDate", { value }); }
    void MivoPath(const std::string& folder) override { record("MivoPath", { folder }); }
    void writeLog(const std::string& line, const std::string& user) override
    {
        record("writeLog", { line, user });
    }
    LogPlace logEnd() override
    {
        // The answer is dropped, so scripting one for logEnd changes nothing; a scripted failure
        // still raises.
        record("logEnd", {});
        return {};
    }
    // Recorded as the lines in order, then the user's name and the time
    // they carry; answers no place, as a log it knows nothing of.
    LogPlace writeLogLinesOnce(const std::vector<std::string>& lines, const std::string& user, double when,
        const std::optional<LogPlace>&) override
    {
        // The lines are spread out, not kept as one argument: two lines give args 0 and 1, the
        // user is args[2] and the time args[3]. With no lines the user is args[0]. The place
        // passed in is not recorded.
        std::vector<vb::Variant> args(lines.begin(), lines.end());
        args.emplace_back(user);
        args.push_back(vb::Variant::date(when));
        record("writeLogLinesOnce", std::move(args));
        return {};
    }
    LogPlace logPlaceSince(double when) override
    {
        record("logPlaceSince", { vb::Variant::date(when) });
        return {};
    }
    vb::Variant gLoadCal(std::int16_t mode) override
    {
        return record("gLoadCal", { vb::Variant::integer(mode) });
    }
    vb::Variant compinfo(std::int16_t n) override
    {
        return record("compinfo", { vb::Variant::integer(n) });
    }
    vb::Variant gSupport(std::int16_t n) override
    {
        return record("gSupport", { vb::Variant::integer(n) });
    }
    void CAlert(const AlertArgs& a) override
    {
        // Tests find these by position, so the order matters: reminderPath is args[0] and the
        // priority args[7].
        record("CAlert",
            { a.reminderPath, a.userDbPath, a.userAccount, a.userName, a.product, a.alertUser,
                a.dueDate, vb::Variant::integer(a.priority), a.message, a.className, a.itemText });
    }
    void DetUser(const std::string& name, const std::string& email, const std::string& title,
        const std::string& account) override
    {
        record("DetUser", { name, email, title, account });
    }
    void RemCreate(const ReminderArgs& r) override
    {
        // The order differs from CAlert's: reminderPath comes last, as args[9], and the calendar
        // mode is args[5], kept as a byte.
        record("RemCreate",
            { r.userDbPath, r.userName, r.createdDate, r.dueDate, r.fifth,
                vb::Variant::byte(r.calendarMode), r.className, r.itemText, r.userAccount,
                r.reminderPath });
    }
    std::string ecode(const std::string& text) override
    {
        // Nothing is encoded; the text is the script's answer, whatever was passed in.
        return vb::text_of(record("ecode", { text }));
    }
    std::string dcode(const std::string& text) override
    {
        return vb::text_of(record("dcode", { text }));
    }
    void gBrowser(const std::string& address, std::int16_t a, std::int16_t b) override
    {
        record("gBrowser", { address, vb::Variant::integer(a), vb::Variant::integer(b) });
    }
};

using FakeHostLibraryClass = FakeClass<FakeHostLibrary>;

}
