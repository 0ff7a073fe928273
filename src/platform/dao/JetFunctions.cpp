#include "platform/dao/JetFunctions.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dao/Connection.h"
#include "platform/dao/JetLike.h"
#include "platform/dao/SqliteValues.h"
#include "platform/dao/TextOrder.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Dates.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"

namespace dao::detail {

namespace {

using Args = std::vector<vb::Variant>;
using Body = vb::Variant (*)(const Args&);

constexpr int kDivisionByZero = 11;

bool any_null(const Args& args)
{
    for (const vb::Variant& a : args)
        if (a.is_null())
            return true;
    return false;
}

// The text of a value as VB passes a non-text value to a string function.
std::string text_arg(const vb::Variant& value)
{
    return value.is_string() ? value.text() : vb::CStr(value);
}

vb::Variant truth(bool value)
{
    return vb::Variant(value);
}

vb::Variant number(double value)
{
    if (value == std::trunc(value) && std::fabs(value) <= 2147483647.0)
        return vb::Variant(static_cast<int>(value));
    return vb::Variant(value);
}

// Null in, Null out: the rule of VB's string and date functions.
template<Body body>
vb::Variant null_propagating(const Args& args)
{
    return any_null(args) ? vb::Variant::null() : body(args);
}

// --- text ------------------------------------------------------------------

vb::Variant left(const Args& a) { return vb::Left(text_arg(a[0]), vb::CLng(a[1])); }
vb::Variant right(const Args& a) { return vb::Right(text_arg(a[0]), vb::CLng(a[1])); }
vb::Variant mid(const Args& a)
{
    if (a.size() == 3)
        return vb::Mid(text_arg(a[0]), vb::CLng(a[1]), vb::CLng(a[2]));
    return vb::Mid(text_arg(a[0]), vb::CLng(a[1]));
}
vb::Variant trim(const Args& a) { return vb::Trim(text_arg(a[0])); }
vb::Variant ltrim(const Args& a) { return vb::LTrim(text_arg(a[0])); }
vb::Variant rtrim(const Args& a) { return vb::RTrim(text_arg(a[0])); }
vb::Variant ucase(const Args& a) { return vb::UCase(text_arg(a[0])); }
vb::Variant lcase(const Args& a) { return vb::LCase(text_arg(a[0])); }
vb::Variant len(const Args& a) { return vb::Variant(static_cast<int>(vb::Len(text_arg(a[0])))); }

// InStr([start,] text, find): queries compare text without regard to case.
vb::Variant instr(const Args& a)
{
    if (a.size() == 3)
        return vb::Variant(static_cast<int>(vb::InStr(text_arg(a[1]), text_arg(a[2]), vb::CLng(a[0]), true)));
    return vb::Variant(static_cast<int>(vb::InStr(text_arg(a[0]), text_arg(a[1]), 1, true)));
}

// StrComp(a, b[, compare]): -1, 0 or 1. Queries compare text without regard
// to case, as the engine's text order does; a compare of 0 (binary) tells
// every byte apart, letter case included.
vb::Variant strcomp(const Args& a)
{
    const std::string left = text_arg(a[0]);
    const std::string right = text_arg(a[1]);
    const bool binary = a.size() == 3 && vb::CLng(a[2]) == 0;
    const int order = binary ? left.compare(right) : text_order_compare(left, right);
    return vb::Variant(order < 0 ? -1 : order > 0 ? 1 : 0);
}

vb::Variant format(const Args& a)
{
    return vb::Format(a[0], a.size() == 2 ? text_arg(a[1]) : std::string());
}

// --- conversions -------------------------------------------------------------

vb::Variant isdate(const Args& a) { return truth(vb::IsDate(a[0])); }
vb::Variant cdate(const Args& a) { return vb::CDateVariant(a[0]); }
vb::Variant datevalue(const Args& a) { return vb::Variant::date(std::floor(vb::CDate(a[0]))); }
vb::Variant val(const Args& a) { return number(vb::Val(a[0])); }
vb::Variant cstr(const Args& a) { return vb::CStr(a[0]); }
vb::Variant clng(const Args& a) { return vb::Variant::long_value(vb::CLng(a[0])); }
vb::Variant cint(const Args& a) { return vb::Variant::integer(vb::CInt(a[0])); }
vb::Variant cdbl(const Args& a) { return vb::Variant(vb::CDbl(a[0])); }

// --- dates -------------------------------------------------------------------

vb::Variant now(const Args&) { return vb::Variant::date(vb::Now()); }
vb::Variant today(const Args&) { return vb::Variant::date(vb::Date()); }
vb::Variant year(const Args& a) { return vb::Variant(vb::Year(vb::CDate(a[0]))); }
vb::Variant month(const Args& a) { return vb::Variant(vb::Month(vb::CDate(a[0]))); }
vb::Variant day(const Args& a) { return vb::Variant(vb::Day(vb::CDate(a[0]))); }
vb::Variant datediff(const Args& a)
{
    return vb::Variant(static_cast<int>(vb::DateDiff(text_arg(a[0]), vb::CDate(a[1]), vb::CDate(a[2]))));
}
vb::Variant dateadd(const Args& a)
{
    return vb::Variant::date(vb::DateAdd(text_arg(a[0]), vb::CDbl(a[1]), vb::CDate(a[2])));
}

// --- stored dates ------------------------------------------------------------

// Items keep their dates as "MM/DD/YYYY" texts whatever the region of the
// user who wrote them, so a query that compares, orders or shows them reads
// them month first, never the region's way as CDate and IsDate do. Null for
// a text that is no such date (a blank among them).
bool stored_date(const vb::Variant& value, double& date)
{
    if (value.is_date()) {
        date = value.number();
        return true;
    }
    return value.is_string() && vb::parse_month_first(value.text(), date);
}

vb::Variant storeddate(const Args& a)
{
    double date = 0;
    return stored_date(a[0], date) ? vb::Variant::date(date) : vb::Variant::null();
}

// The stored date shown in a picture; a text that is no date is shown as it
// is stored, as the item's own window shows it.
vb::Variant formatstoreddate(const Args& a)
{
    double date = 0;
    if (!stored_date(a[0], date))
        return a[0];
    return vb::Format(vb::Variant::date(date), text_arg(a[1]));
}

// A value compared with a date: a text is read as a stored date, month
// first, and one that is no date (a blank among them) is Null, so that it
// matches no comparison; any other value is compared as it is.
vb::Variant compared_as_date(const Args& a)
{
    if (!a[0].is_string())
        return a[0];
    return storeddate(a);
}

// --- operators ---------------------------------------------------------------

// "+" joins two texts and adds anything else, Null giving Null; a text that is
// not a number added to a number is a type mismatch, as in VB.
vb::Variant add(const Args& a)
{
    if (a[0].is_string() && a[1].is_string())
        return a[0].text() + a[1].text();
    const double sum = vb::CDbl(a[0]) + vb::CDbl(a[1]);
    if (a[0].is_date() || a[1].is_date())
        return vb::Variant::date(sum);
    return number(sum);
}

// "&" joins the texts of both sides, Null counting as "".
vb::Variant concat(const Args& a)
{
    std::string out;
    for (const vb::Variant& v : a)
        if (!v.is_null() && !v.is_empty())
            out += text_arg(v);
    return out;
}

vb::Variant divide(const Args& a)
{
    const double divisor = vb::CDbl(a[1]);
    if (divisor == 0)
        throw vb::Error(kDivisionByZero, "DAO.Database", "Division by zero");
    return vb::Variant(vb::CDbl(a[0]) / divisor);
}

vb::Variant intdiv(const Args& a)
{
    const std::int32_t divisor = vb::CLng(a[1]);
    if (divisor == 0)
        throw vb::Error(kDivisionByZero, "DAO.Database", "Division by zero");
    return vb::Variant(static_cast<int>(vb::CLng(a[0]) / divisor));
}

vb::Variant mod(const Args& a)
{
    const std::int32_t divisor = vb::CLng(a[1]);
    if (divisor == 0)
        throw vb::Error(kDivisionByZero, "DAO.Database", "Division by zero");
    return vb::Variant(static_cast<int>(vb::CLng(a[0]) % divisor));
}

vb::Variant power(const Args& a) { return vb::Variant(std::pow(vb::CDbl(a[0]), vb::CDbl(a[1]))); }

vb::Variant like(const Args& a) { return truth(jet_like(text_arg(a[0]), text_arg(a[1]))); }

// --- fast paths ----------------------------------------------------------------
//
// A query may call a function once per column and row, so the commonest
// calls read their text arguments where SQLite holds them instead of going
// through Variants. Each gives exactly the result of its body above and
// returns false, leaving the call to the body, where its arguments are not
// the text or Null it handles.

using FastPath = bool (*)(sqlite3_context*, int, sqlite3_value**);

std::string_view text_in_place(sqlite3_value* value)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return { text ? text : "", static_cast<std::size_t>(sqlite3_value_bytes(value)) };
}

// Two arguments as null_propagating and the fast paths see them: Null in,
// Null out; two texts for the fast path; anything else for the body.
enum class PairKind { HasNull, Texts, Other };

PairKind pair_kind(sqlite3_value** argv)
{
    const int first = sqlite3_value_type(argv[0]);
    const int second = sqlite3_value_type(argv[1]);
    if (first == SQLITE_NULL || second == SQLITE_NULL)
        return PairKind::HasNull;
    return first == SQLITE_TEXT && second == SQLITE_TEXT ? PairKind::Texts : PairKind::Other;
}

// UCase, LCase and the trims of a text.
template<std::string (*map)(std::string_view)>
bool fast_case(sqlite3_context* context, int, sqlite3_value** argv)
{
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL:
        sqlite3_result_null(context);
        return true;
    case SQLITE_TEXT:
        set_text_result(context, map(text_in_place(argv[0])));
        return true;
    default:
        return false;
    }
}

