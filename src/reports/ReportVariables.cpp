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

// Where a marker stands in the SQL text: outside any literal, inside a
// quoted text (its quote character), a bracketed name or a date literal.
class Place {
public:
    void read(char c)
    {
        if (m_close != 0) {
            if (c == m_close)
                m_close = 0; // a doubled quote closes and opens again: same place
            return;
        }
        if (c == '\'' || c == '"' || c == '#')
            m_close = c;
        else if (c == '[')
            m_close = ']';
    }
    bool in_text() const { return m_close == '\'' || m_close == '"'; }
    bool in_date() const { return m_close == '#'; }
    bool outside() const { return m_close == 0; }
    char quote() const { return in_text() ? m_close : 0; }

private:
    char m_close = 0; // the character that ends the current literal or name
};

// A value as it goes into the SQL: inside a quoted text its quote character
// is doubled, which Jet reads back as one.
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

std::string value_at(const Marker& marker, const ReportVariableValues& values, const Place& place)
{
    if (marker.value != &ReportVariableValues::currentDate || place.in_text())
        return values.*(marker.value);
    if (place.in_date())
        return values.currentDateInQuery;
    return place.outside() ? "#" + values.currentDateInQuery + "#" : values.currentDate;
}

}

ReportVariableValues ReportVariableValues::current()
{
    const auto& s = services::state();
    ReportVariableValues v;
    const double today = vb::Now(); // one reading, so both forms name one day
    v.dateFormat = s.flags.gDateFormat;
    v.currentDate = vb::Format(vb::Variant::date(today), s.flags.gDateFormat);
    v.currentTime = vb::Format(vb::Variant::date(vb::Now()), "hh:mm:ss am/pm");
    v.userAccount = s.account.gUserAccount;
    v.userName = s.account.gUserName;
    v.userTitle = s.account.gUserTitle;
    v.userClass = s.account.gUserClass;
    v.currentDateInQuery = vb::month_first_text(today);
    return v;
}

std::string ExpandReportVariables(std::string_view sql, const ReportVariableValues& values)
{
    std::string out;
    out.reserve(sql.size());
    Place place;
    for (std::size_t i = 0; i < sql.size();) {
        if (sql[i] == '~') {
            out += '\'';
            place.read('\'');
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
            append_value(out, value_at(*found, values, place), place.quote());
            i += found->text.size();
            continue;
        }
        out += sql[i];
        place.read(sql[i]);
        ++i;
    }
    return out;
}

std::string ExpandReportVariables(std::string_view sql)
{
    return ExpandReportVariables(sql, ReportVariableValues::current());
}

}
