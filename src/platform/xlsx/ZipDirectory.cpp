/*
 * Finds the end record of a zip held in memory, follows its offset to the central directory and
 * turns each entry there into a Member. A single damaged entry fails the whole directory, so a
 * Directory that is returned has the packed range of each member inside the buffer, and the
 * unpacking functions rely on that. Members hold offsets rather than views, so unpacking must be
 * given the same bytes the directory was read from. Those bytes can be a string from file_bytes or
 * the view of a MappedFile.
 */
#include "platform/xlsx/ZipDirectory.h"

#include <zlib.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

namespace xlsx::zip {

namespace {

constexpr std::string_view kEndOfDirectory { "PK\x05\x06", 4 };
// Signatures are compared as little-endian numbers: the bytes 'P', 'K', 1, 2 read as 0x02014b50.
constexpr std::uint32_t kDirectoryEntrySignature = 0x02014b50u;
constexpr std::uint32_t kLocalHeaderSignature = 0x04034b50u;

// 256 KiB: the output buffer when inflating, and the longest slice of a stored member given to a
// sink.
constexpr std::size_t kPiece = 1 << 18;

// Inflates `packed` piece by piece; true when it ends where its stream does
// and unpacks to `size` bytes.
bool inflate_in_pieces(std::string_view packed, std::uint32_t size, const std::function<void(std::string_view)>& sink)
{
    z_stream stream {};
    // Negative window bits select raw deflate, with no zlib header or trailer, which is how zip
    // members are packed.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return false;
    std::string piece(kPiece, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    stream.avail_in = static_cast<uInt>(packed.size());
    int rc = Z_OK;
    // All input is supplied up front, so a stream cut short ends the loop with Z_BUF_ERROR once
    // nothing more can be unpacked.
    while (rc == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(piece.data());
        stream.avail_out = static_cast<uInt>(piece.size());
        rc = inflate(&stream, Z_NO_FLUSH);
        const std::size_t out = piece.size() - stream.avail_out;
        // The total is tested before the sink is called, so a sink never gets more than `size`
        // bytes. It may still have received earlier pieces when the result is false.
        if (out > 0 && stream.total_out <= size)
            sink(std::string_view(piece.data(), out));
        if (stream.total_out > size)
            break;
    }
    const bool whole = rc == Z_STREAM_END && stream.total_out == size;
    inflateEnd(&stream);
    return whole;
}

// The member whose central directory entry begins at `entry`; nothing when
// the entry or its local header is damaged.
std::optional<Member> member_at(std::string_view zip, std::size_t entry)
{
    // Also true when the entry lies outside the file, since an empty optional differs from any
    // number; the subtraction from zip.size() below therefore cannot wrap.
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
    // The local header has its own name and extra lengths, which can differ from the central
    // entry's, and the data position depends on them: a header at 0 with a 19-byte name and no
    // extra field puts the data at 30 + 19 = 49.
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
    // The position is tested first, so that the subtraction cannot wrap.
    if (member.data > zip.size() || zip.size() - member.data < member.packed_size)
        return std::nullopt;
    return member;
}

}

// Compares names exactly and returns the first match among duplicates. The pointer is into
// directory.members and lasts only as long as that vector stays unchanged.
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
    // Goes from the highest byte down; the cast keeps bytes above 0x7F from being sign-extended
    // into the rest. `bytes` may be at most 4 for the value to fit.
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(data[at + static_cast<std::size_t>(i)]);
    return value;
}

std::optional<Directory> read_directory(std::string_view zip)
{
    Directory directory;
    // Searched from the back, because the record closes the file with at most its own comment
    // after it.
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
        // Entries lie back to back, so the full length of this one, extra field and comment
        // included, leads to the next.
        entry += member->directory_entry_size;
        directory.members.push_back(std::move(*member));
    }
    return directory;
}

bool unpack_in_pieces(std::string_view zip, const Member& member, const std::function<void(std::string_view)>& sink)
{
    const std::string_view packed = zip.substr(member.data, member.packed_size);
    if (member.method == kStored) {
        // Stored data is its own content, so the two listed sizes must agree. An empty member
        // succeeds without a call to the sink.
        if (packed.size() != member.size)
            return false;
        for (std::size_t at = 0; at < packed.size(); at += kPiece)
            sink(packed.substr(at, kPiece));
        return true;
    }
    return member.method == kDeflated && inflate_in_pieces(packed, member.size, sink);
}

std::optional<std::string> unpacked(std::string_view zip, const Member& member)
{
    std::string content;
    content.reserve(member.size);
    // Appending stays within the reserved size, and content from a failed unpacking is dropped.
    if (!unpack_in_pieces(zip, member, [&](std::string_view piece) { content.append(piece); }))
        return std::nullopt;
    return content;
}

std::optional<std::string> file_bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that did not open reads as no bytes, so is_open() is what tells it from an empty one.
    if (!in.is_open() || in.bad())
        return std::nullopt;
    return bytes;
}

MappedFile::MappedFile(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat status {};
    // Only a regular file's size tells how much there is to map. mmap refuses a length of zero, so
    // an empty file gets an empty view and no mapping. The mapping stays valid after the
    // descriptor is closed.
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
        m_size = static_cast<std::size_t>(status.st_size);
        if (m_size == 0)
            m_bytes.emplace();
        else if (void* map = ::mmap(nullptr, m_size, PROT_READ, MAP_PRIVATE, fd, 0); map != MAP_FAILED) {
            ::madvise(map, m_size, MADV_SEQUENTIAL);
            m_map = map;
            m_bytes.emplace(static_cast<const char*>(map), m_size);
        }
    }
    ::close(fd);
}

// Views obtained from bytes() must not be used after this; m_map is set only when mmap succeeded.
MappedFile::~MappedFile()
{
    if (m_map)
        ::munmap(m_map, m_size);
}

}
