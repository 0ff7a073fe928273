/*
 * Supplies the month and weekday names of the user's region and turns a typed word back into a
 * month or weekday number. The first request builds the table from the C library's locale data,
 * laid over the English names, and keeps it behind a mutex until it is forgotten; the next request
 * then reads it again. A lookup reduces the typed word to a comparable form once, tries the
 * regional names, and falls back to English.
 */
#include "platform/vb/DateNames.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <mutex>

#include "platform/vb/RegionalOrder.h"
#include "platform/vb/Strings.h"

namespace vb {

namespace {

std::mutex g_mutex;
std::shared_ptr<const DateNames> g_regional;

bool is_ascii(std::string_view text)
{
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

// A name as the locale writes it, in UTF-8; "" when it cannot be converted.
std::string utf8_of(const char* text, const std::string& codeset)
{
    const std::string in(text);
    if (codeset == "UTF-8" || is_ascii(in))
        return in;
    iconv_t convert = iconv_open("UTF-8", codeset.c_str());
    if (convert == reinterpret_cast<iconv_t>(-1))
        return {};
    // UTF-8 needs at most four bytes for a character and each character took at least one byte of
    // input. "März" in a one-byte codeset gets 16 bytes, fills 5 and leaves to_left at 11, so the
    // resize below keeps 5.
    std::string out(in.size() * 4, '\0');
    char* from = const_cast<char*>(in.data());
    std::size_t from_left = in.size();
    char* to = out.data();
    std::size_t to_left = out.size();
    const bool converted = iconv(convert, &from, &from_left, &to, &to_left) != static_cast<std::size_t>(-1);
    iconv_close(convert);
    if (!converted)
        return {};
    out.resize(out.size() - to_left);
    return out;
}

// Relies on the items of a group having consecutive values, so that MON_1 + 11 is December.
template<std::size_t N>
void read_names(std::array<std::string, N>& names, nl_item first, locale_t locale, const std::string& codeset)
{
    for (std::size_t i = 0; i < N; ++i) {
        std::string name = utf8_of(nl_langinfo_l(static_cast<nl_item>(first + static_cast<nl_item>(i)), locale), codeset);
        if (!name.empty())
            names[i] = std::move(name); // a name the region lacks stays English
    }
}

DateNames read_regional_names()
{
    DateNames names = english_date_names();
    // The empty name selects the region from the environment. The separate locale object leaves
    // the process's own locale alone, and LC_CTYPE is included because CODESET belongs to that
    // category.
    locale_t locale = newlocale(LC_TIME_MASK | LC_CTYPE_MASK, "", static_cast<locale_t>(0));
    if (locale == static_cast<locale_t>(0))
        return names;
    const std::string codeset = nl_langinfo_l(CODESET, locale);
    read_names(names.months, MON_1, locale, codeset);
    read_names(names.short_months, ABMON_1, locale, codeset);
    read_names(names.days, DAY_1, locale, codeset);
    read_names(names.short_days, ABDAY_1, locale, codeset);
    freelocale(locale);
    return names;
}

// A name as a typed word is compared with it.
std::string comparable(std::string_view name)
{
    // The table's names go through this as well as the typed word, so "Janv." and "janv" meet. A
    // word of dots alone becomes empty, which the callers take as no name.
    std::string out = LCase(name);
    while (!out.empty() && out.back() == '.')
        out.pop_back();
    return out;
}

// The word must already have been through comparable. Positions count from 1, which leaves 0 free
// for "not found".
template<std::size_t N>
int position_of(const std::array<std::string, N>& names, const std::string& word)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (!names[i].empty() && comparable(names[i]) == word)
            return static_cast<int>(i) + 1;
    }
    return 0;
}

// Matches a beginning of the full name: "sept" gives 9. Below three letters the first hit would be
// arbitrary, as "ju" begins both June and July.
int english_month_of(const std::string& word)
{
    if (word.size() < 3)
        return 0;
    const auto& months = english_date_names().months;
    for (std::size_t i = 0; i < months.size(); ++i) {
        if (LCase(months[i]).starts_with(word))
            return static_cast<int>(i) + 1;
    }
    return 0;
}

}

const DateNames& english_date_names()
{
    static const DateNames names {
        { "January", "February", "March", "April", "May", "June", "July", "August", "September", "October",
            "November", "December" },
        { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" },
        { "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday" },
        { "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat" },
    };
    return names;
}

// Callers share ownership, so a table in use outlives a reset by forget_regional_date_names.
std::shared_ptr<const DateNames> regional_date_names()
{
    std::lock_guard lock(g_mutex);
    if (!g_regional)
        g_regional = std::make_shared<const DateNames>(read_regional_names());
    return g_regional;
}

int month_of_name(std::string_view word)
{
    const std::string typed = comparable(word);
    if (typed.empty())
        return 0;
    const auto names = regional_date_names();
    if (const int month = position_of(names->months, typed))
        return month;
    if (const int month = position_of(names->short_months, typed))
        return month;
    return english_month_of(typed);
}

int weekday_of_name(std::string_view word)
{
    const std::string typed = comparable(word);
    if (typed.empty())
        return 0;
    const auto names = regional_date_names();
    // The raw pointer stays valid because names holds the regional table for the whole loop.
    for (const DateNames* in : { names.get(), &english_date_names() }) {
        if (const int day = position_of(in->days, typed))
            return day;
        if (const int day = position_of(in->short_days, typed))
            return day;
    }
    return 0;
}

void forget_regional_date_names()
{
    std::lock_guard lock(g_mutex);
    g_regional.reset();
}

}
