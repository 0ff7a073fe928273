/*
 * Measures and cuts UTF-8 text by code points and converts single characters to and from one-byte
 * codes. A position becomes a byte offset in offset, by which mid and to_ansi then cut. The
 * folding functions reduce a typed code and a text to the same lower-case form, so the two can be
 * compared directly.
 */
#include "platform/forms/Utf8Text.h"

#include "platform/vb/Strings.h"
#include "platform/vb/Utf8.h"

namespace forms::utf8 {

namespace {

// In "é", bytes C3 A9, C3 begins the character and A9, of the form 10xxxxxx, continues it.
bool is_continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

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
    // A negative start uses up part of the count: start -1 with count 2 gives one character.
    return std::string(text.substr(from, to - from));
}

std::string from_ansi(int code)
{
    return vb::Chr(code & 0xFF);
}

int to_ansi(std::string_view text, std::size_t& bytes)
{
    bytes = offset(text, 1);
    if (bytes == 0)
        return 0;
    const std::string_view character = text.substr(0, bytes);
    const int code = vb::Asc(character);
    // A character the code page lacks has no key code of its own.
    return vb::Chr(code) == character ? code : 0;
}

char32_t first_character_folded(std::string_view text)
{
    if (text.empty())
        return 0;
    std::size_t at = 0;
    return vb::utf8::to_lower(vb::utf8::next(text, at));
}

char32_t ansi_character_folded(int code)
{
    return first_character_folded(from_ansi(code));
}

}
