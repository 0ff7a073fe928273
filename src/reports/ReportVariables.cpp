#include "reports/ReportVariables.h"

#include "services/SharedState.h"
#include "platform/vb/Dates.h"
#include "platform/vb/Format.h"
#include "platform/vb/Variant.h"

#include <array>
#include <utility>

namespace reports {

namespace {

struct Marker {
    std::string_view text;
    std::string ReportVariableValues::*value;
};

constexpr std::array<Marker, 7> kMarkers { {
    { "_!DF_", &ReportVariableValues::dateFormat },
    { "_!CD_", &ReportVariableValues::currentDate },
    { "_!CT_", &ReportVariableValues::currentTime },
    { "_!CU_", &ReportVariableValues::userAccount },
    { "_!UN_", &ReportVariableValues::userName },
    { "_!UT_", &ReportVariableValues::userTitle },
    { "_!UC_", &ReportVariableValues::userClass },
} };

// A value as it goes into the SQL: inside a literal its quote character is
// doubled, which Jet reads back as one.
void append_value(std::string& out, const std::string& value, char quote)
{
    if (quote == 0) {
        out += value;
        return;
    }
    for (const char c : value) {
        out += c;
        if (c == quote)
            out += c;
    }
}

}

ReportVariableValues ReportVariableValues::current()
{
    const auto& s = services::state();
    ReportVariableValues v;
    v.dateFormat = s.flags.gDateFormat;
    v.currentDate = vb::Format(vb::Variant::date(vb::Now()), s.flags.gDateFormat);
    v.currentTime = vb::Format(vb::Variant::date(vb::Now()), "hh:mm:ss am/pm");
    v.userAccount = s.account.gUserAccount;
    v.userName = s.account.gUserName;
    v.userTitle = s.account.gUserTitle;
    v.userClass = s.account.gUserClass;
    return v;
}

std::string ExpandReportVariables(std::string_view sql, const ReportVariableValues& values)
{
    std::string out;
    out.reserve(sql.size());
    char quote = 0; // the quote character of the literal being read, 0 outside any
    auto track = [&quote](char c) {
        if (quote == 0 && (c == '\'' || c == '"'))
            quote = c;
        else if (c == quote)
            quote = 0; // a doubled quote closes and opens again: same state
    };
    for (std::size_t i = 0; i < sql.size();) {
        if (sql[i] == '~') {
            out += '\'';
            track('\'');
            ++i;
            continue;
        }
        const Marker* found = nullptr;
        if (sql[i] == '_')
            for (const Marker& m : kMarkers)
                if (sql.substr(i, m.text.size()) == m.text) {
                    found = &m;
                    break;
                }
        if (found) {
            append_value(out, values.*(found->value), quote);
            i += found->text.size();
            continue;
        }
        out += sql[i];
        track(sql[i]);
        ++i;
    }
    return out;
}

std::string ExpandReportVariables(std::string_view sql)
{
    return ExpandReportVariables(sql, ReportVariableValues::current());
}

}