// InStr(text, find) over texts; the three-argument form takes the body.
bool fast_instr(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    if (argc != 2)
        return false;
    switch (pair_kind(argv)) {
    case PairKind::HasNull:
        sqlite3_result_null(context);
        return true;
    case PairKind::Texts:
        sqlite3_result_int64(context, vb::InStr(text_in_place(argv[0]), text_in_place(argv[1]), 1, true));
        return true;
    default:
        return false;
    }
}

// The texts joined; SQLite copies the result into memory of its connection,
// which costs less than handing it memory of its general allocator.
void result_joined(sqlite3_context* context, std::string_view left, std::string_view right)
{
    char small[256];
    if (left.size() + right.size() < sizeof small) {
        char* end = std::copy(left.begin(), left.end(), small);
        end = std::copy(right.begin(), right.end(), end);
        *end = '\0';
        set_text_result(context, { small, static_cast<std::size_t>(end - small) });
        return;
    }
    std::string joined;
    joined.reserve(left.size() + right.size());
    joined.append(left).append(right);
    set_text_result(context, joined);
}

// "+" of two texts joins them.
bool fast_add(sqlite3_context* context, int, sqlite3_value** argv)
{
    switch (pair_kind(argv)) {
    case PairKind::HasNull:
        sqlite3_result_null(context);
        return true;
    case PairKind::Texts:
        result_joined(context, text_in_place(argv[0]), text_in_place(argv[1]));
        return true;
    default:
        return false;
    }
}

