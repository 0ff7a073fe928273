#include "platform/vb/Dates.h"

#include <langinfo.h>
#include <locale.h>

#include <mutex>
#include <optional>

#include "platform/vb/RegionalOrder.h"
#include "platform/vb/Utf8.h"

namespace vb {

namespace {

std::mutex g_mutex;
std::optional<std::string> g_override;
std::optional<std::string> g_from_locale;
std::optional<std::string> g_time_override;
std::optional<std::string> g_time_from_locale;

// The locale's strftime format for `item` (D_FMT, T_FMT); "" when the
// process locale cannot be opened.
std::string locale_format(nl_item item)
{
    locale_t locale = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(0));
    if (locale == static_cast<locale_t>(0))
        return {};
    std::string format = nl_langinfo_l(item, locale);
    freelocale(locale);
    return format;
}

std::string locale_time_picture()
{
    const std::string format = locale_format(T_FMT);
    const bool twelve_hour = format.find("%I") != std::string::npos || format.find("%r") != std::string::npos
        || format.find("%p") != std::string::npos;
    return twelve_hour ? "h:mm:ss AM/PM" : "hh:mm:ss";
}

bool has_date_field(std::string_view picture)
{
    return picture.find('d') != std::string_view::npos && picture.find('M') != std::string_view::npos
        && picture.find('y') != std::string_view::npos;
}

void append_conversion(std::string& out, char conversion, bool unpadded)
{
    switch (conversion) {
    case 'm': out += unpadded ? "M" : "MM"; break;
    case 'd': out += unpadded ? "d" : "dd"; break;
    case 'e': out += "d"; break;
    // Two-digit years would drop the century of every date the system
    // writes in the regional form, so the year is always written in full.
    case 'y':
    case 'Y':
    case 'C': out += "yyyy"; break;
    case 'b':
    case 'h': out += "MMM"; break;
    case 'B': out += "MMMM"; break;
    case 'a': out += "ddd"; break;
    case 'A': out += "dddd"; break;
    case 'D': out += "MM/dd/yyyy"; break;
    case 'F': out += "yyyy-MM-dd"; break;
    case '%': out += '%'; break;
    case 'n':
    case 't': out += ' '; break;
    default: break;
    }
}

}

std::string win32_picture_from_strftime(std::string_view format)
{
    std::string out;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            out += format[i];
            continue;
        }
        ++i;
        // Of the GNU flags and the E/O modifiers only "-" (no padding) says
        // something a picture can say.
        bool unpadded = false;
        while (i < format.size() && std::string_view("-_0^#EO").find(format[i]) != std::string_view::npos)
            unpadded = unpadded || format[i++] == '-';
        if (i < format.size())
            append_conversion(out, format[i], unpadded);
    }
    return has_date_field(out) ? out : "MM/dd/yyyy";
}

std::string regional_short_date_format()
{
    std::lock_guard lock(g_mutex);
    if (g_override)
        return *g_override;
    if (!g_from_locale)
        g_from_locale = win32_picture_from_strftime(locale_format(D_FMT));
    return *g_from_locale;
}

void set_regional_short_date_format(std::string picture)
{
    std::lock_guard lock(g_mutex);
    // Restoring the locale's picture reads the locale afresh: it may have
    // changed since it was last read, and its names with it.
    g_from_locale.reset();
    forget_regional_date_names();
    if (picture.empty())
        g_override.reset();
    else
        g_override = std::move(picture);
}

std::string regional_time_format()
{
    std::lock_guard lock(g_mutex);
    if (g_time_override)
        return *g_time_override;
    if (!g_time_from_locale)
        g_time_from_locale = locale_time_picture();
    return *g_time_from_locale;
}

void set_regional_time_format(std::string picture)
{
    std::lock_guard lock(g_mutex);
    g_time_from_locale.reset();
    if (picture.empty())
        g_time_override.reset();
    else
        g_time_override = std::move(picture);
}

std::string regional_date_separator()
{
    const std::string picture = regional_short_date_format();
    for (std::size_t i = 0; i < picture.size();) {
        const char c = picture[i];
        const std::size_t start = i;
        utf8::next(picture, i);
        // The whole character: a byte of "年" is no text at all.
        if (c != 'd' && c != 'M' && c != 'y' && c != '\'' && c != ' ')
            return picture.substr(start, i - start);
    }
    return "/";
}

DateOrder regional_date_order()
{
    const std::string picture = regional_short_date_format();
    const auto d = picture.find('d');
    const auto m = picture.find('M');
    const auto y = picture.find('y');
    if (y < m && y < d)
        return DateOrder::YearMonthDay;
    return d < m ? DateOrder::DayMonthYear : DateOrder::MonthDayYear;
}

bool regional_day_first() { return regional_date_order() == DateOrder::DayMonthYear; }

}
