#include <gtest/gtest.h>

#include "TransferFixture.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Dates.h"
#include "platform/vb/Format.h"
#include "platform/vb/RegionalNumbers.h"
#include "platform/vb/Strings.h"
#include "platform/vb/Variant.h"
#include "support/RealRegion.h"

namespace transfer::testing {

namespace {

using keldor::testing::RealRegion;

constexpr const char* kRegions[] = { "de_DE.UTF-8", "fr_FR.UTF-8", "nl_NL.UTF-8", "en_US.UTF-8", "en_GB.UTF-8",
    "sv_SE.UTF-8" };

// Fields of an item line by number.
constexpr int kPurchased = 9;
constexpr int kWarranty = 10;
constexpr int kInstalled = 11;
constexpr int kRetired = 12;
constexpr int kPrice = 13;
constexpr int kPercent = 14;
constexpr int kWidth = 20;
constexpr int kHeight = 22;
constexpr int kWeight = 26;

// A day as the import's sentences name it, in English whatever the region.
std::string long_date(int year, int month, int day)
{
    constexpr const char* kMonths[] = { "January", "February", "March", "April", "May", "June", "July", "August",
        "September", "October", "November", "December" };
    return std::to_string(day) + " " + kMonths[month - 1] + " " + std::to_string(year);
}

// Why a text that is no date is refused, with the region's short date.
std::string no_date(const std::string& regional_example)
{
    if (regional_example == "12/31/2026")
        return "is not a date as the program stores dates (12/31/2026).";
    return "is a date neither as the program stores dates (12/31/2026) nor as your region writes them ("
        + regional_example + ").";
}

class ImportRegionTest : public TransferFixture {
protected:
    void define_template(const std::string& name, const std::vector<std::pair<std::string, std::string>>& titles)
    {
        execute("INSERT INTO eTemplate (etName) VALUES (?)", { name });
        for (const auto& [number, title] : titles)
            execute("INSERT INTO UTemplate (uTemplate, FieldNum, FieldTitle) VALUES (?, ?, ?)", { name, number, title });
    }
};

// A user in Germany imports a list of their own: its numbers and dates
// written the German way are stored in the forms every region reads, those
// already in the stored form as they stand, and a line holding a number or
// a date that is one in neither form is refused with a word, storing
// nothing of it.
TEST_F(ImportRegionTest, NumbersAndDatesOfTheUsersRegionAreStoredInTheStoredForm)
{
    RealRegion region("de_DE.UTF-8");
    ASSERT_TRUE(region.entered()) << region.why();
    write_bytes(file("german.txt"),
        lines({
            item_line("DE-1", "GERMAN FORMS",
                { { kPurchased, "17.12.2026" }, { kInstalled, "2026-04-03" }, { kWarranty, "03/04/2027" },
                    { kPrice, "1234,56" }, { kPercent, "7,5%" }, { kWidth, "1,5" }, { kWeight, "1.234,5" } }),
            item_line("DE-2", "STORED FORMS AND WORDS",
                { { kPurchased, "3/4/2026" }, { kPrice, "1,500.25" }, { kPercent, "5%" }, { kWidth, "N/A" },
                    { kWeight, "12 KG" } }),
            item_line("BAD-1", "THREE COMMAS", { { kPrice, "1,2,3" } }),
            item_line("BAD-2", "AN EXPONENT", { { kWidth, "1,5e3" } }),
            item_line("BAD-3", "A WORD FOR A DATE", { { kPurchased, "soon" } }),
            item_line("BAD-4", "A TIME FOR A DATE", { { kRetired, "10:30" } }),
            item_line("BAD-5", "NO SUCH DAY", { { kWarranty, "31.02.2026" } }),
            item_line("BAD-6", "A PERCENTAGE READ AS 75", { { kPercent, "7,5,0%" } }),
        }));

    auto& w = run_import(file("german.txt"), true);

    const std::string numbers = " is a number neither as the program stores numbers (1234.56) nor as your region "
                                "writes them (1234,56).";
    const std::string dates = " is a date neither as the program stores dates (12/31/2026) nor as your region "
                              "writes them (31.12.2026).";
    EXPECT_EQ(entries(w),
        (std::vector<std::string> {
            "SUCCESS : Equipment Added (#DE-1 : GERMAN FORMS)",
            "SUCCESS : Equipment Added (#DE-2 : STORED FORMS AND WORDS)",
            "Line 3 cannot be imported because its PURCHASE PRICE \"1,2,3\"" + numbers,
            "Line 4 cannot be imported because its WIDTH \"1,5E3\"" + numbers,
            "Line 5 cannot be imported because its PURCHASE DATE \"SOON\"" + dates,
            "Line 6 cannot be imported because its RETIRED DATE \"10:30\"" + dates,
            "Line 7 cannot be imported because its WARRANTY DATE \"31.02.2026\"" + dates,
            "Line 8 cannot be imported because its DEPRECIATION % \"7,5,0%\"" + numbers,
            "Dates such as \"03/04/2027\" were read month first, as the program stores them (" + long_date(2027, 3, 4)
                + "): no date of the file reads only day first, as \"13/01/2026\" would.",
        }));
    EXPECT_EQ(box_titles(), std::vector<std::string> { "Notice" });
    const std::string columns
        = "e_ID, e_Purchased, e_DateInstalled, e_Warranty, e_DateRetired, e_Purchase, e_DepPercent, e_Width, e_Weight";
    EXPECT_EQ(rows("SELECT " + columns + " FROM Equip ORDER BY e_ID"),
        (Rows {
            { "DE-1", "12/17/2026", "04/03/2026", "03/04/2027", "", "1234.56", "7.5%", "1.5", "1234.5" },
            { "DE-2", "3/4/2026", "", "", "", "1,500.25", "5%", "N/A", "12 KG" },
        }));

    // Every region reads the stored values as the German user meant them.
    for (const char* name : kRegions) {
        RealRegion other(name);
        ASSERT_TRUE(other.entered()) << other.why();
        EXPECT_EQ(vb::CDbl(vb::Variant("1234.56")), 1234.56) << name;
        double date = 0;
        ASSERT_TRUE(vb::parse_month_first("12/17/2026", date)) << name;
        EXPECT_EQ(date, vb::DateSerial(2026, 12, 17)) << name;
    }
}

// The program's own export holds the stored forms, and comes back from an
// import in any region exactly as it left: a user in Germany takes
// "1.500" (one and a half, as stored) and "1,234" (grouped) as they stand.
TEST_F(ImportRegionTest, TheProgramsOwnExportComesBackUnchangedInEveryRegion)
{
    execute("INSERT INTO Equip (e_ID, e_Desc, e_Cat, e_Purchased, e_DateInstalled, e_Warranty, e_DateRetired, "
            "e_Purchase, e_DepPercent, e_DepPer, e_Width, e_Height, e_Depth, e_Weight, e_WidthUnit) VALUES "
            "('P-1', 'PUMP', 'PUMPS', '12/17/2026', '04/03/2026', '01/31/2030', '', '1234.56', '5%', 'MONTH', "
            "'1.500', '1,234', '0.75', 'N/A', 'M')");
    execute("INSERT INTO Equip (e_ID, e_Desc, e_Cat, e_Purchase, e_Width) VALUES ('P-2', 'VALVE', 'GENERAL', "
            "'1,500.25', '-2')");
    define_template("TPL", { { "1", "USEFUL LIFE" }, { "2", "SALVAGE VALUE" }, { "3", "PART NO" } });
    for (const auto& [item, number, value] : { std::tuple { "P-1", "1", "48" }, std::tuple { "P-1", "2", "100.75" },
             std::tuple { "P-1", "3", "1,5E3" }, std::tuple { "P-2", "2", "1,000" } })
        execute("INSERT INTO TemplateValue (uTemplate, eID, FieldNum, FieldValue) VALUES ('TPL', ?, ?, ?)",
            { item, number, value });
    run_export("Mivo export file", true, " ALL CATEGORIES", file("items.txt"));
    run_export("Mivo export file", false, "", file("values.txt"));
    const std::string all_but_stamp = "SELECT e_ID, e_Desc, e_Model, e_Serial, e_Cat, e_Status, e_Asset, "
                                      "e_CostCenter, e_Purchased, e_Warranty, e_DateInstalled, e_DateRetired, "
                                      "e_Purchase, e_DepPercent, e_DepPer, e_Curr, e_Width, e_WidthUnit, e_Height, "
                                      "e_Depth, e_Weight FROM Equip ORDER BY e_ID";
    const std::string values = "SELECT uTemplate, eID, FieldNum, FieldValue FROM TemplateValue ORDER BY eID, FieldNum";
    Rows items_before = rows(all_but_stamp);
    for (auto& row : items_before)
        for (auto& value : row)
            if (value == "<null>")
                value.clear(); // an empty field comes back as empty text
    const Rows values_before = rows(values);

    for (const char* name : kRegions) {
        SCOPED_TRACE(name);
        RealRegion region(name);
        ASSERT_TRUE(region.entered()) << region.why();
        execute("DELETE FROM Equip");
        execute("DELETE FROM TemplateValue");
        auto& w = run_import(file("items.txt"), true);
        std::vector<std::string> expected { "SUCCESS : Equipment Added (#P-1 : PUMP)",
            "SUCCESS : Equipment Added (#P-2 : VALVE)" };
        // Where "04/03/2026" reads two ways, the list says how it was read.
        if (vb::regional_day_first())
            expected.push_back("Dates such as \"04/03/2026\" were read month first, as the program stores them ("
                + long_date(2026, 4, 3) + "): the file holds \"12/17/2026\", which reads only month first.");
        EXPECT_EQ(entries(w), expected);
        run_import(file("values.txt"), false);
        EXPECT_EQ(entries(w).size(), 4u);
        EXPECT_EQ(rows(all_but_stamp), items_before);
        EXPECT_EQ(rows(values), values_before);
    }
}

// A template value the depreciation reads as a number (useful life,
// salvage value) is read as an item's price is; any other value is text.
TEST_F(ImportRegionTest, ATemplateValueReadAsANumberIsImportedAsThePriceIs)
{
    add_item({ .id = "P-1" });
    define_template("TPL", { { "1", "Useful Life" }, { "2", "SALVAGE VALUE" }, { "3", "PART NO" } });
    RealRegion region("de_DE.UTF-8");
    ASSERT_TRUE(region.entered()) << region.why();
    write_bytes(file("values.txt"),
        lines({ template_line("TPL", "P-1", "1", "1,2,3"), template_line("TPL", "P-1", "2", "100,75"),
            template_line("TPL", "P-1", "3", "1,5e3"), template_line("TPL", "P-1", "2", "1,5e3"),
            template_line("TPL", "P-1", "1", "48") }));

    auto& w = run_import(file("values.txt"), false);

    const std::string numbers = " is a number neither as the program stores numbers (1234.56) nor as your region "
                                "writes them (1234,56).";
    EXPECT_EQ(entries(w),
        (std::vector<std::string> {
            "Line 1 cannot be imported because its USEFUL LIFE \"1,2,3\"" + numbers,
            "SUCCESS : Template Data Added (TPL : P-1)",
            "SUCCESS : Template Data Added (TPL : P-1)",
            "Line 4 cannot be imported because its SALVAGE VALUE \"1,5E3\"" + numbers,
            "SUCCESS : Template Data Added (TPL : P-1)",
        }));
    EXPECT_EQ(rows("SELECT FieldNum, FieldValue FROM TemplateValue ORDER BY FieldNum"),
        (Rows { { "1", "48" }, { "2", "100.75" }, { "3", "1,5E3" } }));
}

// One value never stops a run: a text written as a number that is none in
// the stored form or the region's, a number beyond the range of numbers,
// and a value too long for its column once stored each refuse their own
// line with a word in the list, in every region, and the other lines are
// imported; no box is shown but the closing notice.
TEST_F(ImportRegionTest, AValueThatIsNoNumberOrDoesNotFitRefusesItsLineWithAWord)
{
    const std::string huge(400, '9');
    const std::string shown_huge = std::string(39, '9') + "\u2026";
    const struct {
        const char* region;
        std::vector<std::pair<std::map<int, std::string>, std::string>> lines; // "" for imported
        Rows stored; // e_ID, e_Purchase, e_DepPercent
    } cases[] = {
        { "de_DE.UTF-8",
            {
                { { { kPrice, "1 234,56" } }, "" },
                { { { kPrice, "1\xA0" "234,56" } }, "" },
                { { { kPrice, "1e309" } }, "its PURCHASE PRICE \"1E309\" is too large to be read as a number." },
                { { { kPrice, "NaN" } }, "its PURCHASE PRICE \"NAN\"" },
                { { { kWidth, "0x10" } }, "its WIDTH \"0X10\"" },
                { { { kHeight, "inf" } }, "its HEIGHT \"INF\"" },
                { { { kWeight, "1.2.3" } }, "its WEIGHT \"1.2.3\"" },
                { { { kPrice, huge } }, "its PURCHASE PRICE \"" + shown_huge + "\" is too large to be read as a number." },
                { { { kPercent, "12,5%" } },
                    "its DEPRECIATION % \"12,5%\" is longer than the 4 characters the field holds." },
                { { { kPercent, "7,5%" }, { kWidth, "N/A" } }, "" },
                { { { kPrice, "1e3" } }, "" },
                { { { kPrice, "2.5E+2" }, { kPercent, "1e1%" } }, "" },
                { { { kPrice, "1\x92" "234.56" } }, "its PURCHASE PRICE \"1\u2019234.56\"" },
            },
            { { "L-1", "1234.56", "" }, { "L-10", "", "7.5%" }, { "L-11", "1E3", "" }, { "L-12", "2.5E+2", "1E1%" },
                { "L-2", "1234.56", "" } } },
        { "en_US.UTF-8",
            {
                { { { kPrice, "1\x92" "234.56" } }, "its PURCHASE PRICE \"1\u2019234.56\"" },
                { { { kPrice, "2.5E+2" } }, "" },
                { { { kWidth, "1'234.56" } }, "its WIDTH \"1'234.56\"" },
            },
            { { "L-2", "2.5E+2", "" } } },
        { "fr_FR.UTF-8",
            { { { { kPercent, "12,5%" } },
                "its DEPRECIATION % \"12,5%\" is longer than the 4 characters the field holds." } },
            {} },
        { "en_GB.UTF-8",
            {
                { { { kPrice, "1.234,56" } }, "its PURCHASE PRICE \"1.234,56\"" },
                { { { kPrice, "1 234.56" } }, "" },
                { { { kWeight, "1.2.3" } }, "its WEIGHT \"1.2.3\"" },
                { { { kWidth, "TBD" } }, "" },
            },
            { { "L-2", "1234.56", "" }, { "L-4", "", "" } } },
        { "sv_SE.UTF-8",
            {
                { { { kPrice, "1.234,56" } }, "its PURCHASE PRICE \"1.234,56\"" },
                { { { kPrice, "1 234,56" } }, "" },
                { { { kPrice, "0x10" } }, "its PURCHASE PRICE \"0X10\"" },
            },
            { { "L-2", "1234.56", "" } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.region);
        RealRegion region(c.region);
        ASSERT_TRUE(region.entered()) << region.why();
        execute("DELETE FROM Equip");
        driver.clear_boxes();
        std::vector<std::string> file_lines;
        std::vector<std::string> expected;
        // Where the region writes numbers as they are stored, one example.
        const std::string numbers = vb::regional_number_example() == "1234.56"
            ? " is not a number as the program stores numbers (1234.56)."
            : " is a number neither as the program stores numbers (1234.56) nor as your region writes them ("
                + vb::regional_number_example() + ").";
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            const std::string id = "L-" + std::to_string(i + 1);
            file_lines.push_back(item_line(id, "ITEM", c.lines[i].first));
            const std::string& why = c.lines[i].second;
            if (why.empty())
                expected.push_back("SUCCESS : Equipment Added (#" + id + " : ITEM)");
            else
                expected.push_back("Line " + std::to_string(i + 1) + " cannot be imported because " + why
                    + (why.back() == '.' ? "" : numbers));
        }
        write_bytes(file("list.txt"), lines(file_lines));
        auto& w = run_import(file("list.txt"), true);
        EXPECT_EQ(entries(w), expected);
        EXPECT_EQ(box_titles(), std::vector<std::string> { "Notice" });
        EXPECT_EQ(rows("SELECT e_ID, e_Purchase, e_DepPercent FROM Equip ORDER BY e_ID"), c.stored);
    }
}

// Where the region groups digits with an apostrophe, a list's numbers
// grouped with the keyboard's or the typographic one are stored in the
// stored form; one grouped wrongly refuses its line.
TEST_F(ImportRegionTest, NumbersGroupedWithAnApostropheAreReadWhereTheRegionGroupsWithThem)
{
    RealRegion region("de_CH.UTF-8");
    if (!region.entered())
        GTEST_SKIP() << region.why();
    write_bytes(file("swiss.txt"),
        lines({
            item_line("CH-1", "TYPOGRAPHIC", { { kPrice, "1\x92" "234.56" } }),
            item_line("CH-2", "KEYBOARD", { { kPrice, "1'234.56" }, { kWeight, "12'500" } }),
            item_line("CH-3", "GROUPED WRONGLY", { { kPrice, "12'34.56" } }),
        }));
    auto& w = run_import(file("swiss.txt"), true);
    ASSERT_EQ(entries(w).size(), std::size_t { 3 });
    EXPECT_TRUE(entries(w)[2].starts_with("Line 3 cannot be imported because its PURCHASE PRICE \"12'34.56\""))
        << entries(w)[2];
    EXPECT_EQ(rows("SELECT e_ID, e_Purchase, e_Weight FROM Equip ORDER BY e_ID"),
        (Rows { { "CH-1", "1234.56", "" }, { "CH-2", "1234.56", "12500" } }));
}

// A user's own list from a region that writes the day first with "/" (as
// the stored form does, month first) is read in the order its dates that
// only one order reads decide: a file holding "13/01/2026" is day first
// throughout. Without such a date it is read month first, as stored (the
// program's own export); with both kinds, a date that reads as two days is
// refused with a word. A date without its day or year is refused.
TEST_F(ImportRegionTest, ADayFirstListIsReadInTheOrderItsDatesDecide)
{
    for (const char* name : { "en_GB.UTF-8", "fr_FR.UTF-8" }) {
        SCOPED_TRACE(name);
        RealRegion region(name);
        ASSERT_TRUE(region.entered()) << region.why();
        execute("DELETE FROM Equip");
        write_bytes(file("day-first.txt"),
            lines({ item_line("D-1", "", { { kPurchased, "13/01/2026" } }),
                item_line("D-2", "", { { kPurchased, "25/12/2026" } }),
                item_line("D-3", "", { { kPurchased, "05/01/2026" } }),
                item_line("D-4", "", { { kPurchased, "01/02/2026" }, { kWarranty, "12/11/2026" } }),
                item_line("D-5", "", { { kWarranty, "12/2026" } }), item_line("D-6", "", { { kWarranty, "Dec 5" } }) }));
        auto& w = run_import(file("day-first.txt"), true);
        const std::string dates = " is a date neither as the program stores dates (12/31/2026) nor as your region "
                                  "writes them (31/12/2026).";
        EXPECT_EQ(entries(w),
            (std::vector<std::string> { "SUCCESS : Equipment Added (#D-1 : )", "SUCCESS : Equipment Added (#D-2 : )",
                "SUCCESS : Equipment Added (#D-3 : )", "SUCCESS : Equipment Added (#D-4 : )",
                "Line 5 cannot be imported because its WARRANTY DATE \"12/2026\"" + dates,
                "Line 6 cannot be imported because its WARRANTY DATE \"DEC 5\"" + dates,
                "Dates such as \"05/01/2026\" were read day first, as your region writes them (" + long_date(2026, 1, 5)
                    + "): the file holds \"13/01/2026\", which reads only day first." }));
        EXPECT_EQ(rows("SELECT e_ID, e_Purchased, e_Warranty FROM Equip ORDER BY e_ID"),
            (Rows { { "D-1", "01/13/2026", "" }, { "D-2", "12/25/2026", "" }, { "D-3", "01/05/2026", "" },
                { "D-4", "02/01/2026", "11/12/2026" } }));

        execute("DELETE FROM Equip");
        write_bytes(file("both.txt"),
            lines({ item_line("B-1", "", { { kPurchased, "13/01/2026" } }),
                item_line("B-2", "", { { kPurchased, "12/31/2026" } }),
                item_line("B-3", "", { { kPurchased, "05/01/2026" } }),
                item_line("B-4", "", { { kPurchased, "05/05/2026" } }) }));
        run_import(file("both.txt"), true);
        EXPECT_EQ(entries(w).at(2),
            "Line 3 cannot be imported because its PURCHASE DATE \"05/01/2026\" reads as "
                + long_date(2026, 5, 1) + " or as " + long_date(2026, 1, 5)
                + ", and the file holds dates written in both orders.");
        EXPECT_EQ(rows("SELECT e_ID, e_Purchased FROM Equip ORDER BY e_ID"),
            (Rows { { "B-1", "01/13/2026" }, { "B-2", "12/31/2026" }, { "B-4", "05/05/2026" } }));
    }
}


// A list whose dates all read two ways says nothing of its order in itself:
// it is read month first, as stored, unless a date later in the file reads
// only day first, and the list ends saying which order it was read in and
// why. The lines keep the file's order whatever comes after them: an
// identifier met twice is stored from its first line. Where the region
// writes the month first, a date reads one way only, and nothing is said.
TEST_F(ImportRegionTest, TheListSaysInWhichOrderTheDatesThatReadTwoWaysWereRead)
{
    const std::vector<std::string> two_ways = { item_line("A-1", "", { { kPurchased, "05/01/2026" } }),
        item_line("A-2", "", { { kPurchased, "03/02/2026" } }), item_line("A-3", "", { { kWarranty, "12/11/2026" } }) };
    const std::string month_first = "Dates such as \"05/01/2026\" were read month first, as the program stores "
                                    "them (1 May 2026): no date of the file reads only day first, as \"13/01/2026\" "
                                    "would.";
    const std::string day_first = "Dates such as \"05/01/2026\" were read day first, as your region writes them (5 "
                                  "January 2026): the file holds \"13/01/2026\", which reads only day first.";
    const auto added = [](const std::string& id) { return "SUCCESS : Equipment Added (#" + id + " : )"; };
    const std::string both_orders = "Line 1 cannot be imported because its PURCHASE DATE \"05/01/2026\" reads as 1 "
                                    "May 2026 or as 5 January 2026, and the file holds dates written in both orders.";
    const struct {
        const char* region;
        std::vector<std::string> more; // after the lines that read two ways
        std::vector<std::string> entries;
        Rows stored; // e_ID, e_Purchased, e_Warranty
    } cases[] = {
        { "en_GB.UTF-8", {}, { added("A-1"), added("A-2"), added("A-3"), month_first },
            { { "A-1", "05/01/2026", "" }, { "A-2", "03/02/2026", "" }, { "A-3", "", "12/11/2026" } } },
        { "en_GB.UTF-8", { item_line("A-1", "", { { kPurchased, "13/01/2026" } }) },
            { added("A-1"), added("A-2"), added("A-3"),
                "Equipment ID #A-1 cannot be imported because equipment ID already exists!", day_first },
            { { "A-1", "01/05/2026", "" }, { "A-2", "02/03/2026", "" }, { "A-3", "", "11/12/2026" } } },
        { "en_GB.UTF-8",
            { item_line("D-1", "", { { kPurchased, "13/01/2026" } }), item_line("M-1", "", { { kRetired, "12/31/2026" } }) },
            { both_orders,
                "Line 2 cannot be imported because its PURCHASE DATE \"03/02/2026\" reads as 2 March 2026 or as 3 "
                "February 2026, and the file holds dates written in both orders.",
                "Line 3 cannot be imported because its WARRANTY DATE \"12/11/2026\" reads as 11 December 2026 or as "
                "12 November 2026, and the file holds dates written in both orders.",
                added("D-1"), added("M-1") },
            { { "D-1", "01/13/2026", "" }, { "M-1", "", "" } } },
        // Where the region writes dates as they are stored, one example.
        { "en_US.UTF-8", { item_line("D-1", "", { { kPurchased, "13/01/2026" } }) },
            { added("A-1"), added("A-2"), added("A-3"),
                "Line 4 cannot be imported because its PURCHASE DATE \"13/01/2026\" is not a date as the program "
                "stores dates (12/31/2026)." },
            { { "A-1", "05/01/2026", "" }, { "A-2", "03/02/2026", "" }, { "A-3", "", "12/11/2026" } } },
        // The sentence is English in every region, the months' names with it.
        { "de_DE.UTF-8", {}, { added("A-1"), added("A-2"), added("A-3"), month_first },
            { { "A-1", "05/01/2026", "" }, { "A-2", "03/02/2026", "" }, { "A-3", "", "12/11/2026" } } },
        { "de_DE.UTF-8", { item_line("D-1", "", { { kPurchased, "13/01/2026" } }) },
            { added("A-1"), added("A-2"), added("A-3"), added("D-1"), day_first },
            { { "A-1", "01/05/2026", "" }, { "A-2", "02/03/2026", "" }, { "A-3", "", "11/12/2026" },
                { "D-1", "01/13/2026", "" } } },
        { "fr_FR.UTF-8", {},
            { added("A-1"), added("A-2"), added("A-3"), month_first },
            { { "A-1", "05/01/2026", "" }, { "A-2", "03/02/2026", "" }, { "A-3", "", "12/11/2026" } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.region + std::string(" with ") + std::to_string(c.more.size()) + " more lines");
        RealRegion region(c.region);
        ASSERT_TRUE(region.entered()) << region.why();
        execute("DELETE FROM Equip");
        std::vector<std::string> file_lines = two_ways;
        file_lines.insert(file_lines.end(), c.more.begin(), c.more.end());
        write_bytes(file("list.txt"), lines(file_lines));
        auto& w = run_import(file("list.txt"), true);
        EXPECT_EQ(entries(w), c.entries);
        EXPECT_EQ(rows("SELECT e_ID, e_Purchased, e_Warranty FROM Equip ORDER BY e_ID"), c.stored);
        EXPECT_EQ(w.lblCount.caption(), "Lines read: " + std::to_string(file_lines.size()));
        EXPECT_EQ(box_titles(), std::vector<std::string> { "Notice" });
        driver.clear_boxes();
    }
}

// A date written with the time of day it was set down is refused for its
// time, with that word, in every region; a time alone, and a day that is
// none with a time, are no dates.
TEST_F(ImportRegionTest, ADateWithATimeOfDayIsRefusedForItsTime)
{
    const struct {
        const char* region;
        const char* example; // the region's short date
        std::vector<std::string> times;
    } cases[] = {
        { "en_GB.UTF-8", "31/12/2026", { "12/17/2026 10:30", "17/12/2026 10:30 pm", "10:30 17 Dec 2026" } },
        { "de_DE.UTF-8", "31.12.2026", { "17.12.2026 10:00", "2026-12-17 23:59:59" } },
        { "en_US.UTF-8", "12/31/2026", { "12/17/2026 10:30", "Dec 17, 2026 3 PM" } },
        { "sv_SE.UTF-8", "2026-12-31", { "2026-12-17 10:30", "12/17/2026 10:30", "17.12.2026 10:30" } },
        // The region writes 2026年12月31日, which a Windows-1252 file cannot hold.
        { "ja_JP.UTF-8", "2026/12/31", { "12/17/2026 10:30", "2026/12/17 10:30", "17.12.2026 10:30" } },
    };
    // As programs and spreadsheets write a moment, in every region.
    const std::vector<std::string> iso_moments
        = { "2026-12-17T10:30", "2026-12-17T10:30:15", "2026-12-17t23:59:59.250Z", "2026-12-17T10:30:00+01:00",
              "2026-12-17T10:30-0500" };
    const std::vector<std::string> no_days
        = { "10:30", "02/31/2026 10:30", "12/17/2026 25:00", "2026-02-31T10:30", "2026-12-17T24:30",
              "2026-12-17T10:30 PUMP", "2026-12-17TT10:30" };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.region);
        RealRegion region(c.region);
        ASSERT_TRUE(region.entered()) << region.why();
        execute("DELETE FROM Equip");
        std::vector<std::string> file_lines;
        std::vector<std::string> expected;
        const auto refused = [&](const std::string& value, const std::string& why) {
            file_lines.push_back(item_line("T-" + std::to_string(file_lines.size() + 1), "", { { kWarranty, value } }));
            expected.push_back("Line " + std::to_string(file_lines.size()) + " cannot be imported because its WARRANTY "
                "DATE \"" + vb::UCase(value) + "\" " + why);
        };
        // Where the region writes dates as they are stored, one example.
        const std::string examples = c.example == std::string("12/31/2026")
            ? "(12/31/2026)."
            : "(12/31/2026) or as your region writes them (" + std::string(c.example) + ").";
        std::vector<std::string> times = c.times;
        times.insert(times.end(), iso_moments.begin(), iso_moments.end());
        for (const std::string& time : times)
            refused(time, "holds a time of day; a date is imported without one, as the program stores dates " + examples);
        for (const std::string& none : no_days)
            refused(none, no_date(c.example));
        write_bytes(file("times.txt"), lines(file_lines));
        auto& w = run_import(file("times.txt"), true);
        EXPECT_EQ(entries(w), expected);
        EXPECT_EQ(rows("SELECT e_ID FROM Equip"), Rows {});
    }
}


// Where the region writes the year first, a date whose year may have two
// digits at either end ("17.12.26": 26 December 2017 as the region writes
// it, 17 December 2026 as a list with the year last does) is refused with
// the days it reads as, never stored as one of them; one that reads as
// one day only is stored. Where the region writes the year last, such a
// date is read its way, as before. The examples a refusal gives can be
// written in the file, and are read as the day they name.
TEST_F(ImportRegionTest, AYearOfTwoDigitsThatReadsAsMoreThanOneDayIsRefusedWithAWord)
{
    const struct {
        const char* region;
        const char* example; // the region's short date, as the file can hold it
        std::vector<std::pair<std::string, std::string>> dates; // the date, and what is stored or why it is refused
    } cases[] = {
        { "sv_SE.UTF-8", "2026-12-31",
            { { "17.12.26", "reads as 26 December 2017 or as 17 December 2026" },
                { "26-12-17", "reads as 17 December 2026 or as 26 December 2017" },
                { "05/06/07", "reads as 7 June 2005, as 5 June 2007 or as 6 May 2007" },
                { "17.12.17", "12/17/2017" }, { "99-12-31", "12/31/1999" }, { "2026-12-17", "12/17/2026" },
                { "12/17/2026", "12/17/2026" } } },
        { "ja_JP.UTF-8", "2026/12/31",
            { { "17.12.26", "reads as 26 December 2017 or as 17 December 2026" },
                { "26/12/17", "reads as 17 December 2026 or as 26 December 2017" }, { "17/12/17", "12/17/2017" },
                { "2026/12/31", "12/31/2026" }, { "12/17/2026", "12/17/2026" } } },
        { "ko_KR.UTF-8", "2026/12/31",
            { { "17.12.26", "reads as 26 December 2017 or as 17 December 2026" }, { "2026/12/31", "12/31/2026" } } },
        { "de_DE.UTF-8", "31.12.2026", { { "17.12.26", "12/17/2026" }, { "26-12-17", "12/26/2017" } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.region);
        RealRegion region(c.region);
        ASSERT_TRUE(region.entered()) << region.why();
        execute("DELETE FROM Equip");
        std::vector<std::string> file_lines;
        std::vector<std::string> expected;
        Rows stored;
        for (const auto& [date, outcome] : c.dates) {
            const std::string id = "Y-" + std::to_string(file_lines.size() + 1);
            file_lines.push_back(item_line(id, "", { { kPurchased, date } }));
            if (outcome.starts_with("reads as")) {
                expected.push_back("Line " + std::to_string(file_lines.size()) + " cannot be imported because its "
                    "PURCHASE DATE \"" + date + "\" " + outcome + "; write its year in full, as the program stores "
                    "dates (12/31/2026) or as your region writes them (" + c.example + ").");
                continue;
            }
            expected.push_back("SUCCESS : Equipment Added (#" + id + " : )");
            stored.push_back({ id, outcome });
        }
        write_bytes(file("years.txt"), lines(file_lines));
        auto& w = run_import(file("years.txt"), true);
        EXPECT_EQ(entries(w), expected);
        EXPECT_EQ(rows("SELECT e_ID, e_Purchased FROM Equip ORDER BY e_ID"), stored);
        // What the list says can be written into the file it reads.
        for (const std::string& entry : entries(w))
            EXPECT_TRUE(vb::fits_cp1252(entry)) << entry;
        driver.clear_boxes();
    }
}

}

}