// "&" of texts and Nulls, Null counting as "".
bool fast_concat(sqlite3_context* context, int, sqlite3_value** argv)
{
    std::string_view parts[2];
    for (int i = 0; i < 2; ++i) {
        const int type = sqlite3_value_type(argv[i]);
        if (type == SQLITE_TEXT)
            parts[i] = text_in_place(argv[i]);
        else if (type != SQLITE_NULL)
            return false;
    }
    result_joined(context, parts[0], parts[1]);
    return true;
}

struct Registration {
    const char* name;
    int arity; // -1: any
    Body body;
    bool deterministic;
    FastPath fast = nullptr;
};

constexpr Registration kRegistrations[] = {
    { "vb_format", -1, null_propagating<format>, true },
    { "vb_isdate", 1, isdate, true },
    { "vb_cdate", 1, cdate, true },
    { "vb_datevalue", 1, null_propagating<datevalue>, true },
    { "vb_now", 0, now, false },
    { "vb_date", 0, today, false },
    { "vb_left", 2, null_propagating<left>, true },
    { "vb_right", 2, null_propagating<right>, true },
    { "vb_mid", -1, null_propagating<mid>, true },
    { "vb_trim", 1, null_propagating<trim>, true, fast_case<vb::Trim> },
    { "vb_ltrim", 1, null_propagating<ltrim>, true, fast_case<vb::LTrim> },
    { "vb_rtrim", 1, null_propagating<rtrim>, true, fast_case<vb::RTrim> },
    { "vb_ucase", 1, null_propagating<ucase>, true, fast_case<vb::UCase> },
    { "vb_lcase", 1, null_propagating<lcase>, true, fast_case<vb::LCase> },
    { "vb_len", 1, null_propagating<len>, true },
    { "vb_instr", -1, null_propagating<instr>, true, fast_instr },
    { "vb_strcomp", -1, null_propagating<strcomp>, true },
    { "vb_val", 1, val, true },
    { "vb_storeddate", 1, storeddate, true },
    { "vb_formatstoreddate", 2, null_propagating<formatstoreddate>, true },
    { "vb_comparedasdate", 1, compared_as_date, true },
    { "vb_cstr", 1, cstr, true },
    { "vb_clng", 1, clng, true },
    { "vb_cint", 1, cint, true },
    { "vb_cdbl", 1, cdbl, true },
    { "vb_year", 1, null_propagating<year>, true },
    { "vb_month", 1, null_propagating<month>, true },
    { "vb_day", 1, null_propagating<day>, true },
    { "vb_datediff", 3, null_propagating<datediff>, true },
    { "vb_dateadd", 3, null_propagating<dateadd>, true },
    { "vb_add", 2, null_propagating<add>, true, fast_add },
    { "vb_concat", 2, concat, true, fast_concat },
    { "vb_divide", 2, null_propagating<divide>, true },
    { "vb_intdiv", 2, null_propagating<intdiv>, true },
    { "vb_mod", 2, null_propagating<mod>, true },
    { "vb_power", 2, null_propagating<power>, true },
    { "vb_like", 2, null_propagating<like>, true },
};

