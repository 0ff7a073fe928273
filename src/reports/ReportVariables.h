#pragma once

#include <string>
#include <string_view>

namespace reports {

// The values the report variables stand for at one moment.
struct ReportVariableValues {
    std::string dateFormat;   // _!DF_
    std::string currentDate;  // _!CD_
    std::string currentTime;  // _!CT_
    std::string userAccount;  // _!CU_
    std::string userName;     // _!UN_
    std::string userTitle;    // _!UT_
    std::string userClass;    // _!UC_
    // _!CD_ where the query reads it as a date: month first ("12/17/2026"),
    // as a date literal reads in every region.
    std::string currentDateInQuery;

    // The signed-in account's values, the date and time read from the clock.
    static ReportVariableValues current();
};

// Turns a stored report SQL text into the SQL that runs: every "~" becomes
// an apostrophe and every variable marker its value, matched exactly (case
// sensitive). The text is scanned once, so a value never takes part in a
// later replacement (a marker or "~" inside a value stays as it is). A value
// standing inside a quoted literal has that literal's quote character
// doubled, so an apostrophe in a user's name cannot end the literal; outside
// any literal a value goes in unchanged.
//
// The current date goes in as the query will read it, so that it means
// today in every region: inside a date literal ("#_!CD_#") month first, as
// date literals are read; standing alone ("<= _!CD_") as a date literal of
// its own; inside a quoted text or a bracketed name, which a report shows or
// compares with other shown texts, in the host's date format.
std::string ExpandReportVariables(std::string_view sql, const ReportVariableValues& values);
std::string ExpandReportVariables(std::string_view sql);

}
