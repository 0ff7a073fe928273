/*
 * Checks the conversion between UTF-8 strings in memory and Windows-1252 bytes in files, from
 * single characters through whole strings to files read and written line by line. The file tests
 * place raw bytes in a temporary folder, or read raw bytes back from it, so the expected values do
 * not depend on the reader and writer agreeing with each other.
 */
#include <gtest/gtest.h>

#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/vb/TextFile.h"
#include "TempFolder.h"

#include <filesystem>

class Cp1252Test : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so no test sees another's files; the count of
    // directory entries further down relies on that.
    TempFolder folder;
};

TEST_F(Cp1252Test, ChrAndAscUseTheWindowsCodePage)
{
    const struct {
        int code;
        // A std::string, because the case for code 0 is one NUL character, which a plain character
        // pointer would turn into an empty text.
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
    // A character without a byte yields '?' instead of an error, whereas an empty text has no
    // first character and throws.
    EXPECT_EQ(vb::Asc("中"), '?');
    EXPECT_THROW(vb::Chr(256), vb::Error);
    EXPECT_THROW(vb::Asc(""), vb::Error);
}

TEST_F(Cp1252Test, EveryByteRoundTrips)
{
    std::string bytes;
    for (int b = 0; b < 256; ++b)
        bytes += static_cast<char>(b);
    const std::string text = vb::cp1252_to_utf8(bytes);
    EXPECT_EQ(vb::utf8_to_cp1252(text), bytes);
    // Len counts characters, not bytes: the UTF-8 text is longer than 256 bytes, since everything
    // from 128 up takes at least two.
    EXPECT_EQ(vb::Len(text), 256);
}

TEST_F(Cp1252Test, ConvertsTheSeparatorsStoredFilesUse)
{
    // The literal is split after \xB7 because a hex escape takes in every hex digit that follows
    // and would swallow the "07".
    EXPECT_EQ(vb::cp1252_to_utf8("PUMP\xB7" "07\x99\xB1"), "PUMP·07™±");
    EXPECT_EQ(vb::utf8_to_cp1252("PUMP·07™±"), "PUMP\xB7" "07\x99\xB1");
    // A character the code page lacks becomes its nearest one there: the
    // narrow no-break space a no-break space, the minus sign "-", any other
    // '?', one per character.
    EXPECT_EQ(vb::utf8_to_cp1252("a中b"), "a?b");
    EXPECT_EQ(vb::utf8_to_cp1252("1\u202F000 \u22125 \u2009"), "1\xA0" "000 -5 ?");
    // Text that is not well-formed UTF-8 goes out byte by byte, as read in.
    const struct {
        // In "\xC2\xC2\xB7" the first \xC2 starts no valid sequence and passes through alone, then
        // \xC2\xB7 is read as one character and becomes \xB7. In the last case \xC4\x80 is well
        // formed but outside the code page, so it turns into '?'.
        std::string text;
        std::string bytes;
    } cases[] = { { "\xC3", "\xC3" }, { "x\xC3" "A", "x\xC3" "A" }, { "\xC2\xC2\xB7", "\xC2\xB7" },
        { "\xC2\x80\xC2\x81", "?\x81" /* U+0080 has no byte; U+0081 keeps its own */ },
        { "\xC3\xBF\xC4\x80", "\xFF?" } };
    for (const auto& c : cases)
        EXPECT_EQ(vb::utf8_to_cp1252(c.text), c.bytes) << c.text;
    // Appending keeps what the writer gathered before.
    std::string gathered = "L1\xB7\r\n";
    vb::append_as_cp1252(gathered, "±中x");
    EXPECT_EQ(gathered, "L1\xB7\r\n\xB1?x");
}

TEST_F(Cp1252Test, FindsTheFirstCharacterOutsideTheCodePageAfterAsciiRuns)
{
    const std::string run(300, 'x');
    const struct {
        std::string text;
        // A byte offset into the UTF-8 text, not a character count: after 300 letters the two
        // bytes of ± put the next character at 302. npos means that everything fits.
        std::size_t at;
    } cases[] = { { "", std::string::npos }, { run, std::string::npos }, { run + "·™" + run, std::string::npos },
        { "中", 0 }, { run + "中" + run, 300 }, { run + "±中", 302 } };
    for (const auto& c : cases) {
        EXPECT_EQ(vb::find_outside_cp1252(c.text), c.at) << c.text.size();
        EXPECT_EQ(vb::fits_cp1252(c.text), c.at == std::string::npos);
    }
    EXPECT_EQ(vb::utf8_to_cp1252(run + "±中" + run), run + "\xB1?" + run);
}

TEST_F(Cp1252Test, ReadsLinesEndedByCrLfOrCrLf)
{
    folder.write("in.txt", "one\r\ntwo\rthree\nfour\xB7\x99\xB1\r\n\r\nlast");
    EXPECT_EQ(vb::read_text_lines(folder / "in.txt"),
        (std::vector<std::string> { "one", "two", "three", "four·™±", "", "last" }));
    // Read as Line Input does, a lone LF stays inside the line.
    EXPECT_EQ(vb::read_text_lines(folder / "in.txt", vb::LineEnds::Cr),
        (std::vector<std::string> { "one", "two", "three\nfour·™±", "", "last" }));
    // A line end closes a line and does not open another, so this file has one line, not a second
    // empty one.
    folder.write("ends.txt", "a\r\n");
    EXPECT_EQ(vb::read_text_lines(folder / "ends.txt"), std::vector<std::string> { "a" });
    folder.write("empty.txt", "");
    EXPECT_TRUE(vb::read_text_lines(folder / "empty.txt").empty());
    EXPECT_THROW(vb::TextFileReader(folder / "none.txt"), vb::Error);
}

TEST_F(Cp1252Test, WritesCrLfLinesInTheCodePage)
{
    // write_line adds CR LF and write adds nothing, so the last line stays open. The file is read
    // only after close, which is what puts the text in place.
    vb::TextFileWriter writer(folder / "out.txt");
    writer.write_line("PUMP-07·FEED™±");
    writer.write("no end");
    writer.close();
    EXPECT_EQ(folder.read("out.txt"), "PUMP-07\xB7" "FEED\x99\xB1\r\nno end");
    EXPECT_EQ(vb::read_text_lines(folder / "out.txt"), (std::vector<std::string> { "PUMP-07·FEED™±", "no end" }));
}

TEST_F(Cp1252Test, ATargetIsReplacedOnlyOnClose)
{
    folder.write("page.htm", "old page");
    {
        vb::TextFileWriter writer(folder / "page.htm");
        writer.write_line("new page");
        EXPECT_EQ(folder.read("page.htm"), "old page");
        // Dropped without close: the old file stays whole and no temporary is left.
    }
    EXPECT_EQ(folder.read("page.htm"), "old page");
    // One entry means page.htm alone; a temporary left behind would make it two.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
    vb::TextFileWriter writer(folder / "page.htm");
    writer.write_line("new page");
    writer.close();
    EXPECT_EQ(folder.read("page.htm"), "new page\r\n");
    // A missing folder is noticed when the writer is constructed, before any line is written.
    EXPECT_THROW(vb::TextFileWriter(folder / "missing/x.txt"), vb::Error);
}

TEST_F(Cp1252Test, LongFilesRoundTripEveryByte)
{
    std::string bytes;
    for (int i = 0; i < 5000; ++i) {
        // Starts at 32 to leave out CR and LF, which would break the line. Each line has 224 bytes
        // and its end 2, so the file comes to 1,130,000 bytes.
        for (int b = 32; b < 256; ++b)
            bytes += static_cast<char>(b);
        bytes += "\r\n";
    }
    folder.write("all.txt", bytes);
    vb::TextFileWriter writer(folder / "copy.txt");
    for (const auto& line : vb::read_text_lines(folder / "all.txt"))
        writer.write_line(line);
    writer.close();
    EXPECT_EQ(folder.read("copy.txt"), bytes);
}
