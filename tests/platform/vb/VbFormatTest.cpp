/*
 * Runs values through Format and FormatDateLocale and compares the text exactly. Format first
 * settles what the value is, a number, a date or plain text, and then applies the picture, where
 * "/" and the named date formats depend on the region. FormatDateLocale takes a date directly and
 * writes its picture without regard to the region's separator.
 */
#include <gtest/gtest.h>

#include "platform/vb/Dates.h"
#include "platform/vb/Format.h"
#include "RegionFixture.h"

using vb::Variant;

class VbFormatTest : public RegionFixture { };

TEST_F(VbFormatTest, DatePictures)
{
    const double day = vb::DateSerial(2024, 3, 5);
    // "m" means minutes right after hours and the month elsewhere, so "MM/dd/yyyy HH:MM:SS" uses
    // it both ways. With an am/pm marker hours run from 12 to 11, so 00:05 shows as 12:05, and the
    // marker follows the picture's case. For 5 March 2024, "q y w ww" gives quarter 1, day 65 (31
    // + 29 + 5), weekday 3 and week 10.
    const struct {
        double date;
        const char* picture;
        const char* expected;
    } cases[] = {
        { day, "MM/DD/YYYY", "03/05/2024" },
        { day, "mm/dd/yyyy", "03/05/2024" },
        { day, "dd/MM/yyyy", "05/03/2024" },
        { day, "yyyy-MM-dd", "2024-03-05" },
        { day, "M/d/yy", "3/5/24" },
        { day, "dddd, mmmm d, yyyy", "Tuesday, March 5, 2024" },
        { day, "ddd dd-mmm-yyyy", "Tue 05-Mar-2024" },
        { day, "q y w ww", "1 65 3 10" },
        { vb::TimeSerial(0, 5, 0), "hh:mm:ss am/pm", "12:05:00 am" },
        { vb::TimeSerial(13, 7, 0), "hh:mm:ss am/pm", "01:07:00 pm" },
        { vb::TimeSerial(12, 0, 0), "hh:mm:ss am/pm", "12:00:00 pm" },
        { day + vb::TimeSerial(14, 7, 9), "MM/dd/yyyy HH:MM:SS AM/PM", "03/05/2024 02:07:09 PM" },
        { vb::TimeSerial(9, 4, 3), "h:n:s a/p", "9:4:3 a" },
        { vb::TimeSerial(13, 7, 0), "hh:mm", "13:07" },
        { day, "\"Day\" d \\o\\f mmmm", "Day 5 of March" },
        { day, "Short Date", "3/5/2024" },
        { day + 0.75, "General Date", "3/5/2024 6:00:00 PM" },
        { day, "Long Date", "Tuesday, March 5, 2024" },
        { day, "Medium Date", "05-Mar-24" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(vb::Format(Variant::date(c.date), c.picture), c.expected) << c.picture;
}

TEST_F(VbFormatTest, SlashIsTheRegionalSeparator)
{
    use_region("dd.MM.yyyy");
    const Variant day = Variant::date(vb::DateSerial(2024, 3, 5));
    // Only the separator changes here; the order stays the picture's. "Short Date" below takes the
    // region's order as well.
    EXPECT_EQ(vb::Format(day, "MM/DD/YYYY"), "03.05.2024");
    EXPECT_EQ(vb::Format(day, "Short Date"), "05.03.2024");
    // FormatDateLocale writes its picture as it stands.
    EXPECT_EQ(vb::FormatDateLocale("MM/dd/yyyy", vb::DateSerial(2018, 3, 7), 1033), "03/07/2018");
}

TEST_F(VbFormatTest, FormatDateLocaleWin32Pictures)
{
    const double day = vb::DateSerial(2018, 3, 7);
    EXPECT_EQ(vb::FormatDateLocale("MM/dd/yyyy", day), "03/07/2018");
    EXPECT_EQ(vb::FormatDateLocale("M/d/yy", day), "3/7/18");
    EXPECT_EQ(vb::FormatDateLocale("dddd, MMMM dd", day), "Wednesday, March 07");
    // Literal text stands in single quotes here, where Format takes double quotes.
    EXPECT_EQ(vb::FormatDateLocale("'Day' d", day), "Day 7");
    // Serials beyond either end of the date range give empty text, not an error.
    EXPECT_EQ(vb::FormatDateLocale("MM/dd/yyyy", 3e6), "");
    EXPECT_EQ(vb::FormatDateLocale("MM/dd/yyyy", -700000), "");
}

TEST_F(VbFormatTest, TextsAreReadAsNumbersOrDatesFirst)
{
    EXPECT_EQ(vb::Format(Variant("03/05/2024"), "yyyy-mm-dd"), "2024-03-05");
    EXPECT_EQ(vb::Format(Variant("2024-03-05"), "MM/DD/YYYY"), "03/05/2024");
    EXPECT_EQ(vb::Format(Variant(""), "MM/DD/YYYY"), "");
    // Text that reads as neither a number nor a date comes back unchanged.
    EXPECT_EQ(vb::Format(Variant("not a date"), "MM/DD/YYYY"), "not a date");
    EXPECT_EQ(vb::Format(Variant("12.5"), "0.00"), "12.50");
    // A number under a date picture is taken as a day serial.
    EXPECT_EQ(vb::Format(Variant(45356), "yyyy-mm-dd"), "2024-03-05");
    EXPECT_EQ(vb::Format(Variant::null(), "MM/DD/YYYY"), "");
    // Null uses the fourth section of a picture; with no such section it gives empty text, as
    // above.
    EXPECT_EQ(vb::Format(Variant::null(), "0;-0;zero;\"none\""), "none");
    EXPECT_EQ(vb::Format(Variant("plain")), "plain");
    EXPECT_EQ(vb::Format(Variant(2.5)), "2.5");
    EXPECT_EQ(vb::Format(Variant()), "");
}

TEST_F(VbFormatTest, NumberPictures)
{
    // Rounding works on the decimal digits: 2.675 is stored slightly below that value, yet must
    // give 2.68. Halves go away from zero, so -2.5 gives -3. A trailing comma divides by a
    // thousand, turning 1234567 into 1,235. A second section writes negatives without adding a
    // sign, and a negative that rounds to zero loses its sign. "#" shows nothing for zero, while
    // "#.##" keeps the point in "5.".
    const struct {
        double value;
        const char* picture;
        const char* expected;
    } cases[] = {
        { 2.0 / 3, "0%", "67%" }, { 0.125, "0%", "13%" }, { 0.5, "0%", "50%" }, { 1, "0%", "100%" },
        { 523, "0,000 Bytes", "0,523 Bytes" }, { 12345, "0,000 Bytes", "12,345 Bytes" },
        { 1234567.891, "#,##0.00", "1,234,567.89" }, { 0, "#,##0.00", "0.00" }, { -1234.5, "#,##0.00", "-1,234.50" },
        { 2.675, "0.00", "2.68" }, { 1.005, "0.00", "1.01" }, { -2.5, "0", "-3" }, { 2.5, "0", "3" },
        { 0.5, "#.##", ".5" }, { 5, "#.##", "5." }, { 5, "0.0#", "5.0" }, { 5.123, "0.0#", "5.12" },
        { 42, "000", "042" }, { 1234, "#", "1234" }, { 0, "#", "" },
        { -5, "0;(0)", "(5)" }, { 0, "0;(0);\"nil\"", "nil" }, { -0.001, "0.00", "0.00" },
        { 1234567, "#,##0,", "1,235" }, { 12345.6789, "0.00E+00", "1.23E+04" }, { 0.00012, "0.0E-00", "1.2E-04" },
        { 1234.5, "Standard", "1,234.50" }, { 1234.5, "Fixed", "1234.50" }, { 0.256, "Percent", "25.60%" },
        { 99.999, "\"$\"#,##0.00", "$100.00" }, { 7, "0 \"items\"", "7 items" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(vb::Format(Variant(c.value), c.picture), c.expected) << c.value << " " << c.picture;
}

TEST_F(VbFormatTest, ProgressPercentagesRoundHalvesAwayFromZero)
{
    // i of N as the progress label writes it: 1 of 8 is 12.5%.
    EXPECT_EQ(vb::Format(Variant(1.0 / 8), "0%"), "13%");
    // 37.5 gives 38 under rounding to even too; it is the 12.5 above that tells the two rules
    // apart, since rounding to even would give 12.
    EXPECT_EQ(vb::Format(Variant(3.0 / 8), "0%"), "38%");
    EXPECT_EQ(vb::Format(Variant(1.0 / 3), "0%"), "33%");
}
