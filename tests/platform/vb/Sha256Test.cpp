/*
 * Feeds known inputs to the incremental hash and compares the hex text with fixed digests. Each
 * case builds a new digest object for each piece size, so no state carries over between checks.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/vb/Sha256.h"

namespace vb {
namespace {

std::string digest_of(const std::string& bytes, std::size_t piece)
{
    // The piece size must not be zero, or the loop would never advance. Empty input skips add
    // entirely, and substr shortens the last piece to what is left.
    Sha256 digest;
    for (std::size_t at = 0; at < bytes.size(); at += piece)
        digest.add(std::string_view(bytes).substr(at, piece));
    return digest.hex_digest();
}

// The published test vectors, handed over whole and in pieces of every
// size that crosses the 64-byte blocks differently.
TEST(Sha256Test, GivesThePublishedDigestsHoweverTheBytesArePieced)
{
    struct Case {
        std::string bytes;
        const char* digest;
    };
    const Case cases[] = {
        { "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855" },
        { "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad" },
        { "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1" },
        { std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0" },
    };
    for (const Case& c : cases) {
        // The prefix keeps the million-letter case from flooding a failure message.
        SCOPED_TRACE(c.bytes.substr(0, 60));
        for (const std::size_t piece : { std::size_t { 1000000 }, std::size_t { 1 }, std::size_t { 55 },
                 std::size_t { 63 }, std::size_t { 64 }, std::size_t { 65 } })
            EXPECT_EQ(digest_of(c.bytes, piece), c.digest) << piece;
    }
}

}
}
