/*
 * Provides Basic-style string functions over UTF-8 text and converts such text to and from
 * Windows-1252. Positions and lengths are counted in characters, positions from 1, and are turned
 * into byte offsets before a text is cut. Case-blind work compares upper-case forms, with a
 * shorter way for plain ASCII. Chr, Asc and the conversions share one table for the bytes 0x80 to
 * 0x9F, so they agree on what each byte means. Negative counts and start positions below 1 raise
 * kInvalidProcedureCall.
 */
#include "platform/vb/Strings.h"

#include <array>

#include "platform/vb/Error.h"
#include "platform/vb/Utf8.h"

namespace vb {

namespace {

// Characters of the bytes 0x80..0x9F in Windows-1252. The five bytes the code
// page leaves undefined keep their own value (as Windows converts them), so
// that any file read and written again comes back byte for byte.
constexpr std::array<char32_t, 32> kHighControls {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char32_t char_of_byte(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
        return kHighControls[byte - 0x80];
    return byte;
}

// -1 when the code page has no byte for the character.
int byte_of_char(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<int>(c);
    // The table is searched backwards, from character to byte: U+20AC stands at index 0 and gives
    // 0x80, U+0178 at index 31 gives 0x9F. A control character such as U+0080 is not in the table
    // and ends at -1.
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == c)
            return static_cast<int>(0x80 + i);
    }
    return -1;
}

// The byte a character is written as where the code page has none of its
// own: the one that looks and reads like it, or '?'.
int nearest_byte_of_char(char32_t c)
{
    const int byte = byte_of_char(c);
    if (byte >= 0)
        return byte;
    switch (c) {
    case U'\u202F': // narrow no-break space, as some regions group digits
        return 0xA0;
    case U'\u2212': // minus sign
        return '-';
    default:
        return '?';
    }
}

// Only the space counts as blank: tabs, line ends and no-break spaces survive the trimming
// functions.
bool is_blank(char c) { return c == ' '; }

bool is_ascii(std::string_view text)
{
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }
char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// Most texts are plain ASCII, whose bytes are their characters: those are
// mapped byte by byte, without decoding.
template<typename Map>
std::string map_chars(std::string_view text, Map map, char (*ascii_map)(char))
{
    if (is_ascii(text)) {
        std::string out(text);
        for (char& c : out)
            c = ascii_map(c);
        return out;
    }
    // Upper and lower case of a character may differ in byte length, so the result is built anew
    // and the reserved size is only an estimate.
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();)
        utf8::append(out, map(utf8::next(text, pos)));
    return out;
}

// Callers run this before they turn a count into an offset or an unsigned size, where a negative
// number would become a huge one.
void require_not_negative(long value)
{
    if (value < 0)
        raise(errc::kInvalidProcedureCall, "Invalid procedure call or argument");
}

std::string fold(std::string_view text) { return map_chars(text, utf8::to_upper, ascii_upper); }

}

std::string LTrim(std::string_view text)
{
    std::size_t first = 0;
    while (first < text.size() && is_blank(text[first]))
        ++first;
    return std::string(text.substr(first));
}

std::string RTrim(std::string_view text)
{
    std::size_t end = text.size();
    while (end > 0 && is_blank(text[end - 1]))
        --end;
    return std::string(text.substr(0, end));
}

// The result points into `text` and is valid only as long as the bytes behind it; Trim makes a
// copy. For a text of blanks alone `first` reaches `end`, and the second loop's bound keeps the
// length at 0.
std::string_view TrimmedView(std::string_view text)
{
    std::size_t first = 0;
    std::size_t end = text.size();
    while (first < end && is_blank(text[first]))
        ++first;
    while (end > first && is_blank(text[end - 1]))
        --end;
    return text.substr(first, end - first);
}

std::string Trim(std::string_view text) { return std::string(TrimmedView(text)); }

std::string UCase(std::string_view text) { return map_chars(text, utf8::to_upper, ascii_upper); }

std::string LCase(std::string_view text) { return map_chars(text, utf8::to_lower, ascii_lower); }

long Len(std::string_view text) { return utf8::length(text); }

