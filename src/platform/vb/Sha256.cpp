/*
 * Computes a SHA-256 digest over input that arrives in pieces of any size. add() gathers bytes
 * into 64-byte blocks and feeds whole ones to add_block(), which mixes them into the eight-word
 * state; what is left waits in m_pending for the next call. hex_digest() sends the closing padding
 * down the same path and then prints the state. Nothing resets the state, so one object serves one
 * message.
 */
#include "platform/vb/Sha256.h"

#include <algorithm>

namespace vb {

namespace {

constexpr std::array<std::uint32_t, 64> kRounds { 0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b,
    0x59f111f1, 0x923f82a4, 0xab1c5ed5, 0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe,
    0x9bdc06a7, 0xc19bf174, 0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc,
    0x76f988da, 0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85, 0xa2bfe8a1,
    0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070, 0x19a4c116, 0x1e376c08,
    0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3, 0x748f82ee, 0x78a5636f, 0x84c87814,
    0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2 };

// `bits` must stay within 1 to 31: a shift by 0 on one side would make the other a shift by 32,
// which is undefined for a 32-bit value.
constexpr std::uint32_t rotate_right(std::uint32_t value, int bits) { return (value >> bits) | (value << (32 - bits)); }

}

Sha256::Sha256()
    : m_state { 0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19 }
{
}

void Sha256::add_block(const unsigned char* block)
{
    // The bytes are joined highest first, whatever the machine's own byte order: 61 62 63 80
    // becomes the word 0x61626380.
    std::array<std::uint32_t, 64> words {};
    for (std::size_t i = 0; i < 16; ++i)
        words[i] = static_cast<std::uint32_t>(block[4 * i]) << 24 | static_cast<std::uint32_t>(block[4 * i + 1]) << 16
            | static_cast<std::uint32_t>(block[4 * i + 2]) << 8 | static_cast<std::uint32_t>(block[4 * i + 3]);
    for (std::size_t i = 16; i < 64; ++i) {
        const std::uint32_t s0 = rotate_right(words[i - 15], 7) ^ rotate_right(words[i - 15], 18) ^ (words[i - 15] >> 3);
        const std::uint32_t s1 = rotate_right(words[i - 2], 17) ^ rotate_right(words[i - 2], 19) ^ (words[i - 2] >> 10);
        words[i] = words[i - 16] + s0 + words[i - 7] + s1;
    }
    std::uint32_t a = m_state[0], b = m_state[1], c = m_state[2], d = m_state[3];
    std::uint32_t e = m_state[4], f = m_state[5], g = m_state[6], h = m_state[7];
    for (std::size_t i = 0; i < 64; ++i) {
        const std::uint32_t s1 = rotate_right(e, 6) ^ rotate_right(e, 11) ^ rotate_right(e, 25);
        const std::uint32_t choice = (e & f) ^ (~e & g);
        const std::uint32_t t1 = h + s1 + choice + kRounds[i] + words[i];
        const std::uint32_t s0 = rotate_right(a, 2) ^ rotate_right(a, 13) ^ rotate_right(a, 22);
        const std::uint32_t majority = (a & b) ^ (a & c) ^ (b & c);
        const std::uint32_t t2 = s0 + majority;
        // Each variable takes its neighbour's old value, so the moves run from h back to a; in
        // another order a value would be overwritten before it is passed on.
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    m_state[0] += a;
    m_state[1] += b;
    m_state[2] += c;
    m_state[3] += d;
    m_state[4] += e;
    m_state[5] += f;
    m_state[6] += g;
    m_state[7] += h;
}

void Sha256::add(std::string_view bytes)
{
    m_length += bytes.size();
    const auto* at = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t left = bytes.size();
    // A partly filled block is completed first, so that blocks follow the order of the message.
    // When the new bytes do not fill it, they just wait there: 10 pending and 20 new leave 30.
    if (m_pending_size > 0) {
        const std::size_t taken = std::min(left, m_pending.size() - m_pending_size);
        std::copy(at, at + taken, m_pending.begin() + static_cast<std::ptrdiff_t>(m_pending_size));
        m_pending_size += taken;
        at += taken;
        left -= taken;
        if (m_pending_size < m_pending.size())
            return;
        add_block(m_pending.data());
        m_pending_size = 0;
    }
    for (; left >= 64; at += 64, left -= 64)
        add_block(at);
    // Fewer than 64 bytes remain here, so m_pending is never full between calls.
    std::copy(at, at + left, m_pending.begin());
    m_pending_size = left;
}

std::string Sha256::hex_digest()
{
    // Taken before the padding is added, because add() counts the padding into m_length too.
    const std::uint64_t bits = m_length * 8;
    std::string padding(1, '\x80');
    // Zeros fill up to the last eight bytes of a block, which hold the length. With 3 bytes
    // pending, 1 + 52 + 8 bytes complete the block; with 60 pending the length no longer fits, so
    // 1 + 59 + 8 bytes run to the end of a second one. Either way add() leaves nothing pending.
    padding.append((m_pending_size < 56 ? 55 - m_pending_size : 119 - m_pending_size), '\0');
    for (int shift = 56; shift >= 0; shift -= 8)
        padding += static_cast<char>((bits >> shift) & 0xFF);
    add(padding);
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (const std::uint32_t word : m_state)
        for (int shift = 28; shift >= 0; shift -= 4)
            hex += kDigits[(word >> shift) & 0xF];
    return hex;
}

}
