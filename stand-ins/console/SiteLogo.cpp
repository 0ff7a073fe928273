/*
 * Builds a whole uncompressed bitmap in memory, then writes it out in one go. The header fields go
 * through two helpers that put the low byte first on any machine, so the order of those calls is
 * the file layout.
 */
#include "stand-ins/console/SiteLogo.h"

#include <cstdint>
#include <string>

#include "platform/vb/ReplacingFile.h"

namespace console {

namespace {

void put16(std::string& out, std::uint16_t value)
{
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8);
}

void put32(std::string& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out += static_cast<char>((value >> shift) & 0xFF);
}

}

void write_logo(const std::string& path)
{
    // 85 x 62 pixels: the logo box's 1275 x 930 twips at 15 twips a pixel.
    constexpr int width = 85;
    constexpr int height = 62;
    // Bitmap rows take a multiple of four bytes: 85 pixels need 255, rounded up to 256, so the
    // size field holds 54 + 256 * 62 = 15926.
    constexpr int row_size = (width * 3 + 3) / 4 * 4;
    std::string bmp;
    bmp += "BM";
    put32(bmp, 54 + row_size * height);
    put32(bmp, 0);
    put32(bmp, 54);
    put32(bmp, 40);
    put32(bmp, width);
    put32(bmp, height);
    put16(bmp, 1);
    put16(bmp, 24);
    put32(bmp, 0);
    put32(bmp, row_size * height);
    put32(bmp, 2835);
    put32(bmp, 2835);
    put32(bmp, 0);
    put32(bmp, 0);
    for (int y = 0; y < height; ++y) {
        std::string row;
        for (int x = 0; x < width; ++x) {
            // A white field with a dark blue band across its middle (blue, green, red).
            const bool band = y > height / 3 && y < 2 * height / 3;
            // The explicit length keeps the zero bytes, at which the literal would otherwise end.
            row += band ? std::string("\x80\x00\x00", 3) : std::string("\xFF\xFF\xFF", 3);
        }
        row.resize(row_size, '\0');
        bmp += row;
    }
    vb::ReplacingFile file(path);
    file.write(bmp);
    file.commit();
}

}
