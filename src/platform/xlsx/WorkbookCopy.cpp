#include "platform/xlsx/WorkbookCopy.h"

#include "platform/xlsx/EmptyTexts.h"
#include "platform/xlsx/WorkbookCheck.h"
#include "platform/xlsx/ZipDirectory.h"

#include <fcntl.h>
#include <unistd.h>

#include <zlib.h>

#include <cerrno>
#include <cstdint>
#include <limits>

namespace xlsx {

namespace {

// This flag bit says that the checksum and sizes follow the data. The offsets below count from the
// start of the record each is named after.
constexpr std::uint32_t kSizesAfterData = 1u << 3;
constexpr std::size_t kLocalHeaderFlags = 6;
constexpr std::size_t kDirectoryEntryFlags = 8;
constexpr std::size_t kLocalHeaderChecksum = 14;
constexpr std::size_t kDirectoryEntryChecksum = 16;
constexpr std::size_t kDirectoryEntryOffset = 42;
constexpr std::size_t kEndRecordDirectoryLength = 12;
constexpr std::size_t kEndRecordDirectoryOffset = 16;
constexpr std::string_view kDataDescriptorSignature { "PK\x07\x08", 4 };
// Fast packing: the rewritten member is packed a second time, after the
// library packed it once, and level 3 keeps it within a tenth of the size
// level 6 gives at a third of the time.
constexpr int kPackingLevel = 3;
constexpr std::size_t kPiece = 1 << 18;

bool fits_in_32_bits(std::size_t value) { return value <= std::numeric_limits<std::uint32_t>::max(); }

// Overwrites in place, lowest byte first as zip stores numbers: 300 in two bytes becomes 44, 1.
// The string must already reach past the field.
void put_number(std::string& bytes, std::size_t at, std::size_t value, int size = 4)
{
    for (int i = 0; i < size; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The three fields lie side by side in this order in a local header, a directory entry and a data
// descriptor, so only the starting offset differs.
void put_checksum_and_sizes(std::string& header, std::size_t at, std::uint32_t checksum, std::size_t packed,
    std::size_t size)
{
    put_number(header, at, checksum);
    put_number(header, at + 4, packed);
    put_number(header, at + 8, size);
}

// The file written, sequentially; remembers the first failure.
class Output {
public:
    // Without O_CREAT a missing file is an error, not a new file; an existing one is emptied at
    // once.
    explicit Output(const std::string& path)
        : m_fd(::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC))
        , m_error(m_fd < 0 ? errno : 0)
    {
    }
    ~Output()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    void write(std::string_view bytes)
    {
        // Counted even after a failure, so offsets taken from written() mean something only if
        // finish() returns true.
        m_written += bytes.size();
        while (m_ok && !bytes.empty()) {
            const ssize_t n = ::write(m_fd, bytes.data(), bytes.size());
            if (n < 0 && errno == EINTR)
                continue;
            // A write that takes nothing is made an I/O error, since retrying it could loop
            // forever.
            if (n <= 0)
                fail(n < 0 ? errno : EIO);
            else
                bytes.remove_prefix(static_cast<std::size_t>(n));
        }
    }
    std::size_t written() const { return m_written; }
    // The system's error number of the first write that failed; 0 if none.
    int error() const { return m_error; }
    // Flushed to disk and closed.
    bool finish()
    {
        // A full or failing disk may show up only at the flush or the close, so both can still
        // turn the result to false.
        if (m_ok && m_fd >= 0 && ::fsync(m_fd) != 0)
            fail(errno);
        if (m_fd >= 0 && ::close(m_fd) != 0)
            fail(errno);
        // Keeps the destructor from closing the descriptor a second time, when the number may
        // belong to another file.
        m_fd = -1;
        return m_ok;
    }

private:
    void fail(int error_number)
    {
        if (m_ok)
            m_error = error_number;
        m_ok = false;
    }

    // Has to stay ahead of m_error and m_ok, which are initialised from it in the order of
    // declaration.
    int m_fd;
    int m_error;
    bool m_ok = m_fd >= 0;
    std::size_t m_written = 0;
};

// Packs what it is fed into the output, deflated, keeping the checksum and
// sizes of what it was fed.
class Packer {
public:
    explicit Packer(Output& out)
        : m_out(out)
        , m_piece(kPiece, '\0')
    {
        // Negative window bits give raw deflate data without zlib's own header and trailer, the
        // form a zip member holds.
        m_ok = deflateInit2(&m_stream, kPackingLevel, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK;
    }
    ~Packer() { deflateEnd(&m_stream); }
    Packer(const Packer&) = delete;
    Packer& operator=(const Packer&) = delete;

    void feed(std::string_view content)
    {
        m_checksum = crc32_z(m_checksum, reinterpret_cast<const Bytef*>(content.data()), content.size());
        m_size += content.size();
        pack(content, Z_NO_FLUSH);
    }
    bool finish() { return pack({}, Z_FINISH) == Z_STREAM_END && m_ok; }

    std::uint32_t checksum() const { return static_cast<std::uint32_t>(m_checksum); }
    std::size_t size() const { return m_size; }
    std::size_t packed_size() const { return m_packed; }

private:
    int pack(std::string_view content, int flush)
    {
        m_stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.data()));
        m_stream.avail_in = static_cast<uInt>(content.size());
        int rc = Z_OK;
        // A full buffer may mean that more output is waiting, so deflate runs again until it
        // leaves room. If nothing was waiting after all, it answers Z_BUF_ERROR, which ends the
        // loop and is not counted as a failure.
        do {
            m_stream.next_out = reinterpret_cast<Bytef*>(m_piece.data());
            m_stream.avail_out = static_cast<uInt>(m_piece.size());
            rc = deflate(&m_stream, flush);
            const std::size_t out = m_piece.size() - m_stream.avail_out;
            m_packed += out;
            m_out.write(std::string_view(m_piece.data(), out));
        } while (m_ok && rc == Z_OK && m_stream.avail_out == 0);
        if (rc == Z_STREAM_ERROR)
            m_ok = false;
        return rc;
    }

    Output& m_out;
    z_stream m_stream {};
    std::string m_piece;
    bool m_ok = false;
    uLong m_checksum = crc32_z(0, nullptr, 0);
    std::size_t m_size = 0;
    std::size_t m_packed = 0;
};

// Tells `progress` how far a member has been unpacked, as the share of the
// file read.
class Reading {
public:
    Reading(std::string_view zip, const zip::Member& member, const std::function<void(double)>& progress)
        : m_zip_size(static_cast<double>(zip.size()))
        , m_member(member)
        , m_progress(progress)
    {
    }
    // Data starting at byte 1000 of a 2000-byte file, packed into 400 bytes and half unpacked,
    // gives (1000 + 0.5 x 400) / 2000 = 0.6. An empty member counts as fully read, which avoids
    // dividing by zero.
    void unpacked(std::size_t bytes)
    {
        m_unpacked += bytes;
        const double share = m_member.size == 0 ? 1 : static_cast<double>(m_unpacked) / m_member.size;
        m_progress((static_cast<double>(m_member.data) + share * m_member.packed_size) / m_zip_size);
    }

private:
    double m_zip_size;
    const zip::Member& m_member;
    const std::function<void(double)>& m_progress;
    std::size_t m_unpacked = 0;
};

// Writes the member unpacked, emptied of stand-ins and packed anew, with a
// data descriptor after it; `local` and `entry` are its headers, which get
// the flag, checksum and sizes.
bool write_emptied(std::string_view zip, const zip::Member& member, std::string local, std::string& entry,
    Output& out, Reading& reading)
{
    // The new sizes are unknown until the data is packed and the output never seeks back, so the
    // header carries zeros and the flag that points to the descriptor.
    put_number(local, kLocalHeaderFlags, member.flags | kSizesAfterData, 2);
    put_checksum_and_sizes(local, kLocalHeaderChecksum, 0, 0, 0);
    out.write(local);
    Packer packer(out);
    StandInEmptier emptier([&](std::string_view piece) { packer.feed(piece); });
    const bool unpacked = UnpackWhole(zip, member, [&](std::string_view piece) {
        emptier.feed(piece);
        reading.unpacked(piece.size());
    });
    // Comes before packer.finish(), so that whatever the emptier passes on as it ends still
    // reaches the deflate stream.
    emptier.finish();
    if (!unpacked || !packer.finish() || !fits_in_32_bits(packer.packed_size())
        || !fits_in_32_bits(packer.size()))
        return false;
    std::string descriptor(kDataDescriptorSignature);
    // Four bytes of signature, then checksum, packed size and size at 4, 8 and 12.
    descriptor.resize(16);
    put_checksum_and_sizes(descriptor, 4, packer.checksum(), packer.packed_size(), packer.size());
    out.write(descriptor);
    put_number(entry, kDirectoryEntryFlags, member.flags | kSizesAfterData, 2);
    put_checksum_and_sizes(entry, kDirectoryEntryChecksum, packer.checksum(), packer.packed_size(), packer.size());
    return true;
}

// The members, the central directory and its end record, into `out`;
// false when a member cannot be copied as it is.
bool copy_members(std::string_view zip, const zip::Directory& directory, std::string_view emptied,
    const std::function<void(double)>& progress, Output& out)
{
    std::string central;
    for (const zip::Member& member : directory.members) {
        // Only the header and the packed data are copied, so a descriptor behind the data would be
        // lost; such a member makes the copy fail. An offset beyond 32 bits would not fit its
        // directory field.
        if ((member.flags & kSizesAfterData) != 0 || !fits_in_32_bits(out.written()))
            return false;
        std::string local(zip.substr(member.local_header, member.data - member.local_header));
        std::string entry(zip.substr(member.directory_entry, member.directory_entry_size));
        // Read before any of this member is written, while the output still stands where its local
        // header will begin.
        put_number(entry, kDirectoryEntryOffset, out.written());
        Reading reading(zip, member, progress);
        if (member.name == emptied) {
            if (!write_emptied(zip, member, std::move(local), entry, out, reading))
                return false;
        } else {
            // Unpacked only to check it and to report progress; nothing is written for a member
            // that is cut short.
            if (!UnpackWhole(zip, member, [&](std::string_view piece) { reading.unpacked(piece.size()); }))
                return false;
            out.write(local);
            out.write(zip.substr(member.data, member.packed_size));
        }
        central += entry;
    }
    if (!fits_in_32_bits(out.written() + central.size()))
        return false;
    // The member counts in the end record stay right because each member contributes exactly one
    // entry; only the directory's length and offset change.
    std::string end(zip.substr(directory.end_record));
    put_number(end, kEndRecordDirectoryLength, central.size());
    // Must be set before the directory is written, as written() is its starting offset only until
    // then.
    put_number(end, kEndRecordDirectoryOffset, out.written());
    out.write(central);
    out.write(end);
    return true;
}

}

CopyOutcome CopyWorkbook(const std::string& from, const std::string& to, std::string_view emptied,
    const std::function<void(double)>& progress)
{
    const zip::MappedFile file(from);
    const auto& bytes = file.bytes();
    const auto directory = bytes ? zip::read_directory(*bytes) : std::nullopt;
    if (!directory || directory->members.empty())
        return {};
    Output out(to);
    const bool copied = copy_members(*bytes, *directory, emptied, progress, out);
    // Braces evaluate left to right, so error() is read after the flush and close have had their
    // chance to fail. finish() stands first in the condition to run even when the copying failed.
    return { out.finish() && copied, out.error() };
}

}
