/*
 * Decides whether a text fits a Jet wildcard pattern. Both are upper-cased and decoded into code
 * points, so that "?" takes one character and not one byte. The matcher then walks text and
 * pattern side by side and calls itself for what follows a "*".
 */
#include "platform/dao/JetLike.h"

#include <vector>

#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"

namespace dao::detail {

namespace {

// Code points of UTF-8 text; a stray byte stands for itself.
std::vector<char32_t> code_points(std::string_view text)
{
    std::vector<char32_t> out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        // The lead byte tells how many bytes follow; a sequence cut off by the end of the text
        // counts as a single byte.
        int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
        if (extra && i + static_cast<std::size_t>(extra) >= text.size())
            extra = 0;
        // Keeps the payload bits of the lead byte. For C3 A9, 0xC3 & 0x1F is 3, and (3 << 6) |
        // 0x29 gives 0xE9.
        char32_t c = extra == 0 ? b : b & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k)
            c = (c << 6) | (static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0x3F);
        out.push_back(c);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

class Matcher {
public:
    Matcher(std::vector<char32_t> text, std::vector<char32_t> pattern)
        : m_text(std::move(text))
        , m_pattern(std::move(pattern))
    {
    }

    bool match(std::size_t t, std::size_t p) const
    {
        while (p < m_pattern.size()) {
            const char32_t c = m_pattern[p];
            if (c == U'*') {
                while (p < m_pattern.size() && m_pattern[p] == U'*')
                    ++p;
                // Starts with an empty run and goes up to the end of the text, so "A*" also
                // matches "A".
                for (std::size_t from = t; from <= m_text.size(); ++from)
                    if (match(from, p))
                        return true;
                return false;
            }
            if (t >= m_text.size())
                return false;
            std::size_t next = p + 1;
            if (!one(c, m_text[t], p, next))
                return false;
            ++t;
            p = next;
        }
        return t == m_text.size();
    }

private:
    // Whether the pattern element at `p` accepts `ch`; `next` moves past it.
    bool one(char32_t c, char32_t ch, std::size_t p, std::size_t& next) const
    {
        if (c == U'?')
            return true;
        if (c == U'#')
            return ch >= U'0' && ch <= U'9';
        if (c != U'[')
            return c == ch;
        std::size_t q = p + 1;
        const bool negate = q < m_pattern.size() && m_pattern[q] == U'!';
        if (negate)
            ++q;
        bool found = false;
        bool first = true;
        while (true) {
            if (q >= m_pattern.size())
                throw vb::Error(93, "DAO.Database", "Invalid pattern string");
            const char32_t item = m_pattern[q];
            // A closing bracket in first place is an item of the list, so "[]A]" accepts "]" or
            // "A".
            if (item == U']' && !first)
                break;
            first = false;
            // A hyphen just before the closing bracket is no range: "[A-]" accepts "A" or "-".
            if (q + 2 < m_pattern.size() && m_pattern[q + 1] == U'-' && m_pattern[q + 2] != U']') {
                found = found || (ch >= item && ch <= m_pattern[q + 2]);
                q += 3;
            } else {
                found = found || ch == item;
                ++q;
            }
        }
        // Reached only at the closing bracket, so `next` points past the whole list.
        next = q + 1;
        return found != negate;
    }

    std::vector<char32_t> m_text;
    std::vector<char32_t> m_pattern;
};

}

bool jet_like(std::string_view text, std::string_view pattern)
{
    return Matcher(code_points(vb::UCase(text)), code_points(vb::UCase(pattern))).match(0, 0);
}

}
