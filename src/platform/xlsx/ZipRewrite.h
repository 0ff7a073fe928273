#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace xlsx {

// The zip file `zip` with the content of its member `name` replaced by
// `content`, packed the way that member was (deflated or stored). Every
// other member keeps its packed bytes and headers as they stand; only
// offsets, and the replaced member's checksum and sizes, change. Nothing
// when the file is damaged, lacks the member, or uses what this writer does
// not rewrite (sizes after a member's data, zip64, other packings).
std::optional<std::string> ZipWithMemberReplaced(std::string_view zip, std::string_view name, std::string_view content);

}
