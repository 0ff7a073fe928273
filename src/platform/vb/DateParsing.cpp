#include "platform/vb/Dates.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <vector>

#include "platform/vb/DateNames.h"
#include "platform/vb/DateParts.h"
#include "platform/vb/RegionalOrder.h"
#include "platform/vb/Strings.h"

namespace vb {

namespace {

struct Token {
    enum Kind { Number, Word, Separator } kind;
    std::string text;
    int value = 0;
    char field = 0; // 'y', 'm' or 'd' for a number followed by the region's text for it (年, 月, 日)
};

bool is_separator(char c)
{
    return c == '/' || c == '-' || c == '.' || c == ',' || c == ' ' || c == ':' || c == '\t';
}

// A letter of a word: ASCII letters, and every byte of a UTF-8 sequence, so
// that month names such as "Mär" or "déc" stay whole.
bool is_letter(unsigned char c) { return std::isalpha(c) || c >= 0x80; }

bool tokenize(std::string_view text, std::vector<Token>& tokens)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t end = i + 1;
        if (std::isdigit(c)) {
            while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])))
                ++end;
            if (end - i > 4)
                return false;
            tokens.push_back({ Token::Number, std::string(text.substr(i, end - i)), std::stoi(std::string(text.substr(i, end - i))) });
        } else if (is_letter(c)) {
            while (end < text.size() && is_letter(static_cast<unsigned char>(text[end])))
                ++end;
            tokens.push_back({ Token::Word, LCase(text.substr(i, end - i)) });
        } else if (is_separator(text[i])) {
            tokens.push_back({ Token::Separator, std::string(1, text[i]) });
        } else {
            return false;
        }
        i = end;
    }
    return true;
}

int meridiem_of_word(std::string_view word)
{
    if (word == "am" || word == "a")
        return 1;
    if (word == "pm" || word == "p")
        return 2;
    return 0;
}

struct Reading {
    std::vector<Token> numbers; // date numbers, in order
    bool named_numbers = false; // some followed by the region's text for them
    int month_word = 0;
    bool has_time = false;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int meridiem = 0; // 0 none, 1 am, 2 pm
    bool has_comma = false;
    bool has_dot = false;
};

bool is_time_colon(const std::vector<Token>& t, std::size_t i)
{
    return i + 2 < t.size() && t[i].kind == Token::Number && t[i + 1].text == ":" && t[i + 2].kind == Token::Number;
}

// Reads "h:mm[:ss]" starting at token i; returns the index after it.
std::size_t read_time(const std::vector<Token>& t, std::size_t i, Reading& r)
{
    r.has_time = true;
    r.hour = t[i].value;
    r.minute = t[i + 2].value;
    i += 3;
    if (i + 1 < t.size() && t[i].text == ":" && t[i + 1].kind == Token::Number) {
        r.second = t[i + 1].value;
        i += 2;
    }
    return i;
}

// The region's text after a number, as a typed word is compared with it:
// "年" and "년 " give "年" and "년"; a separator such as the "." of
// "2027.01.05." is read as one already.
std::string unit_word(std::string_view unit)
{
    std::size_t start = 0;
    std::size_t end = unit.size();
    while (start < end && is_separator(unit[start]))
        ++start;
    while (end > start && is_separator(unit[end - 1]))
        --end;
    return LCase(unit.substr(start, end - start));
}

// 'y', 'm' or 'd' for a word that is the region's text after that number.
char field_of_unit(const std::string& word)
{
    const std::optional<DateUnits> units = regional_date_units();
    if (!units)
        return 0;
    const std::pair<char, const std::string*> fields[] = { { 'y', &units->year }, { 'm', &units->month },
        { 'd', &units->day } };
    for (const auto& [field, unit] : fields) {
        const std::string known = unit_word(*unit);
        if (!known.empty() && known == word)
            return field;
    }
    return 0;
}

// A word right after a number that names it: the number is that field.
bool name_number(const std::vector<Token>& t, std::size_t i, Reading& r)
{
    const char field = field_of_unit(t[i].text);
    if (field == 0)
        return false;
    if (i == 0 || t[i - 1].kind != Token::Number || r.numbers.empty() || r.numbers.back().field != 0)
        return false;
    r.numbers.back().field = field;
    r.named_numbers = true;
    return true;
}

