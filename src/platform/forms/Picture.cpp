/*
 * Finds a picture file's format and pixel size from its leading bytes, without decoding it.
 * load_picture resolves the path, opens a FileHead and offers its bytes to each size reader in
 * turn; the first positive size makes the Picture. When no reader answers for a JPEG, FileHead
 * reads further and all the readers try again on the longer bytes. Each reader checks the length
 * before it indexes, because the be and le helpers do not.
 */
#include "platform/forms/Picture.h"

#include "platform/forms/Screen.h"
#include "platform/vb/Error.h"
#include "platform/vb/PathResolver.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <vector>

namespace forms {

namespace {

using Bytes = std::vector<unsigned char>;

// Bytes 0x01 0x02 give 258 here and 513 in le16. The caller makes sure that at + 1 lies inside the
// buffer.
std::uint32_t be16(const Bytes& b, std::size_t at) { return (b[at] << 8) | b[at + 1]; }
std::uint32_t le16(const Bytes& b, std::size_t at) { return b[at] | (b[at + 1] << 8); }
std::uint32_t be32(const Bytes& b, std::size_t at) { return (be16(b, at) << 16) | be16(b, at + 2); }
std::uint32_t le32(const Bytes& b, std::size_t at) { return le16(b, at) | (le16(b, at + 2) << 16); }

struct Size {
    int width;
    int height;
};

std::optional<Size> png_size(const Bytes& b)
{
    static const unsigned char signature[] = { 0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A };
    if (b.size() < 24 || !std::equal(std::begin(signature), std::end(signature), b.begin()))
        return std::nullopt;
    // Width and height open the IHDR chunk's data, after the 8-byte signature and the chunk's
    // 4-byte length and 4-byte type.
    return Size { static_cast<int>(be32(b, 16)), static_cast<int>(be32(b, 20)) };
}

std::optional<Size> gif_size(const Bytes& b)
{
    if (b.size() < 10 || b[0] != 'G' || b[1] != 'I' || b[2] != 'F')
        return std::nullopt;
    return Size { static_cast<int>(le16(b, 6)), static_cast<int>(le16(b, 8)) };
}

std::optional<Size> bmp_size(const Bytes& b)
{
    if (b.size() < 26 || b[0] != 'B' || b[1] != 'M')
        return std::nullopt;
    // A header of 12 bytes is the old core header, whose width and height are 16 bits each instead
    // of 32.
    if (le32(b, 14) == 12)
        return Size { static_cast<int>(le16(b, 18)), static_cast<int>(le16(b, 20)) };
    // A negative height marks rows stored from the top down, so -480 means 480 pixels.
    auto height = static_cast<std::int32_t>(le32(b, 22));
    return Size { static_cast<int>(le32(b, 18)), height < 0 ? -height : height };
}

bool is_jpeg(const Bytes& b) { return b.size() >= 4 && b[0] == 0xFF && b[1] == 0xD8; }

std::optional<Size> jpeg_size(const Bytes& b)
{
    if (!is_jpeg(b))
        return std::nullopt;
    std::size_t at = 2;
    // Running out of bytes gives no size; after a further read the walk starts again from the
    // front.
    while (at + 9 < b.size()) {
        if (b[at] != 0xFF)
            return std::nullopt;
        unsigned char marker = b[at + 1];
        // Extra 0xFF bytes may pad a marker, so move one byte on and look again.
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        // The three values left out lie in the range of frame headers but do not start a frame;
        // 0xC4, for one, holds Huffman tables.
        bool start_of_frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (start_of_frame)
            return Size { static_cast<int>(be16(b, at + 7)), static_cast<int>(be16(b, at + 5)) };
        // A segment's length counts its own two bytes but not the marker's two: from 2, a length
        // of 16 leads to the next marker at 20.
        at += 2 + be16(b, at + 2);
    }
    return std::nullopt;
}

std::optional<Size> icon_size(const Bytes& b)
{
    if (b.size() < 22 || b[0] != 0 || b[1] != 0 || b[2] != 1 || b[3] != 0 || le16(b, 4) == 0)
        return std::nullopt;
    // Each side is held in one byte, so 0 stands for 256. Only the file's first image is looked
    // at.
    return Size { b[6] == 0 ? 256 : b[6], b[7] == 0 ? 256 : b[7] };
}

// The leading bytes of a picture file, read as far as its size needs: the
// first few bytes for most formats, past its metadata for a JPEG. A wall
// of thousands of small pictures loads each, so a picture costs one small
// read, not a buffer the size of the largest metadata.
class FileHead {
public:
    explicit FileHead(const std::string& path)
        : m_fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC))
    {
        read_more();
    }
    ~FileHead()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // The destructor closes the descriptor, so a copy would close it a second time.
    FileHead(const FileHead&) = delete;
    FileHead& operator=(const FileHead&) = delete;

