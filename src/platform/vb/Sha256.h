#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vb {

// The SHA-256 digest of bytes handed over in pieces, for binding a record
// the program keeps to what it stands for: nobody can make other bytes
// that give the same digest.
class Sha256 {
public:
    Sha256();
    void add(std::string_view bytes);
    // The digest as 64 lower-case hexadecimal digits; the object is spent.
    std::string hex_digest();

private:
    void add_block(const unsigned char* block);

    std::array<std::uint32_t, 8> m_state;
    std::array<unsigned char, 64> m_pending {};
    std::size_t m_pending_size { 0 };
    std::uint64_t m_length { 0 };
};

}
