/*
 * Writes date serials as text from two kinds of picture. A Format picture is split into elements,
 * minutes are told from months, separators are placed, and then each element is rendered and
 * joined; each step relies on what the one before has settled. A Win32 picture is scanned and
 * written in one pass, and there the case of a letter matters. general_date uses the Win32 way for
 * the date and the Format way for the time, and some Format tokens lead back to these same
 * functions for the regional forms.
 */
#include "platform/vb/Formatting.h"

#include <array>
#include <cctype>
#include <optional>
#include <vector>

#include "platform/vb/DateNames.h"
#include "platform/vb/DateParts.h"
#include "platform/vb/Dates.h"
#include "platform/vb/RegionalOrder.h"

namespace vb::formatting {

namespace {

std::string two_digits(int value)
{
    std::string out = std::to_string(value);
    return out.size() < 2 ? "0" + out : out;
}

int weekday_of(double serial) { return Weekday(serial); }

// Counts from 1, hence the + 1: 1 February is 31 days after 1 January and gives 32.
int day_of_year(const dates::Parts& p)
{
    return static_cast<int>(dates::day_number(p.year, p.month, p.day) - dates::day_number(p.year, 1, 1)) + 1;
}

// The week holding 1 January is week 1, however short, and a new one starts whenever Weekday
// returns to 1. If 1 January has weekday 6, day 2 gives 6 / 7 + 1 = 1 and day 3 gives 7 / 7 + 1 =
// 2.
int week_of_year(const dates::Parts& p)
{
    const int first_weekday = Weekday(static_cast<double>(dates::day_number(p.year, 1, 1)));
    return (day_of_year(p) - 1 + first_weekday - 1) / 7 + 1;
}

// One element of a Format date picture.
struct Element {
    char kind = 0; // 0 literal, '/' the date separator, else the lower-case token letter, 'a' for AM/PM
    // The length of the run of one letter, so "yyyy" has 4. It selects the form that is written;
    // literals leave it at 0.
    int count = 0;
    std::string text; // literal text, or the AM/PM picture ("AM/PM", "a/p", "AMPM")
    // Set by mark_minutes on an 'm' run that means minutes; unit_of and render_month read it.
    bool minute = false;
};

// The prefix must be given in lower case, as only the text is lowered.
bool starts_with_ignore_case(std::string_view text, std::size_t pos, std::string_view prefix)
{
    if (pos + prefix.size() > text.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[pos + i])) != prefix[i])
            return false;
    }
    return true;
}

bool is_token_letter(char c)
{
    return std::string_view("dwmqyhnsct").find(c) != std::string_view::npos;
}

std::vector<Element> parse_date_picture(std::string_view picture)
{
    std::vector<Element> out;
    // Joins neighbouring literal pieces into one element, so plain text between two tokens is a
    // single step.
    auto literal = [&out](std::string_view text) {
        if (out.empty() || out.back().kind != 0)
            out.push_back({});
        out.back().text += text;
    };
    for (std::size_t i = 0; i < picture.size();) {
        const char c = picture[i];
        const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (c == '"') {
            // A quote that is never closed takes the rest of the picture as literal text.
            const auto end = picture.find('"', i + 1);
            literal(picture.substr(i + 1, end == std::string_view::npos ? end : end - i - 1));
            i = end == std::string_view::npos ? picture.size() : end + 1;
        } else if (c == '\\' && i + 1 < picture.size()) {
            literal(picture.substr(i + 1, 1));
            i += 2;
        } else if (starts_with_ignore_case(picture, i, "am/pm") || starts_with_ignore_case(picture, i, "ampm")) {
            // The third character tells the two apart: '/' in "am/pm", 'p' in "ampm". Both must be
            // matched before the token letters, or their 'm' would be read as a month.
            const std::size_t size = picture[i + 2] == '/' ? 5 : 4;
            out.push_back({ 'a', 1, std::string(picture.substr(i, size)), false });
            i += size;
        } else if (starts_with_ignore_case(picture, i, "a/p")) {
            out.push_back({ 'a', 1, std::string(picture.substr(i, 3)), false });
            i += 3;
        } else if (is_token_letter(lower)) {
            std::size_t end = i;
            // Case is ignored within a run, so "Mm" is one element of count 2.
            while (end < picture.size() && std::tolower(static_cast<unsigned char>(picture[end])) == lower)
                ++end;
            out.push_back({ lower, static_cast<int>(end - i), {}, false });
            i = end;
        } else if (c == '/') {
            out.push_back({ '/', 1, {}, false }); // placed once the fields are known
            ++i;
        } else {
            literal(picture.substr(i, 1));
            ++i;
        }
    }
    return out;
}

