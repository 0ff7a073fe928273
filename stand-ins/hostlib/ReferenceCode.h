#pragma once

#include <string>
#include <string_view>

namespace standins {

// The host's encoding of password-store references: each byte scrambled and
// written as two hexadecimal digits. It survives upper-casing and trimming,
// which callers apply to stored references before decoding them.
std::string encode_reference(std::string_view text);
// Raises Error 5 on text that no encoding produced.
std::string decode_reference(std::string_view code);

}
