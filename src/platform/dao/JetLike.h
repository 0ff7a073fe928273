#pragma once

// Jet's LIKE; private to platform/dao.

#include <string_view>

namespace dao::detail {

// Matches `text` against a Jet pattern without regard to case: "*" any run of
// characters, "?" one character, "#" one digit, "[abc]", "[a-z]" and "[!abc]"
// one character of (or not of) a list. Raises error 93 "Invalid pattern
// string" on an unclosed "[".
bool jet_like(std::string_view text, std::string_view pattern);

}