bool read_tokens(const std::vector<Token>& t, Reading& r)
{
    for (std::size_t i = 0; i < t.size();) {
        if (t[i].kind == Token::Separator) {
            if (t[i].text == ":")
                return false;
            r.has_comma = r.has_comma || t[i].text == ",";
            r.has_dot = r.has_dot || t[i].text == ".";
            ++i;
        } else if (is_time_colon(t, i)) {
            if (r.has_time)
                return false;
            i = read_time(t, i, r);
        } else if (t[i].kind == Token::Word) {
            if (name_number(t, i, r)) {
                // 年, 月, 日: the number before it is the year, month or day
            } else if (const int meridiem = meridiem_of_word(t[i].text)) {
                if (r.meridiem != 0)
                    return false;
                r.meridiem = meridiem;
                // "3 PM": a lone number before the meridiem is the hour.
                if (!r.has_time) {
                    if (r.numbers.empty())
                        return false;
                    r.has_time = true;
                    r.hour = r.numbers.back().value;
                    r.numbers.pop_back();
                }
            } else if (const int month = month_of_name(t[i].text); month != 0 && r.month_word == 0) {
                r.month_word = month;
            } else {
                return false;
            }
            ++i;
        } else {
            r.numbers.push_back(t[i]);
            ++i;
        }
    }
    return true;
}

bool resolve_time(Reading& r)
{
    if (r.meridiem != 0) {
        if (r.hour < 1 || r.hour > 12)
            return false;
        r.hour = r.hour % 12 + (r.meridiem == 2 ? 12 : 0);
    }
    return r.hour <= 23 && r.minute <= 59 && r.second <= 59;
}

bool is_year_like(const Token& n) { return n.text.size() >= 3 || n.value > 31; }

Token current_year() { return { Token::Number, "0000", Year(Date()) }; }

// A year of one or two digits is read in the two-digit window; longer ones
// are taken as written ("0099" is no year).
int year_of(const Token& year)
{
    return year.text.size() <= 2 ? dates::expand_two_digit_year(year.value) : year.value;
}

bool make(int year, int month, int day, dates::Parts& p)
{
    if (!dates::is_valid_date(year, month, day))
        return false;
    p.year = year;
    p.month = month;
    p.day = day;
    return true;
}

// Month and day in the region's order, and in the other order when that
// reading is no date ("13/01/2024" in a month-first region is 13 January).
bool make_either_order(const Token& year_token, int first, int second, bool month_first, dates::Parts& p)
{
    const int year = year_of(year_token);
    if (month_first)
        return make(year, first, second, p) || make(year, second, first, p);
    return make(year, second, first, p) || make(year, first, second, p);
}

bool resolve_with_month_word(const Reading& r, dates::Parts& p)
{
    const auto& n = r.numbers;
    if (n.size() == 1) {
        if (is_year_like(n[0]))
            return make(year_of(n[0]), r.month_word, 1, p);
        return make(year_of(current_year()), r.month_word, n[0].value, p);
    }
    if (n.size() == 2) {
        if (is_year_like(n[0]))
            return make(year_of(n[0]), r.month_word, n[1].value, p);
        return make(year_of(n[1]), r.month_word, n[0].value, p);
    }
    return false;
}

// The fields in the order the region writes them: 0 year, 1 month, 2 day.
std::array<int, 3> regional_slots()
{
    switch (regional_date_order()) {
    case DateOrder::MonthDayYear:
        return { 1, 2, 0 };
    case DateOrder::DayMonthYear:
        return { 2, 1, 0 };
    case DateOrder::YearMonthDay:
        break;
    }
    return { 0, 1, 2 };
}

// Numbers followed by the region's text for them (年, 月, 日) are the
// fields those texts name, in whatever order they stand; the others take
// the fields left, a year-like one the year, the rest in the region's
// order ("5  1月 2027", as a picture with the month's name writes it).
bool resolve_named(const Reading& r, dates::Parts& p)
{
    if (r.month_word != 0 || r.numbers.size() != 3)
        return false;
    const Token* fields[3] = {}; // year, month, day
    for (const Token& n : r.numbers) {
        const int slot = n.field == 'y' ? 0 : n.field == 'm' ? 1 : n.field == 'd' ? 2 : -1;
        if (slot >= 0 && fields[slot])
            return false;
        if (slot >= 0)
            fields[slot] = &n;
        else if (is_year_like(n) && !fields[0])
            fields[0] = &n;
    }
    for (const Token& n : r.numbers) {
        if (n.field != 0 || fields[0] == &n)
            continue;
        for (const int slot : regional_slots()) {
            if (!fields[slot]) {
                fields[slot] = &n;
                break;
            }
        }
    }
    return make(year_of(*fields[0]), fields[1]->value, fields[2]->value, p);
}

