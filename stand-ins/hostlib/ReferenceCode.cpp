/*
 * Turns text into upper-case hexadecimal and back by XORing each byte with one constant; the same
 * XOR undoes itself on decoding.
 */
#include "stand-ins/hostlib/ReferenceCode.h"

#include "platform/vb/Error.h"

namespace standins {

namespace {

// A change here makes codes stored earlier decode to other text.
constexpr unsigned char kScramble = 0x5A;
constexpr std::string_view kDigits = "0123456789ABCDEF";

int digit_value(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

}

std::string encode_reference(std::string_view text)
{
    std::string code;
    for (const unsigned char c : text) {
        // 'A' is 0x41; 0x41 ^ 0x5A is 0x1B, written as "1B".
        const unsigned char scrambled = c ^ kScramble;
        code += kDigits[scrambled >> 4];
        code += kDigits[scrambled & 0x0F];
    }
    return code;
}

std::string decode_reference(std::string_view code)
{
    // Digits are read in pairs, so an even length also keeps code[i + 1] inside the text.
    if (code.size() % 2 != 0)
        vb::raise(vb::errc::kInvalidProcedureCall, "Invalid procedure call or argument", "mivolib");
    std::string text;
    for (std::size_t i = 0; i < code.size(); i += 2) {
        const int high = digit_value(code[i]);
        const int low = digit_value(code[i + 1]);
        if (high < 0 || low < 0)
            vb::raise(vb::errc::kInvalidProcedureCall, "Invalid procedure call or argument", "mivolib");
        text += static_cast<char>(static_cast<unsigned char>(high * 16 + low) ^ kScramble);
    }
    return text;
}

}
