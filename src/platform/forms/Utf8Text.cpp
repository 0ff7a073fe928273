#include "platform/forms/Utf8Text.h"

#include <array>

namespace forms::utf8 {

namespace {

bool is_continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Windows-1252 codes 0x80..0x9F, which differ from Latin-1.
constexpr std::array<char32_t, 32> kAnsiHigh = {
    0x20AC, 0x81, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D, 0x017D, 0x8F,
    0x90, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D, 0x017E, 0x0178,
};

std::string encode(char32_t cp)
{
    std::string out;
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
    return out;
}

}

int length(std::string_view text)
{
    int count = 0;
    for (unsigned char c : text)
        if (!is_continuation(c))
            ++count;
    return count;
}

std::size_t offset(std::string_view text, int position)
{
    if (position <= 0)
        return 0;
    int seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (is_continuation(static_cast<unsigned char>(text[i])))
            continue;
        if (seen == position)
            return i;
        ++seen;
    }
    return text.size();
}

std::string mid(std::string_view text, int start, int count)
{
    std::size_t from = offset(text, start);
    std::size_t to = offset(text, start + count);
    return std::string(text.substr(from, to - from));
}

std::string from_ansi(int code)
{
    if (code >= 0x80 && code <= 0x9F)
        return encode(kAnsiHigh[code - 0x80]);
    return encode(static_cast<char32_t>(code & 0xFF));
}

int to_ansi(std::string_view text, std::size_t& bytes)
{
    bytes = 0;
    if (text.empty())
        return 0;
    auto c = static_cast<unsigned char>(text[0]);
    char32_t cp = c;
    bytes = 1;
    if (c >= 0xC0) {
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
        cp = c & (0x3F >> extra);
        for (int i = 1; i <= extra && static_cast<std::size_t>(i) < text.size(); ++i) {
            cp = (cp << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
            bytes = static_cast<std::size_t>(i) + 1;
        }
    }
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<int>(cp);
    for (std::size_t i = 0; i < kAnsiHigh.size(); ++i)
        if (kAnsiHigh[i] == cp)
            return static_cast<int>(0x80 + i);
    return 0;
}

}