    bool opened() const { return m_fd >= 0; }
    const Bytes& bytes() const { return m_bytes; }

    // Reads a further piece, several times larger than the last; false at
    // the file's end or past the furthest a picture's size may lie.
    bool read_more()
    {
        const std::size_t had = m_bytes.size();
        if (m_fd < 0 || m_ended || had >= kFurthest)
            return false;
        // The totals asked for go 4, 16, 64 and 256 KB; bytes already held stay in place and only
        // the rest is read.
        const std::size_t wanted = had == 0 ? kFirstRead : std::min(had * 4, kFurthest);
        m_bytes.resize(wanted);
        std::size_t got = had;
        // pread may give less than was asked, so go on until the piece is full. The file's end, or
        // an error other than an interruption, stops all later reads too.
        while (got < wanted) {
            const ssize_t n = ::pread(m_fd, m_bytes.data() + got, wanted - got, static_cast<off_t>(got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                m_ended = true;
                break;
            }
            got += static_cast<std::size_t>(n);
        }
        // Cuts off the zeros that the resize above added past the bytes read, which the readers
        // would otherwise take for the file's content.
        m_bytes.resize(got);
        return got > had;
    }

private:
    static constexpr std::size_t kFirstRead = 4 * 1024;
    static constexpr std::size_t kFurthest = 256 * 1024; // enough for a JPEG's metadata before its frame header

    int m_fd;
    Bytes m_bytes;
    bool m_ended = false;
};

}

Picture::Picture(std::string path, int width_px, int height_px)
    : m_path(std::move(path))
    , m_width_px(width_px)
    , m_height_px(height_px)
{
}

Picture Picture::with_decoded(std::shared_ptr<const DecodedPicture> decoded) const
{
    Picture copy = *this;
    copy.m_decoded = std::move(decoded);
    return copy;
}

bool Picture::operator==(const Picture& other) const
{
    return m_path == other.m_path && m_width_px == other.m_width_px && m_height_px == other.m_height_px;
}

Twips Picture::width() const
{
    return static_cast<Twips>(m_width_px * screen().twips_per_pixel_x());
}

Twips Picture::height() const
{
    return static_cast<Twips>(m_height_px * screen().twips_per_pixel_y());
}

bool quick_to_decode(const Picture& picture)
{
    constexpr long kQuickPixels = 512 * 512;
    return static_cast<long>(picture.width_px()) * picture.height_px() <= kQuickPixels;
}

Picture load_picture(const std::string& path)
{
    if (path.empty())
        return {};
    const std::string resolved = vb::resolve_unambiguous(path);
    FileHead head(resolved);
    if (!head.opened())
        vb::raise(53, "File not found");
    for (;;) {
        for (auto reader : { png_size, gif_size, bmp_size, jpeg_size, icon_size }) {
            // A size of zero or less counts as no answer, which also turns away 32-bit sides too
            // large for an int.
            if (auto size = reader(head.bytes()); size && size->width > 0 && size->height > 0)
                return Picture(resolved, size->width, size->height);
        }
        // Only a JPEG keeps its size further in, after its metadata.
        if (!is_jpeg(head.bytes()) || !head.read_more())
            vb::raise(481, "Invalid picture");
    }
}

}
