#pragma once

#include "platform/com/HostLibrary.h"
#include "platform/com/fakes/Script.h"

namespace com::fakes {

// A host library that records every member call with its arguments, in order,
// and answers or fails as its script says.
class FakeHostLibrary : public HostLibrary, public FakeObject {
public:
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
    // Recorded as the lines in order, then the user's name.
    void writeLogLines(const std::vector<std::string>& lines, const std::string& user, const LogRunStarting&) override
    {
        std::vector<vb::Variant> args(lines.begin(), lines.end());
        args.emplace_back(user);
        record("writeLogLines", std::move(args));
    }
    // Recorded as the lines in order, the user's name, then the start's
    // offset and stamp.
    void finishLogLines(const std::vector<std::string>& lines, const std::string& user, const LogRunStart& start,
        const LogRunStarting&) override
    {
        std::vector<vb::Variant> args(lines.begin(), lines.end());
        args.emplace_back(user);
        args.emplace_back(std::to_string(start.offset));
        args.emplace_back(start.stamp);
        record("finishLogLines", std::move(args));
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
        record("RemCreate",
            { r.userDbPath, r.userName, r.createdDate, r.dueDate, r.fifth,
                vb::Variant::byte(r.calendarMode), r.className, r.itemText, r.userAccount,
                r.reminderPath });
    }
    std::string ecode(const std::string& text) override
    {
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