struct Binding {
    const Registration* registration;
    Connection* connection;
};

void call(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    const auto* binding = static_cast<const Binding*>(sqlite3_user_data(context));
    const FastPath fast = binding->registration->fast;
    if (fast && fast(context, argc, argv))
        return;
    try {
        Args args;
        args.reserve(static_cast<std::size_t>(argc));
        for (int i = 0; i < argc; ++i)
            args.push_back(to_variant(argv[i]));
        set_result(context, binding->registration->body(args));
    } catch (const vb::Error& error) {
        // SQLite reports only a text; the statement's caller raises the
        // error itself, number and source included.
        binding->connection->function_error = error;
        sqlite3_result_error(context, error.what(), -1);
    } catch (const std::exception& error) {
        sqlite3_result_error(context, error.what(), -1);
    }
}

void destroy(void* binding)
{
    delete static_cast<Binding*>(binding);
}

}

void register_jet_functions(sqlite3* db, Connection* connection)
{
    for (const Registration& registration : kRegistrations) {
        // None has a side effect a schema or trigger could misuse.
        int flags = SQLITE_UTF8 | SQLITE_INNOCUOUS;
        if (registration.deterministic)
            flags |= SQLITE_DETERMINISTIC;
        auto* binding = new Binding { &registration, connection };
        sqlite3_create_function_v2(
            db, registration.name, registration.arity, flags, binding, call, nullptr, nullptr, destroy);
    }
}

}
