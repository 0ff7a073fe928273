#include "platform/xlsx/ZipDirectory.h"

#include <zlib.h>

#include <fstream>
#include <iterator>

namespace xlsx::zip {

namespace {

constexpr std::string_view kEndOfDirectory { "PK\x05\x06", 4 };
constexpr std::uint32_t kDirectoryEntrySignature = 0x02014b50u;
constexpr std::uint32_t kLocalHeaderSignature = 0x04034b50u;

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

// The member whose central directory entry begins at `entry`; nothing when
// the entry or its local header is damaged.
std::optional<Member> member_at(std::string_view zip, std::size_t entry)
{
    if (number_at(zip, entry, 4) != kDirectoryEntrySignature)
        return std::nullopt;
    const auto flags = number_at(zip, entry + 8, 2);
    const auto method = number_at(zip, entry + 10, 2);
    const auto packed_size = number_at(zip, entry + 20, 4);
    const auto size = number_at(zip, entry + 24, 4);
    const auto name_length = number_at(zip, entry + 28, 2);
    const auto extra_length = number_at(zip, entry + 30, 2);
    const auto comment_length = number_at(zip, entry + 32, 2);
    const auto local = number_at(zip, entry + 42, 4);
    if (!flags || !method || !packed_size || !size || !name_length || !extra_length || !comment_length || !local
        || zip.size() - entry < kDirectoryEntrySize + *name_length)
        return std::nullopt;
    const auto local_name = number_at(zip, *local + 26, 2);
    const auto local_extra = number_at(zip, *local + 28, 2);
    if (number_at(zip, *local, 4) != kLocalHeaderSignature || !local_name || !local_extra)
        return std::nullopt;
    Member member;
    member.name = std::string(zip.substr(entry + kDirectoryEntrySize, *name_length));
    member.directory_entry = entry;
    member.directory_entry_size = kDirectoryEntrySize + *name_length + *extra_length + *comment_length;
    member.local_header = *local;
    member.data = *local + kLocalHeaderSize + *local_name + *local_extra;
    member.flags = *flags;
    member.method = *method;
    member.packed_size = *packed_size;
    member.size = *size;
    if (member.data > zip.size() || zip.size() - member.data < member.packed_size)
        return std::nullopt;
    return member;
}

}

const Member* find_member(const Directory& directory, std::string_view name)
{
    for (const Member& member : directory.members)
        if (member.name == name)
            return &member;
    return nullptr;
}

std::optional<std::uint32_t> number_at(std::string_view data, std::size_t at, int bytes)
{
    if (at > data.size() || data.size() - at < static_cast<std::size_t>(bytes))
        return std::nullopt;
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(data[at + static_cast<std::size_t>(i)]);
    return value;
}

std::optional<Directory> read_directory(std::string_view zip)
{
    Directory directory;
    directory.end_record = zip.rfind(kEndOfDirectory);
    if (directory.end_record == std::string_view::npos || zip.size() - directory.end_record < kEndOfDirectorySize)
        return std::nullopt;
    const auto entries = number_at(zip, directory.end_record + 10, 2);
    const auto start = number_at(zip, directory.end_record + 16, 4);
    if (!entries || !start)
        return std::nullopt;
    std::size_t entry = *start;
    for (std::uint32_t i = 0; i < *entries; ++i) {
        auto member = member_at(zip, entry);
        if (!member)
            return std::nullopt;
        entry += member->directory_entry_size;
        directory.members.push_back(std::move(*member));
    }
    return directory;
}

std::optional<std::string> unpacked(std::string_view zip, const Member& member)
{
    const std::string_view packed = zip.substr(member.data, member.packed_size);
    if (member.method == kStored)
        return packed.size() == member.size ? std::optional<std::string>(packed) : std::nullopt;
    if (member.method == kDeflated)
        return inflated(packed, member.size);
    return std::nullopt;
}

std::optional<std::string> file_bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.is_open() || in.bad())
        return std::nullopt;
    return bytes;
}

}
