#include "platform/forms/Picture.h"

#include "platform/forms/Screen.h"
#include "platform/vb/Error.h"
#include "platform/vb/PathResolver.h"

#include <cstdint>
#include <fstream>
#include <optional>
#include <vector>

namespace forms {

namespace {

using Bytes = std::vector<unsigned char>;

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
    if (le32(b, 14) == 12)
        return Size { static_cast<int>(le16(b, 18)), static_cast<int>(le16(b, 20)) };
    auto height = static_cast<std::int32_t>(le32(b, 22));
    return Size { static_cast<int>(le32(b, 18)), height < 0 ? -height : height };
}

std::optional<Size> jpeg_size(const Bytes& b)
{
    if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8)
        return std::nullopt;
    std::size_t at = 2;
    while (at + 9 < b.size()) {
        if (b[at] != 0xFF)
            return std::nullopt;
        unsigned char marker = b[at + 1];
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        bool start_of_frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (start_of_frame)
            return Size { static_cast<int>(be16(b, at + 7)), static_cast<int>(be16(b, at + 5)) };
        at += 2 + be16(b, at + 2);
    }
    return std::nullopt;
}

std::optional<Size> icon_size(const Bytes& b)
{
    if (b.size() < 22 || b[0] != 0 || b[1] != 0 || b[2] != 1 || b[3] != 0 || le16(b, 4) == 0)
        return std::nullopt;
    return Size { b[6] == 0 ? 256 : b[6], b[7] == 0 ? 256 : b[7] };
}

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

Picture load_picture(const std::string& path)
{
    if (path.empty())
        return {};
    const std::string resolved = vb::resolve_unambiguous(path);
    std::ifstream file(resolved, std::ios::binary);
    if (!file)
        vb::raise(53, "File not found");
    Bytes bytes(256 * 1024); // enough for a JPEG's metadata before its frame header
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(file.gcount()));
    for (auto reader : { png_size, gif_size, bmp_size, jpeg_size, icon_size }) {
        if (auto size = reader(bytes); size && size->width > 0 && size->height > 0)
            return Picture(resolved, size->width, size->height);
    }
    vb::raise(481, "Invalid picture");
}

}