// "m" and "mm" stand for minutes right after an hour or right before a second.
void mark_minutes(std::vector<Element>& elements)
{
    // The last element that was neither literal nor '/', so in "hh:mm" the 'h' is still seen
    // across the colon. An AM/PM element does count: in "h AM/PM mm" the mm stays a month.
    char previous = 0;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        Element& e = elements[i];
        if (e.kind == 0 || e.kind == '/')
            continue;
        if (e.kind == 'm' && e.count <= 2) {
            char following = 0;
            // Looks past literals and '/' for the next token, which makes the mm of "mm:ss"
            // minutes even with no hour before it.
            for (std::size_t j = i + 1; j < elements.size() && (following == 0 || following == '/'); ++j)
                following = elements[j].kind;
            e.minute = previous == 'h' || following == 's';
        }
        previous = e.kind;
    }
}

// The text a region that writes one after each number writes after this
// element; nullptr where the element is no number of the date.
const std::string* unit_of(const Element& e, const DateUnits& units)
{
    // Only runs written as numbers have a unit: "ddd" and "mmm" are names, and "y" and "yyy" hold
    // the day of the year. Minutes are excluded by their flag, so mark_minutes must have run.
    if (e.kind == 'd' && e.count <= 2)
        return &units.day;
    if (e.kind == 'm' && e.count <= 2 && !e.minute)
        return &units.month;
    if (e.kind == 'y' && (e.count == 2 || e.count >= 4))
        return &units.year;
    return nullptr;
}

// "/" is the region's date separator. Where the region writes a text after
// each number instead (年, 月, 日), "/" writes that of the number before it,
// and the number that ends a run joined by "/" is followed by its own, so
// that "yyyy/mm/dd" is the region's "2027年01月05日" and "dd/mm/yyyy"
// "05日01月2027年", each number named, never a byte of a text.
std::vector<Element> place_separators(const std::vector<Element>& elements)
{
    const std::optional<DateUnits> units = regional_date_units();
    // With units in use, the plain "/" remains for a slash that does not follow a number of the
    // date.
    const std::string separator = units ? "/" : regional_date_separator();
    const auto is_slash = [&elements](std::size_t i) { return i < elements.size() && elements[i].kind == '/'; };
    std::vector<Element> out;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const Element& e = elements[i];
        const std::string* unit = nullptr;
        if (units && e.kind == '/' && i > 0)
            unit = unit_of(elements[i - 1], *units);
        if (e.kind == '/') {
            out.push_back({ 0, 0, unit ? *unit : separator, false });
            continue;
        }
        out.push_back(e);
        // Only the last number of a run needs this, since each earlier one gets its unit from the
        // "/" after it. In "yyyy/mm/dd" that is dd; a "dd" with no "/" before it gets none.
        if (units && i > 0 && is_slash(i - 1) && !is_slash(i + 1)) {
            // Its text without the blank that leads to a next number ("년 ").
            if (const std::string* own = unit_of(e, *units))
                out.push_back({ 0, 0, std::string(own->substr(0, own->find_last_not_of(' ') + 1)), false });
        }
    }
    return out;
}

std::string meridiem_text(const Element& e, bool pm)
{
    if (e.text.size() == 4) // AMPM: the region's texts
        return pm ? "PM" : "AM";
    // Cuts the picture's own text at the slash, so the case typed there is kept: "a/p" gives "a"
    // or "p".
    const auto slash = e.text.find('/');
    return pm ? e.text.substr(slash + 1) : e.text.substr(0, slash);
}

std::string render_date_part(const Element& e, double serial, const dates::Parts& p, const DateNames& names)
{
    switch (e.count) {
    case 1: return std::to_string(p.day);
    case 2: return two_digits(p.day);
    case 3: return names.short_days[weekday_of(serial) - 1];
    case 4: return names.days[weekday_of(serial) - 1];
    // Five letters give the regional short date; six or more give a fixed long form that goes
    // through date_picture again.
    case 5: return win32_date_picture(serial, regional_short_date_format());
    default: return date_picture(serial, "dddd, mmmm d, yyyy");
    }
}

std::string render_month(const Element& e, const dates::Parts& p, const DateNames& names)
{
    // Must come before the switch, or a flagged run would be written as the month. mark_minutes
    // flags only runs of one or two.
    if (e.minute)
        return e.count == 1 ? std::to_string(p.minute) : two_digits(p.minute);
    switch (e.count) {
    case 1: return std::to_string(p.month);
    case 2: return two_digits(p.month);
    case 3: return names.short_months[p.month - 1];
    default: return names.months[p.month - 1];
    }
}

std::string render_year(const Element& e, const dates::Parts& p)
{
    switch (e.count) {
    case 1: return std::to_string(day_of_year(p));
    case 2: return two_digits(p.year % 100);
    // Two-digit year and day of the year run together: 1 February 2027 gives "2732".
    case 3: return two_digits(p.year % 100) + std::to_string(day_of_year(p));
    default: return std::to_string(p.year);
    }
}

