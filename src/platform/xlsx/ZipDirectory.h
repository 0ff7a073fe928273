#pragma once

// Reading the zip files a workbook is packed in: the members its central
// directory lists, and their contents. Private to the workbook code.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace xlsx::zip {

inline constexpr std::size_t kEndOfDirectorySize = 22;
inline constexpr std::size_t kDirectoryEntrySize = 46;
inline constexpr std::size_t kLocalHeaderSize = 30;
inline constexpr std::uint32_t kStored = 0;
inline constexpr std::uint32_t kDeflated = 8;

// One member as the central directory lists it, with where its pieces lie
// in the file.
struct Member {
    std::string name;
    std::size_t directory_entry = 0; // its central directory entry
    std::size_t directory_entry_size = 0; // with name, extra field and comment
    std::size_t local_header = 0;
    std::size_t data = 0; // its packed bytes, after the local header
    std::uint32_t flags = 0;
    std::uint32_t method = 0;
    std::uint32_t packed_size = 0;
    std::uint32_t size = 0;
};

struct Directory {
    std::vector<Member> members; // in the central directory's order
    std::size_t end_record = 0; // where the end of central directory record begins
};

// The member named so; nullptr when there is none.
const Member* find_member(const Directory& directory, std::string_view name);

// A little-endian number of `bytes` bytes at `at`, or nothing past the end.
std::optional<std::uint32_t> number_at(std::string_view data, std::size_t at, int bytes);

// The members of a zip file held in memory; nothing when its directory, or
// a member's local header or packed bytes, lie outside it.
std::optional<Directory> read_directory(std::string_view zip);

// A member's content, unpacked; nothing when it is packed in a way this
// reader does not know or does not unpack to its listed size.
std::optional<std::string> unpacked(std::string_view zip, const Member& member);

// Unpacks a member piece by piece, each piece handed to `sink` as it comes,
// so no more than a piece is held; false as unpacked() gives nothing.
bool unpack_in_pieces(std::string_view zip, const Member& member, const std::function<void(std::string_view)>& sink);

// A file's whole content; nothing when it cannot be read.
std::optional<std::string> file_bytes(const std::string& path);

// A file mapped read-only: its bytes are read from disk as they are looked
// at, so a large workbook is read through without being held in memory.
class MappedFile {
public:
    explicit MappedFile(const std::string& path);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    // Nothing when the file cannot be opened or mapped; empty when it is.
    const std::optional<std::string_view>& bytes() const { return m_bytes; }

private:
    std::optional<std::string_view> m_bytes;
    void* m_map = nullptr;
    std::size_t m_size = 0;
};

}