// Lists the texts that `upper` could be the upper case of, varying only characters beyond ASCII;
// ASCII letters stay as given. Each varied character doubles the list, so `most` limits it to
// 2^most texts. "Ä1Ö" with most 2 gives "Ä1Ö", "ä1Ö", "Ä1ö", "ä1ö". With most 1 it stops before
// "Ö": the texts are then the beginnings "Ä1" and "ä1", and `whole` is false.
UpperSpellings SpellingsOfUpper(std::string_view upper, int most)
{
    UpperSpellings spellings { { std::string() }, true };
    int varied = 0;
    for (std::size_t pos = 0; pos < upper.size();) {
        const std::size_t start = pos;
        const char32_t c = utf8::next(upper, pos);
        const std::string_view bytes = upper.substr(start, pos - start); // kept as they are
        const char32_t lower = c >= 0x80 ? utf8::to_lower(c) : c;
        // A lower-case form that does not lead back to this same character is not counted as a
        // spelling of it.
        const bool twoCases = lower != c && utf8::to_upper(lower) == c;
        if (twoCases && varied == most) {
            spellings.whole = false;
            break;
        }
        const std::size_t before = spellings.texts.size();
        if (twoCases) {
            ++varied;
            // The copies are made before the originals grow, so each one takes the lower-case form
            // in place of the character and not after it. `before` keeps both loops off the newly
            // added copies.
            for (std::size_t i = 0; i < before; ++i) {
                spellings.texts.push_back(spellings.texts[i]);
                utf8::append(spellings.texts.back(), lower);
            }
        }
        for (std::size_t i = 0; i < before; ++i)
            spellings.texts[i] += bytes;
    }
    return spellings;
}

std::string Left(std::string_view text, long length)
{
    require_not_negative(length);
    return std::string(text.substr(0, utf8::offset_of(text, length)));
}

std::string Right(std::string_view text, long length)
{
    require_not_negative(length);
    const long total = Len(text);
    // Also keeps total - length from going negative. For "Grüße" and 2, the cut comes after 3
    // characters, which are 4 bytes, and leaves "ße".
    if (length >= total)
        return std::string(text);
    return std::string(text.substr(utf8::offset_of(text, total - length)));
}

std::string Mid(std::string_view text, long start)
{
    if (start < 1)
        raise(errc::kInvalidProcedureCall, "Invalid procedure call or argument");
    return std::string(text.substr(utf8::offset_of(text, start - 1)));
}

std::string Mid(std::string_view text, long start, long length)
{
    require_not_negative(length);
    const std::string tail = Mid(text, start);
    return std::string(std::string_view(tail).substr(0, utf8::offset_of(tail, length)));
}

namespace {

// InStr over texts already in the case they are compared in.
long find_from(std::string_view haystack, std::string_view needle, long start)
{
    const long total = Len(haystack);
    // This test comes before the one for an empty needle, so an empty needle is found at `start`
    // only within the text: at 3 in "abc" for start 3, but 0 for start 4 or for an empty text.
    if (start > total)
        return 0;
    if (needle.empty())
        return start;
    const std::size_t from = utf8::offset_of(haystack, start - 1);
    const std::size_t found = haystack.find(needle, from);
    if (found == std::string::npos)
        return 0;
    // The hit is a byte offset and the answer a character position: "c" in "äbc" is at byte 3,
    // after two characters, so 3 is returned.
    return Len(haystack.substr(0, found)) + 1;
}

// Case-blind InStr over ASCII texts, where a byte is a character: no folded
// copies.
long find_ascii_ignoring_case(std::string_view haystack, std::string_view needle, long start)
{
    const auto total = static_cast<long>(haystack.size());
    if (start > total)
        return 0;
    if (needle.empty())
        return start;
    // Without this test the unsigned subtraction below would wrap, and the loop would read past
    // the end of the haystack.
    if (needle.size() > haystack.size())
        return 0;
    const std::size_t last = haystack.size() - needle.size();
    const char first = ascii_upper(needle[0]);
    for (auto at = static_cast<std::size_t>(start - 1); at <= last; ++at) {
        if (ascii_upper(haystack[at]) != first)
            continue;
        std::size_t k = 1;
        while (k < needle.size() && ascii_upper(haystack[at + k]) == ascii_upper(needle[k]))
            ++k;
        if (k == needle.size())
            return static_cast<long>(at) + 1;
    }
    return 0;
}

}

long InStr(std::string_view text, std::string_view find, long start, bool ignore_case)
{
    if (start < 1)
        raise(errc::kInvalidProcedureCall, "Invalid procedure call or argument");
    if (!ignore_case)
        return find_from(text, find, start);
    if (is_ascii(text) && is_ascii(find))
        return find_ascii_ignoring_case(text, find, start);
    // Folding maps character by character, so a position in the folded text is also the position
    // in the original, even where byte lengths differ.
    return find_from(fold(text), fold(find), start);
}

std::string Replace(std::string_view text, std::string_view find, std::string_view with)
{
    // An empty `find` would match at every step without moving `pos`, and the loop would never
    // end.
    if (find.empty())
        return std::string(text);
    std::string out;
    std::size_t pos = 0;
    // The search goes on behind each hit in the original text, so inserted text is not searched
    // again: "aaa" with "aa" replaced by "b" gives "ba".
    for (std::size_t hit; (hit = text.find(find, pos)) != std::string_view::npos; pos = hit + find.size()) {
        out.append(text.substr(pos, hit - pos));
        out.append(with);
    }
    out.append(text.substr(pos));
    return out;
}

std::string Space(long count)
{
    require_not_negative(count);
    return std::string(static_cast<std::size_t>(count), ' ');
}