std::string render(const Element& e, double serial, const dates::Parts& p, bool twelve_hour, const DateNames& names)
{
    // A run longer than two still writes two digits, so "hhh" looks like "hh".
    auto number = [&e](int value) { return e.count == 1 ? std::to_string(value) : two_digits(value); };
    switch (e.kind) {
    case 0: return e.text;
    case 'd': return render_date_part(e, serial, p, names);
    case 'w': return e.count == 1 ? std::to_string(weekday_of(serial)) : std::to_string(week_of_year(p));
    case 'm': return render_month(e, p, names);
    // Whole division groups the months by three: March gives 2 / 3 + 1 = 1, April 3 / 3 + 1 = 2.
    case 'q': return std::to_string((p.month - 1) / 3 + 1);
    case 'y': return render_year(e, p);
    // Maps 0..23 onto 12, 1..11 twice over: hour 0 gives 11 % 12 + 1 = 12, and hour 13 gives 24 %
    // 12 + 1 = 1.
    case 'h': return number(twelve_hour ? (p.hour + 11) % 12 + 1 : p.hour);
    case 'n': return number(p.minute);
    case 's': return number(p.second);
    case 'c': return general_date(serial);
    // Fewer than five are no token and are written back as the letter t.
    case 't': return e.count >= 5 ? date_picture(serial, regional_time_format()) : std::string(e.count, 't');
    case 'a': return meridiem_text(e, p.hour >= 12);
    default: return {};
    }
}

// Win32 pictures: d dd ddd dddd, M MM MMM MMMM, y yy yyyy, g gg, '...'.
std::string render_win32(char c, std::size_t count, double serial, const dates::Parts& p, const DateNames& names)
{
    switch (c) {
    case 'd':
        // Cut to 4 because render_date_part takes a run of five as the regional short date, which
        // would lead back into the Win32 pictures.
        if (count >= 3)
            return render_date_part({ 'd', count >= 4 ? 4 : 3, {}, false }, serial, p, names);
        return count == 1 ? std::to_string(p.day) : two_digits(p.day);
    case 'M':
        return render_month({ 'm', static_cast<int>(count > 4 ? 4 : count), {}, false }, p, names);
    case 'y':
        // One letter drops the leading zero: 2005 is "5" for "y" and "05" for "yy". Three or more
        // write the whole year.
        if (count <= 2)
            return count == 1 ? std::to_string(p.year % 100) : two_digits(p.year % 100);
        return std::to_string(p.year);
    case 'g':
        return "A.D.";
    default:
        return std::string(count, c);
    }
}

}

std::string date_picture(double serial, std::string_view picture)
{
    // A serial outside the calendar gives empty text here, not an error.
    if (!dates::in_range(serial))
        return {};
    std::vector<Element> elements = parse_date_picture(picture);
    // Must come before place_separators, which uses the minute flag to decide whether an 'm' gets
    // the month's unit.
    mark_minutes(elements);
    elements = place_separators(elements);
    bool twelve_hour = false;
    // Looks through the whole picture first, because the AM/PM usually stands after the hour it
    // changes.
    for (const auto& e : elements)
        twelve_hour = twelve_hour || e.kind == 'a';
    const dates::Parts p = dates::parts_of(serial);
    const auto names = regional_date_names();
    std::string out;
    for (const auto& e : elements)
        out += render(e, serial, p, twelve_hour, *names);
    return out;
}

// Literals and "/" do not count, but an unquoted token letter does: "Yes" is a date picture
// through its y and s, while the same word in quotes is not.
bool is_date_picture(std::string_view picture)
{
    for (const auto& e : parse_date_picture(picture)) {
        if (e.kind != 0 && e.kind != '/')
            return true;
    }
    return false;
}

std::string win32_date_picture(double serial, std::string_view picture)
{
    return win32_date_picture(serial, picture, *regional_date_names());
}

std::string win32_date_picture(double serial, std::string_view picture, const DateNames& names)
{
    if (!dates::in_range(serial))
        return {};
    const dates::Parts p = dates::parts_of(serial);
    std::string out;
    for (std::size_t i = 0; i < picture.size();) {
        const char c = picture[i];
        if (c == '\'') {
            const auto end = picture.find('\'', i + 1);
            out += picture.substr(i + 1, end == std::string_view::npos ? end : end - i - 1);
            i = end == std::string_view::npos ? picture.size() : end + 1;
            continue;
        }
        std::size_t end = i + 1;
        // Lower-case 'm' is not among these: like any other character outside quotes it is copied
        // as it stands.
        if (c == 'd' || c == 'M' || c == 'y' || c == 'g') {
            while (end < picture.size() && picture[end] == c)
                ++end;
            out += render_win32(c, end - i, serial, p, names);
        } else {
            out += c;
        }
        i = end;
    }
    return out;
}

std::string general_date(double serial)
{
    long day = 0;
    long seconds = 0;
    dates::split(serial, day, seconds);
    // Leaves out the half that adds nothing: serial 2 gives the date alone, 0.5 the time alone,
    // and 2.5 both with a blank between.
    if (seconds == 0)
        return win32_date_picture(serial, regional_short_date_format());
    const std::string time = date_picture(serial, regional_time_format());
    if (day == 0)
        return time;
    return win32_date_picture(serial, regional_short_date_format()) + " " + time;
}

}
