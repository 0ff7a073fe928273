#include <gtest/gtest.h>

#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"

TEST(Cp1252Test, ChrAndAscUseTheWindowsCodePage)
{
    const struct {
        int code;
        std::string text;
    } cases[] = {
        { 153, "™" }, { 183, "·" }, { 177, "±" }, { 128, "€" }, { 150, "–" }, { 65, "A" }, { 233, "é" },
        { 13, "\r" }, { 0, std::string(1, '\0') },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(vb::Chr(c.code), c.text);
        EXPECT_EQ(vb::Asc(vb::Chr(c.code)), c.code);
    }
    EXPECT_EQ(vb::Asc("™ and more"), 153);
    EXPECT_EQ(vb::Asc("中"), '?');
    EXPECT_THROW(vb::Chr(256), vb::Error);
    EXPECT_THROW(vb::Asc(""), vb::Error);
}

TEST(Cp1252Test, EveryByteRoundTrips)
{
    std::string bytes;
    for (int b = 0; b < 256; ++b)
        bytes += static_cast<char>(b);
    const std::string text = vb::cp1252_to_utf8(bytes);
    EXPECT_EQ(vb::utf8_to_cp1252(text), bytes);
    EXPECT_EQ(vb::Len(text), 256);
}

TEST(Cp1252Test, ConvertsTheSeparatorsStoredFilesUse)
{
    EXPECT_EQ(vb::cp1252_to_utf8("PUMP\xB7" "07\x99\xB1"), "PUMP·07™±");
    EXPECT_EQ(vb::utf8_to_cp1252("PUMP·07™±"), "PUMP\xB7" "07\x99\xB1");
    // A character the code page lacks becomes '?', one per character.
    EXPECT_EQ(vb::utf8_to_cp1252("a中b"), "a?b");
}