// Where the region writes the year first, the days three numbers name when
// the first and the last may each be a year of two digits: the region's
// reading, then the year last with the day first, then with the month
// first; each day once.
std::vector<double> year_first_readings(const std::vector<Token>& n)
{
    std::vector<double> days;
    if (regional_date_order() != DateOrder::YearMonthDay || n.size() != 3 || n[0].text.size() > 2
        || n[2].text.size() > 2)
        return days;
    const auto add = [&days](int year, int month, int day) {
        if (!dates::is_valid_date(year, month, day))
            return;
        const auto found = static_cast<double>(dates::day_number(year, month, day));
        if (std::find(days.begin(), days.end(), found) == days.end())
            days.push_back(found);
    };
    add(year_of(n[0]), n[1].value, n[2].value);
    add(year_of(n[2]), n[1].value, n[0].value);
    add(year_of(n[2]), n[0].value, n[1].value);
    return days;
}

// A day, a month and a year in numbers, read in the region's order alone:
// "13/01/2026" is no date where the month comes first, nor "2026-13-01"
// where the year does. A first number of three or four digits is a year,
// followed by the month and the day, in every region. Where the year comes
// first, a year of two digits that could as well be written last names no
// one day: "17.12.26" may be 26 December 2017 or 17 December 2026.
bool resolve_in_order(const std::vector<Token>& n, dates::Parts& p)
{
    if (is_year_like(n[0]))
        return make(year_of(n[0]), n[1].value, n[2].value, p);
    switch (regional_date_order()) {
    case DateOrder::MonthDayYear:
        return make(year_of(n[2]), n[0].value, n[1].value, p);
    case DateOrder::DayMonthYear:
        return make(year_of(n[2]), n[1].value, n[0].value, p);
    case DateOrder::YearMonthDay:
        break;
    }
    if (year_first_readings(n).size() > 1)
        return false;
    return make(year_of(n[0]), n[1].value, n[2].value, p);
}

// How the numbers of a date are matched with its fields: as CDate does,
// trying the other order of month and day when the region's gives no date,
// or in the region's order alone.
enum class Order { EitherWay, RegionsOnly };

bool resolve_numbers(const Reading& r, dates::Parts& p, Order way)
{
    const auto& n = r.numbers;
    // Without a month name, "12.50" and "1,000" are amounts, not dates.
    if (r.has_comma || (r.has_dot && n.size() != 3))
        return false;
    if (way == Order::RegionsOnly)
        return n.size() == 3 && resolve_in_order(n, p);
    const DateOrder order = regional_date_order();
    const bool month_first = order != DateOrder::DayMonthYear;
    if (n.size() == 2) {
        if (is_year_like(n[0]))
            return make(year_of(n[0]), n[1].value, 1, p);
        if (is_year_like(n[1]))
            return make(year_of(n[1]), n[0].value, 1, p);
        return make_either_order(current_year(), n[0].value, n[1].value, month_first, p);
    }
    if (n.size() != 3)
        return false;
    // The year first where the first number is one, or where the region
    // writes it first and the last number is none: "12/17/2026" has its
    // year last in Sweden too.
    if (is_year_like(n[0]) || (order == DateOrder::YearMonthDay && !is_year_like(n[2])))
        return make(year_of(n[0]), n[1].value, n[2].value, p) || make(year_of(n[0]), n[2].value, n[1].value, p);
    return make_either_order(n[2], n[0].value, n[1].value, month_first, p);
}

