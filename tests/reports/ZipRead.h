#pragma once

// Reads one member of a zip file (stored or deflated), enough to look into
// the workbooks the tests write.

#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace reports::testing {

inline std::uint32_t le(const std::string& b, std::size_t at, int bytes)
{
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(b.at(at + static_cast<std::size_t>(i)));
    return v;
}

inline std::string zip_member(const std::string& path, const std::string& name)
{
    std::ifstream in(path, std::ios::binary);
    const std::string zip((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t eocd = zip.rfind(std::string("PK\x05\x06", 4));
    if (eocd == std::string::npos)
        throw std::runtime_error("not a zip file");
    const std::size_t entries = le(zip, eocd + 10, 2);
    std::size_t at = le(zip, eocd + 16, 4);
    for (std::size_t i = 0; i < entries; ++i) {
        const std::uint32_t method = le(zip, at + 10, 2);
        const std::uint32_t packed = le(zip, at + 20, 4);
        const std::uint32_t size = le(zip, at + 24, 4);
        const std::uint32_t name_len = le(zip, at + 28, 2);
        const std::uint32_t extra = le(zip, at + 30, 2);
        const std::uint32_t comment = le(zip, at + 32, 2);
        const std::uint32_t local = le(zip, at + 42, 4);
        if (zip.substr(at + 46, name_len) == name) {
            const std::size_t data = local + 30 + le(zip, local + 26, 2) + le(zip, local + 28, 2);
            if (method == 0)
                return zip.substr(data, size);
            std::string out(size, '\0');
            z_stream s {};
            inflateInit2(&s, -MAX_WBITS);
            s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zip.data() + data));
            s.avail_in = packed;
            s.next_out = reinterpret_cast<Bytef*>(out.data());
            s.avail_out = size;
            inflate(&s, Z_FINISH);
            inflateEnd(&s);
            return out;
        }
        at += 46 + name_len + extra + comment;
    }
    throw std::runtime_error("no member " + name);
}

}
