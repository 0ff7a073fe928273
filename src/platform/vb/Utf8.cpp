/*
 * Walks UTF-8 by code point and maps letter case for the Windows-1252 letters. Decoding rests on
 * next(), which offset_of() and length() call repeatedly, so both count malformed bytes as one
 * character each and take time in proportion to the text walked.
 */
#include "platform/vb/Utf8.h"

namespace vb::utf8 {

namespace {

bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}

// Reads text[pos] unchecked, so the caller must make sure that pos is below text.size(). Each call
// advances by at least one byte, which is what ends the loops below.
char32_t next(std::string_view text, std::size_t& pos)
{
    const auto lead = static_cast<unsigned char>(text[pos]);
    std::size_t extra = 0;
    char32_t cp = lead;
    // Bytes that match no range (ASCII, stray continuation bytes, 0xC0, 0xC1, 0xF5 and up) keep
    // extra at 0 and stand for themselves.
    if (lead >= 0xF0 && lead < 0xF5) {
        extra = 3;
        cp = lead & 0x07;
    } else if (lead >= 0xE0 && lead < 0xF0) {
        extra = 2;
        cp = lead & 0x0F;
    } else if (lead >= 0xC2 && lead < 0xE0) {
        extra = 1;
        cp = lead & 0x1F;
    }
    // A sequence cut off by the end of the text also falls back to its lead byte alone.
    if (extra == 0 || pos + extra >= text.size()) {
        ++pos;
        return lead;
    }
    // Each continuation byte adds six bits: E2 84 A2 starts as 0x2, becomes 0x84, then 0x2122. On
    // a wrong byte only the lead is consumed, so the bytes after it are decoded afresh.
    for (std::size_t i = 1; i <= extra; ++i) {
        const auto byte = static_cast<unsigned char>(text[pos + i]);
        if (!is_continuation(byte)) {
            ++pos;
            return lead;
        }
        cp = (cp << 6) | (byte & 0x3F);
    }
    pos += extra + 1;
    return cp;
}

// Picks the shortest form for the value: 0xE9 goes out as C3 A9.
void append(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::size_t offset_of(std::string_view text, long index)
{
    std::size_t pos = 0;
    for (long i = 0; i < index && pos < text.size(); ++i)
        next(text, pos);
    return pos;
}

long length(std::string_view text)
{
    long count = 0;
    for (std::size_t pos = 0; pos < text.size(); ++count)
        next(text, pos);
    return count;
}

char32_t to_upper(char32_t c)
{
    if (c >= 'a' && c <= 'z')
        return c - 32;
    // Latin-1 pairs lie 32 apart; 0xF7 is the division sign and has no case. 0xFF is left to the
    // switch, as its capital is 0x178.
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7))
        return c - 32;
    switch (c) {
    case 0xFF: return 0x178; // ÿ
    case 0x161: return 0x160; // š
    case 0x17E: return 0x17D; // ž
    case 0x153: return 0x152; // œ
    default: return c;
    }
}

char32_t to_lower(char32_t c)
{
    if (c >= 'A' && c <= 'Z')
        return c + 32;
    // 0xD7, the multiplication sign, sits among the capitals and must stay as it is.
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return c + 32;
    switch (c) {
    case 0x178: return 0xFF;
    case 0x160: return 0x161;
    case 0x17D: return 0x17E;
    case 0x152: return 0x153;
    default: return c;
    }
}

}
