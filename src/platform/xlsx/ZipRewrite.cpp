/*
 * Builds the new zip in memory: each member's local header and packed data are appended in central
 * directory order, while the directory entries gather in a second string with their new offsets.
 * That string and the end record follow the last member. The replacement is packed and its
 * checksum taken before the copying starts, so both of its headers can be patched as they are
 * copied.
 */
#include "platform/xlsx/ZipRewrite.h"

#include "platform/xlsx/ZipDirectory.h"

#include <zlib.h>

#include <cstdint>
#include <limits>

namespace xlsx {

namespace {

// The member's checksum and sizes are then written after its data, and its
// local header holds zeros; this writer does not follow them.
constexpr std::uint32_t kSizesAfterData = 1u << 3;
// Byte positions counted from the start of the local header, the directory entry or the end
// record.
constexpr std::size_t kLocalHeaderChecksum = 14;
constexpr std::size_t kDirectoryEntryChecksum = 16;
constexpr std::size_t kDirectoryEntryOffset = 42;
constexpr std::size_t kEndRecordDirectoryLength = 12;
constexpr std::size_t kEndRecordDirectoryOffset = 16;

bool fits_in_32_bits(std::size_t value) { return value <= std::numeric_limits<std::uint32_t>::max(); }

// Overwrites four bytes in place, lowest first: 0x01020304 becomes 04 03 02 01. Higher bits are
// dropped, hence the fits_in_32_bits tests in ZipWithMemberReplaced.
void put_number(std::string& bytes, std::size_t at, std::size_t value)
{
    for (std::size_t i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Checksum, packed size and size, as both headers hold them in a row.
void put_checksum_and_sizes(std::string& header, std::size_t at, std::uint32_t checksum, std::size_t packed,
    std::size_t size)
{
    put_number(header, at, checksum);
    put_number(header, at + 4, packed);
    put_number(header, at + 8, size);
}

std::optional<std::string> deflated(std::string_view content)
{
    z_stream stream {};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return std::nullopt;
    // deflateBound gives room for the worst case, so one call with Z_FINISH can complete the
    // stream; any result but Z_STREAM_END counts as failure.
    std::string out(deflateBound(&stream, static_cast<uLong>(content.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.data()));
    stream.avail_in = static_cast<uInt>(content.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int rc = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return rc == Z_STREAM_END ? std::optional<std::string>(std::move(out)) : std::nullopt;
}

// Keeps the member's packing method, so the method field in both headers stays true without being
// rewritten.
std::optional<std::string> packed_like(const zip::Member& member, std::string_view content)
{
    if (member.method == zip::kStored)
        return std::string(content);
    if (member.method == zip::kDeflated)
        return deflated(content);
    return std::nullopt;
}

}

std::optional<std::string> ZipWithMemberReplaced(std::string_view zip, std::string_view name, std::string_view content)
{
    const auto directory = zip::read_directory(zip);
    if (!directory || !fits_in_32_bits(content.size()))
        return std::nullopt;
    const zip::Member* replaced = zip::find_member(*directory, name);
    if (!replaced)
        return std::nullopt;
    const auto packed = packed_like(*replaced, content);
    if (!packed)
        return std::nullopt;
    // Zip checksums cover the unpacked content, not the packed bytes.
    const auto checksum = static_cast<std::uint32_t>(
        crc32_z(crc32_z(0, nullptr, 0), reinterpret_cast<const Bytef*>(content.data()), content.size()));

    std::string out;
    out.reserve(zip.size() + packed->size());
    std::string central;
    for (const zip::Member& member : directory->members) {
        if ((member.flags & kSizesAfterData) != 0 || !fits_in_32_bits(out.size()))
            return std::nullopt;
        std::string local(zip.substr(member.local_header, member.data - member.local_header));
        std::string entry(zip.substr(member.directory_entry, member.directory_entry_size));
        // Nothing of this member is in `out` yet, so its size is where the local header will
        // begin: after a first member of 49 header and 200 data bytes, the second gets 249.
        put_number(entry, kDirectoryEntryOffset, out.size());
        std::string_view data = zip.substr(member.data, member.packed_size);
        // Compared by address, so of several members with the same name only the one find_member
        // returned changes.
        if (&member == replaced) {
            put_checksum_and_sizes(local, kLocalHeaderChecksum, checksum, packed->size(), content.size());
            put_checksum_and_sizes(entry, kDirectoryEntryChecksum, checksum, packed->size(), content.size());
            data = *packed;
        }
        out += local;
        out += data;
        central += entry;
    }
    // The sum bounds the directory's offset and length, and the replaced member's packed size too,
    // as that data is already in `out`.
    if (!fits_in_32_bits(out.size() + central.size()))
        return std::nullopt;
    // Taken to the end of the file, so a zip comment is kept. The entry counts still hold, as
    // members are neither added nor removed.
    std::string end(zip.substr(directory->end_record));
    put_number(end, kEndRecordDirectoryLength, central.size());
    put_number(end, kEndRecordDirectoryOffset, out.size());
    out += central;
    out += end;
    return out;
}

}
