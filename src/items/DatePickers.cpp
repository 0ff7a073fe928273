#include "items/DatePickers.h"

#include "services/HostLog.h"
#include "services/SharedState.h"
#include "services/ValueReaders.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/com/HostLibrary.h"
#include "platform/vb/Error.h"
#include "platform/vb/Dates.h"
#include "platform/vb/Format.h"
#include "platform/vb/GuardedBlock.h"
#include "platform/vb/Strings.h"

#include <cstdint>
#include <optional>
#include <string>

namespace items {

namespace {

// Pick mode, and view only.
constexpr std::int16_t kPick = 0;
constexpr std::int16_t kViewOnly = 1;

struct DateRow {
    forms::TextBox& field;
    forms::TextBox& twin;
    const char* code;
};

DateRow row_of(ItemDate date)
{
    auto& f = mainwindow::main_window();
    switch (date) {
    case ItemDate::Purchased:
        return { f.Text7, f.Text20, "KD703" };
    case ItemDate::Installed:
        return { f.Text8, f.Text22, "KD704" };
    case ItemDate::Warranty:
        return { f.Text9, f.Text23, "KD706" };
    case ItemDate::Retired:
        break;
    }
    return { f.Text10, f.Text24, "KD705" };
}

vb::FailureReport picker_report(const char* code)
{
    vb::FailureReport report { code, "DLL Call Failure", "" };
    report.own_text = [](const std::string& last_error) {
        return "Could not invoke calendar. \r\nEnsure you are using the latest version of the Mivo DLL.\r\n("
            + last_error + ")";
    };
    return report;
}

vb::FailureReport toolbar_report()
{
    vb::FailureReport report { "KD702", "DLL Call Failure", "" };
    report.own_text = [](const std::string&) {
        return std::string("An incompatibility problem has been experienced with your DLL.\r\n"
                           "Your MIVOLIB.DLL file needs to be updated.");
    };
    return report;
}

std::int16_t calendar_mode() { return services::state().flags.gCalendarMode == 1 ? 3 : 2; }

// The date the calendar opens on: the field's stored date (its twin, month
// first in every region), or today when it holds none. It is handed over in
// the region's short date, the one form that the calendar and the reading
// of its answer below take alike: taking the offered date with OK then
// keeps that date, also in a region that writes the day or the year first.
std::string opening_date(const DateRow& row)
{
    return vb::regional_date_text(services::StoredDate(row.twin.text()).value_or(vb::Date()));
}

// The picked date, the region's short date, into both fields: shown in the
// host's format, and kept in the twin month first whatever the region,
// because the save stores the twin and every reader takes stored dates
// month first. An answer that is no day in the region's order fails the
// attempt and changes neither field.
void write_pick(const DateRow& row, const std::string& picked)
{
    const std::optional<double> day = services::TypedDay(picked);
    if (!day)
        vb::raise(vb::errc::kTypeMismatch, "Type mismatch");
    row.field.set_text(vb::Format(vb::Variant::date(*day), services::state().flags.gDateFormat), forms::FireEvents::Yes);
    row.twin.set_text(vb::month_first_text(*day), forms::FireEvents::Yes);
}

}

void PickItemDate(ItemDate date)
{
    const DateRow row = row_of(date);
    vb::RetryLoop(picker_report(row.code), [&](vb::Attempt&) {
        std::string picked;
        {
            auto calendar = services::HostLibrarySession();
            calendar->NoClick(kPick);
            calendar->CurDate(opening_date(row));
            picked = vb::text_of(calendar->gLoadCal(calendar_mode()));
        } // the library is let go before its answer is used
        if (vb::Trim(picked).empty())
            return; // closed without a pick
        write_pick(row, picked);
    });
}

void ShowToolbarCalendar()
{
    vb::RetryLoop(toolbar_report(), [](vb::Attempt&) {
        // This calendar is given its opening date before the date format.
        auto calendar = services::CreateHostLibrary();
        calendar->CurDate(vb::regional_date_text(vb::Date()));
        calendar->setDTFormat(services::state().flags.gDateFormat);
        calendar->NoClick(kViewOnly);
        calendar->gLoadCal(calendar_mode());
    });
}

}