bool all_digits(std::string_view text)
{
    if (text.empty())
        return false;
    for (const char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

}

namespace {

// "a/b/yyyy": a and b of one or two digits, the year of four, nothing else
// but blanks around; a and b as written, neither checked as a month yet.
bool slashed_numbers(std::string_view text, int& a, int& b, int& year)
{
    const std::string trimmed = Trim(text);
    const std::string_view s = trimmed;
    const auto first = s.find('/');
    const auto second = first == std::string_view::npos ? first : s.find('/', first + 1);
    if (second == std::string_view::npos || s.find('/', second + 1) != std::string_view::npos)
        return false;
    const auto first_number = s.substr(0, first);
    const auto second_number = s.substr(first + 1, second - first - 1);
    const auto year_number = s.substr(second + 1);
    if (!all_digits(first_number) || !all_digits(second_number) || !all_digits(year_number)
        || first_number.size() > 2 || second_number.size() > 2 || year_number.size() != 4)
        return false;
    const auto value = [](std::string_view digits) {
        int n = 0;
        for (const char c : digits)
            n = n * 10 + (c - '0');
        return n;
    };
    a = value(first_number);
    b = value(second_number);
    year = value(year_number);
    return true;
}

bool day_of(int year, int month, int day, double& date)
{
    if (!dates::is_valid_date(year, month, day))
        return false;
    date = static_cast<double>(dates::day_number(year, month, day));
    return true;
}

}

bool parse_month_first(std::string_view text, double& date)
{
    int month = 0, day = 0, year = 0;
    return slashed_numbers(text, month, day, year) && day_of(year, month, day, date);
}

bool parse_day_first(std::string_view text, double& date)
{
    int day = 0, month = 0, year = 0;
    return slashed_numbers(text, day, month, year) && day_of(year, month, day, date);
}

namespace {

bool read_regional(std::string_view text, Reading& r)
{
    std::vector<Token> tokens;
    return tokenize(Trim(text), tokens) && read_tokens(tokens, r);
}

bool resolve(Reading& r, double& date, Order way = Order::EitherWay)
{
    if (r.has_time && !resolve_time(r))
        return false;
    dates::Parts p;
    if (r.named_numbers) {
        if (!resolve_named(r, p))
            return false;
    } else if (r.month_word != 0) {
        if (!resolve_with_month_word(r, p))
            return false;
    } else if (!r.numbers.empty()) {
        if (!resolve_numbers(r, p, way))
            return false;
    } else if (!r.has_time) {
        return false;
    }
    p.hour = r.hour;
    p.minute = r.minute;
    p.second = r.second;
    date = dates::serial_of(p);
    return true;
}

}

bool parse_regional_date(std::string_view text, double& date)
{
    Reading r;
    return read_regional(text, r) && resolve(r, date);
}

namespace {

// A day, a month and a year, in numbers or with the month's name.
bool names_whole_day(const Reading& r)
{
    const std::size_t named = r.month_word != 0 ? 1 : 0;
    return r.numbers.size() + named == 3;
}

}

bool parse_regional_day(std::string_view text, double& date)
{
    Reading r;
    if (!read_regional(text, r) || r.has_time)
        return false;
    return names_whole_day(r) && resolve(r, date, Order::RegionsOnly);
}

std::vector<double> short_year_readings(std::string_view text)
{
    Reading r;
    if (!read_regional(text, r) || r.has_time || r.has_comma || r.month_word != 0 || r.named_numbers)
        return {};
    return year_first_readings(r.numbers);
}

namespace {

std::size_t digits_at(std::string_view text, std::size_t at)
{
    std::size_t end = at;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])))
        ++end;
    return end - at;
}

// "+01:00", "-0500", "+01": a moment's offset from universal time.
bool zone_offset(std::string_view zone)
{
    if (!zone.starts_with('+') && !zone.starts_with('-'))
        return false;
    zone.remove_prefix(1);
    if (zone.size() == 5 && zone[2] == ':')
        return digits_at(zone, 0) == 2 && digits_at(zone, 3) == 2;
    return (zone.size() == 2 || zone.size() == 4) && digits_at(zone, 0) == zone.size();
}

// "2026-12-17T10:30", as programs and spreadsheets write a moment (ISO
// 8601), with seconds, their fraction and the zone ("Z", "+01:00") or
// without: the day and the time as the other readings read them ("2026-12-17
// 10:30"); nothing for any other text.
std::optional<std::string> iso_day_and_time(std::string_view text)
{
    const std::string trimmed = Trim(text);
    const std::string_view s = trimmed;
    const std::size_t t = s.find_first_of("Tt");
    if (t != 10 || digits_at(s, 0) != 4 || s[4] != '-' || digits_at(s, 5) != 2 || s[7] != '-'
        || digits_at(s, 8) != 2 || digits_at(s, 11) != 2 || s.size() < 16 || s[13] != ':' || digits_at(s, 14) != 2)
        return std::nullopt;
    std::size_t time_end = 16;
    if (time_end < s.size() && s[time_end] == ':' && digits_at(s, time_end + 1) == 2)
        time_end += 3;
    std::size_t end = time_end;
    if (end < s.size() && (s[end] == '.' || s[end] == ',') && digits_at(s, end + 1) > 0)
        end += 1 + digits_at(s, end + 1);
    const std::string_view zone = s.substr(end);
    if (!zone.empty() && zone != "Z" && zone != "z" && !zone_offset(zone))
        return std::nullopt;
    return std::string(s.substr(0, 10)) + " " + std::string(s.substr(11, time_end - 11));
}

}

bool names_day_and_time(std::string_view text)
{
    const std::optional<std::string> iso = iso_day_and_time(text);
    Reading r;
    double date = 0;
    return read_regional(iso ? std::string_view(*iso) : text, r) && r.has_time && names_whole_day(r)
        && resolve(r, date);
}

}
