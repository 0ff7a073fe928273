#include <gtest/gtest.h>

#include "TransferFixture.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Dates.h"
#include "platform/vb/Variant.h"
#include "support/RealRegion.h"

namespace transfer::testing {

namespace {

using keldor::testing::RealRegion;

constexpr const char* kRegions[] = { "de_DE.UTF-8", "fr_FR.UTF-8", "nl_NL.UTF-8", "en_US.UTF-8" };

// Fields of an item line by number.
constexpr int kPurchased = 9;
constexpr int kWarranty = 10;
constexpr int kInstalled = 11;
constexpr int kRetired = 12;
constexpr int kPrice = 13;
constexpr int kPercent = 14;
constexpr int kWidth = 20;
constexpr int kWeight = 26;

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
        EXPECT_EQ(entries(w), (std::vector<std::string> { "SUCCESS : Equipment Added (#P-1 : PUMP)",
                                  "SUCCESS : Equipment Added (#P-2 : VALVE)" }));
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

}

}
