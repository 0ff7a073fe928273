#include "transfer/LineEncoding.h"

#include <string>

#include "platform/vb/Strings.h"

namespace transfer {

namespace {

// The field separator's byte, the middle dot.
constexpr unsigned char kSeparator = 0xB7;

unsigned char byte_at(std::string_view bytes, std::size_t pos) { return static_cast<unsigned char>(bytes[pos]); }

bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// How many bytes follow a byte that begins a UTF-8 character of several;
// 0 for one that begins none.
std::size_t followers_of(unsigned char lead)
{
    if (lead >= 0xC2 && lead <= 0xDF)
        return 1;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 2;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 3;
    return 0;
}

// The length of the well-formed UTF-8 character of several bytes at `pos`
// (no overlong form, no surrogate, nothing past U+10FFFF); 0 when the bytes
// there form none.
std::size_t character_at(std::string_view bytes, std::size_t pos)
{
    const unsigned char lead = byte_at(bytes, pos);
    const std::size_t followers = followers_of(lead);
    if (followers == 0 || pos + followers >= bytes.size())
        return 0;
    const unsigned char lowest = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
    const unsigned char highest = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
    const unsigned char second = byte_at(bytes, pos + 1);
    if (second < lowest || second > highest)
        return 0;
    for (std::size_t i = 2; i <= followers; ++i)
        if (!is_continuation(byte_at(bytes, pos + i)))
            return 0;
    return followers + 1;
}

// A capital with an accent followed by a quote, a dash, an ellipsis, a
// no-break space or the field separator is also how Windows-1252 text
// writes "CAFÉ’S" or ends a field with "É": such a pair tells nothing.
bool tells_nothing(std::string_view bytes, std::size_t pos, std::size_t length)
{
    if (length != 2)
        return false;
    switch (byte_at(bytes, pos + 1)) {
    case 0x85: // ellipsis
    case 0x91: // quotes
    case 0x92:
    case 0x93:
    case 0x94:
    case 0x96: // dashes
    case 0x97:
    case 0xA0: // no-break space
    case kSeparator:
        return true;
    default:
        return false;
    }
}

}

bool HoldsUtf8Text(std::string_view line)
{
    const std::string bytes = vb::utf8_to_cp1252(line);
    bool told = false;
    for (std::size_t pos = 0; pos < bytes.size();) {
        const unsigned char byte = byte_at(bytes, pos);
        if (byte < 0x80 || byte == kSeparator) {
            ++pos;
            continue;
        }
        const std::size_t length = character_at(bytes, pos);
        if (length == 0)
            return false; // a byte UTF-8 text holds nowhere there: Windows-1252 text
        told = told || !tells_nothing(bytes, pos, length);
        pos += length;
    }
    return told;
}

int UndefinedByteOf(std::string_view line)
{
    // In the UTF-8 text in memory, each of them is C2 followed by its value.
    for (std::size_t pos = line.find('\xC2'); pos != std::string_view::npos && pos + 1 < line.size();
         pos = line.find('\xC2', pos + 1)) {
        const unsigned char value = byte_at(line, pos + 1);
        if (value == 0x81 || value == 0x8D || value == 0x8F || value == 0x90 || value == 0x9D)
            return value;
    }
    return -1;
}

}