std::string String(long count, std::string_view character)
{
    require_not_negative(count);
    if (character.empty())
        raise(errc::kInvalidProcedureCall, "Invalid procedure call or argument");
    // Only the first character is repeated, with all its bytes: 3 times "€uro" is "€€€", 9 bytes.
    const std::string one(character.substr(0, utf8::offset_of(character, 1)));
    std::string out;
    out.reserve(one.size() * static_cast<std::size_t>(count));
    for (long i = 0; i < count; ++i)
        out += one;
    return out;
}

// Takes a Windows-1252 code and returns the character in UTF-8, so the result may be longer than
// one byte: 128 gives "€", three bytes.
std::string Chr(int code)
{
    if (code < 0 || code > 255)
        raise(errc::kInvalidProcedureCall, "Invalid procedure call or argument");
    std::string out;
    utf8::append(out, char_of_byte(static_cast<unsigned char>(code)));
    return out;
}

int Asc(std::string_view text)
{
    if (text.empty())
        raise(errc::kInvalidProcedureCall, "Invalid procedure call or argument");
    std::size_t pos = 0;
    // Uses the exact mapping, not the nearest one: the minus sign U+2212 gives 63, the code of
    // "?", though append_as_cp1252 writes it as "-".
    const int byte = byte_of_char(utf8::next(text, pos));
    return byte < 0 ? '?' : byte;
}

bool equals_ignore_case(std::string_view a, std::string_view b)
{
    return compare_ignore_case(a, b) == 0;
}

// Orders by the code points of the upper-case forms, not by a language's rules: "a" comes before
// "_", since "A" is 0x41 and "_" 0x5F. When one text is the beginning of the other, the shorter
// comes first.
int compare_ignore_case(std::string_view a, std::string_view b)
{
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        const char32_t x = utf8::to_upper(utf8::next(a, i));
        const char32_t y = utf8::to_upper(utf8::next(b, j));
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (i < a.size())
        return 1;
    return j < b.size() ? -1 : 0;
}

// ASCII bytes stand for themselves in both encodings: long runs of them
// (a report's table) are copied without decoding.
static std::size_t ascii_run_end(std::string_view text, std::size_t pos)
{
    while (pos < text.size() && static_cast<unsigned char>(text[pos]) < 0x80)
        ++pos;
    return pos;
}

std::string cp1252_to_utf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t pos = 0; pos < bytes.size();) {
        const std::size_t end = ascii_run_end(bytes, pos);
        out.append(bytes.data() + pos, end - pos);
        pos = end;
        if (pos < bytes.size())
            utf8::append(out, char_of_byte(static_cast<unsigned char>(bytes[pos++])));
    }
    return out;
}

std::string utf8_to_cp1252(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    append_as_cp1252(out, text);
    return out;
}

// U+00A0..U+00FF, the characters that are their own byte, take two bytes
// in UTF-8: the second is their low six bits. Separators of export files are
// among them, so they skip the general decoding.
static bool own_byte_pair(std::string_view text, std::size_t pos)
{
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead != 0xC2 && lead != 0xC3)
        return false;
    if (pos + 1 >= text.size())
        return false;
    const auto trail = static_cast<unsigned char>(text[pos + 1]);
    // After 0xC2, trail bytes below 0xA0 mean U+0080 to U+009F, which are not their own byte here
    // and must go through the table.
    return (trail & 0xC0) == 0x80 && (lead == 0xC3 || trail >= 0xA0);
}

// `text` must not view into `out`, whose buffer may move as it grows. A character without a byte
// of its own is replaced without notice; find_outside_cp1252 tells beforehand.
void append_as_cp1252(std::string& out, std::string_view text)
{
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t end = ascii_run_end(text, pos);
        out.append(text.data() + pos, end - pos);
        pos = end;
        if (pos == text.size())
            break;
        if (own_byte_pair(text, pos)) {
            // The lead's low two bits become the top two of the byte: "é" is C3 A9, so 0xC0 | 0x29
            // gives 0xE9.
            out += static_cast<char>(((text[pos] & 0x03) << 6) | (text[pos + 1] & 0x3F));
            pos += 2;
            continue;
        }
        out += static_cast<char>(nearest_byte_of_char(utf8::next(text, pos)));
    }
}

// Returns the byte offset, not the character position, of the first character without an exact
// byte. Those that have a look-alike, such as U+2212, count as outside too.
std::size_t find_outside_cp1252(std::string_view text)
{
    for (std::size_t pos = 0; pos < text.size();) {
        pos = ascii_run_end(text, pos);
        if (pos == text.size())
            break;
        const std::size_t start = pos;
        if (byte_of_char(utf8::next(text, pos)) < 0)
            return start;
    }
    return std::string_view::npos;
}

bool fits_cp1252(std::string_view text)
{
    return find_outside_cp1252(text) == std::string_view::npos;
}

}
