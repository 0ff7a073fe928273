#include "platform/xlsx/WorkbookCheck.h"

#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>

namespace xlsx {

namespace {

constexpr std::string_view kEndOfDirectory { "PK\x05\x06", 4 };
constexpr std::size_t kEndOfDirectorySize = 22;
constexpr std::size_t kDirectoryEntrySize = 46;
constexpr std::size_t kLocalHeaderSize = 30;

// A little-endian number of `bytes` bytes at `at`, or nothing past the end.
std::optional<std::uint32_t> number_at(std::string_view data, std::size_t at, int bytes)
{
    if (at > data.size() || data.size() - at < static_cast<std::size_t>(bytes))
        return std::nullopt;
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(data[at + static_cast<std::size_t>(i)]);
    return value;
}

std::optional<std::string> inflated(std::string_view packed, std::uint32_t size)
{
    std::string out(size, '\0');
    z_stream stream {};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    stream.avail_in = static_cast<uInt>(packed.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = size;
    const int rc = inflate(&stream, Z_FINISH);
    const bool whole = rc == Z_STREAM_END && stream.total_out == size;
    inflateEnd(&stream);
    return whole ? std::optional<std::string>(std::move(out)) : std::nullopt;
}

// An XML entry is whole when it ends by closing the element it opens first
// (or that element closes itself and nothing follows).
bool xml_is_whole(std::string_view xml)
{
    std::size_t at = 0;
    while ((at = xml.find('<', at)) != std::string_view::npos && at + 1 < xml.size()
        && (xml[at + 1] == '?' || xml[at + 1] == '!'))
        ++at;
    if (at == std::string_view::npos || at + 1 >= xml.size())
        return false;
    const std::size_t name_end = xml.find_first_of(" \t\r\n/>", at + 1);
    if (name_end == std::string_view::npos)
        return false;
    const std::string_view root = xml.substr(at + 1, name_end - at - 1);
    const std::size_t last = xml.find_last_not_of(" \t\r\n");
    const std::string_view trimmed = xml.substr(0, last == std::string_view::npos ? 0 : last + 1);
    const std::size_t start_tag_end = xml.find('>', name_end);
    if (start_tag_end != std::string_view::npos && xml[start_tag_end - 1] == '/' && start_tag_end + 1 == trimmed.size())
        return true;
    const std::string closing = "</" + std::string(root) + ">";
    return trimmed.size() >= closing.size() && trimmed.substr(trimmed.size() - closing.size()) == closing;
}

bool is_xml_part(std::string_view name) { return name.ends_with(".xml") || name.ends_with(".rels"); }

// The content of one member of the directory entry at `entry`, and where the
// next entry begins; nothing when the entry or its data is damaged.
std::optional<std::string> member_at(std::string_view zip, std::size_t& entry, std::string& name)
{
    const auto method = number_at(zip, entry + 10, 2);
    const auto packed_size = number_at(zip, entry + 20, 4);
    const auto size = number_at(zip, entry + 24, 4);
    const auto name_length = number_at(zip, entry + 28, 2);
    const auto extra_length = number_at(zip, entry + 30, 2);
    const auto comment_length = number_at(zip, entry + 32, 2);
    const auto local = number_at(zip, entry + 42, 4);
    if (!method || !packed_size || !size || !name_length || !extra_length || !comment_length || !local
        || zip.size() < entry + kDirectoryEntrySize + *name_length)
        return std::nullopt;
    name = std::string(zip.substr(entry + kDirectoryEntrySize, *name_length));
    entry += kDirectoryEntrySize + *name_length + *extra_length + *comment_length;
    const auto local_name = number_at(zip, *local + 26, 2);
    const auto local_extra = number_at(zip, *local + 28, 2);
    if (!local_name || !local_extra)
        return std::nullopt;
    const std::size_t data = *local + kLocalHeaderSize + *local_name + *local_extra;
    if (data > zip.size() || zip.size() - data < *packed_size)
        return std::nullopt;
    const std::string_view packed = zip.substr(data, *packed_size);
    if (*method == 0)
        return packed.size() == *size ? std::optional<std::string>(packed) : std::nullopt;
    if (*method == Z_DEFLATED)
        return inflated(packed, *size);
    return std::nullopt;
}

}

bool WorkbookIsWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return false;
    const std::string_view zip(bytes);
    const std::size_t end = zip.rfind(kEndOfDirectory);
    if (end == std::string_view::npos || zip.size() - end < kEndOfDirectorySize)
        return false;
    const auto entries = number_at(zip, end + 10, 2);
    const auto directory = number_at(zip, end + 16, 4);
    if (!entries || !directory || *entries == 0)
        return false;
    std::size_t entry = *directory;
    for (std::uint32_t i = 0; i < *entries; ++i) {
        if (number_at(zip, entry, 4) != 0x02014b50u)
            return false;
        std::string name;
        const auto member = member_at(zip, entry, name);
        if (!member || (is_xml_part(name) && !xml_is_whole(*member)))
            return false;
    }
    return true;
}

}
