#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "schema/BuiltInReports.h"

// Writes the fuzzers' seed inputs into the folder given: jet/ holds every
// report text the upgrade steps store, a few statements of the other kinds
// the translator reads and texts nested deeper than any report; date/ holds
// stored and typed dates; template/ holds the installed print templates and
// a few values with markup ahead of a template. It also makes the empty
// folders where the fuzzers keep what they find.

namespace {

namespace fs = std::filesystem;

void write(const fs::path& file, std::string_view text)
{
    std::ofstream(file, std::ios::binary) << text;
}

template<class Texts>
void write_reports(const fs::path& folder, const std::string& prefix, const Texts& texts)
{
    for (const auto& text : texts)
        write(folder / (prefix + std::to_string(text.number) + ".sql"), text.sql);
}

constexpr std::string_view kOtherStatements[] = {
    "SELECT TOP 5 PERCENT e_ID, e_Desc FROM Equip ORDER BY e_Desc DESC, e_ID",
    "SELECT DISTINCTROW e_Cat FROM Equip WHERE e_ID LIKE 'PU*' AND e_DateInstalled > #01/15/2020#",
    "SELECT IIf(IsNull(a), Nz(b, 0), Val(c)) AS v, Count(*) FROM t GROUP BY a HAVING Count(*) > 1",
    "Select g.aItem, d.desc from gAssoc g INNER JOIN gItems d on g.AItem = d.item where d.desc not like \"?A#[!x]\"",
    "Update Keys set [VAL] = 'YES' & Trim(UCase(x)) where KEY = ? and n BETWEEN 1 AND 2",
    "Insert into Keys (Key, [Val]) values ('V30', -1.5E3)",
    "INSERT INTO Archive SELECT * FROM Equip WHERE e_ID IN ('A', 'B')",
    "Delete * from NotifyRules where Format(Now, \"yyyy\") <> '2024'",
    "CREATE INDEX ix_e ON Equip (e_ID DESC)",
    "DROP TABLE Old",
};

// A text nested deeper than the translator reads (which once exhausted its
// stack), one of each kind of nesting.
std::vector<std::string> deeply_nested_statements()
{
    auto repeated = [](std::string_view piece, int times) {
        std::string text;
        for (int i = 0; i < times; ++i)
            text += piece;
        return text;
    };
    return {
        "SELECT " + repeated("+", 300000),
        "SELECT " + repeated("NOT -", 5000) + "1",
        "SELECT " + repeated("(", 5000) + "1" + repeated(")", 5000),
        "SELECT * FROM " + repeated("(", 5000) + "t" + repeated(")", 5000),
    };
}

using namespace std::string_view_literals;

// A value (before the NUL) and the template it fills.
constexpr std::string_view kTemplateSeeds[] = {
    "<script>alert('x')</script>\0<p>_F01!|_F07!|_F08!</p>\r\n<td>_F44!</td>\r\n"sv,
    "A & B \"C\"\r\nD\0<b>_F39!</b>\r<i>_F29!</i>\r\n_!_\r\n"sv,
    "PUMP-1\r\n  VALVE <2>\r\n\0<title>*$%%</title>\r\n<p>_F97!</p>\r\n<img src=\"cmp.jpg\">"sv,
};

constexpr std::string_view kDates[] = {
    "03/05/2024", " 2/29/2024 ", "12/31/2099", "01/15/2020", "13/01/2024", "3/5/24", "March 5, 2024",
    "5-Mar-2024", "03/05/2024 2:07:09 PM", "14:30", "2024-03-05", "03.05.2024",
};

}

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " FOLDER\n";
        return 2;
    }
    const fs::path root = argv[1];
    for (const char* folder :
        { "seeds/jet", "seeds/date", "seeds/template", "corpus/jet", "corpus/date", "corpus/template", "artifacts" })
        fs::create_directories(root / folder);

    const fs::path jet = root / "seeds/jet";
    write_reports(jet, "report", schema::reports::kBuiltInReports);
    write_reports(jet, "v20-", schema::reports::kV20Texts);
    write_reports(jet, "v23-", schema::reports::kV23Texts);
    write_reports(jet, "v25-", schema::reports::kV25Texts);
    int n = 0;
    for (const auto statement : kOtherStatements)
        write(jet / ("statement" + std::to_string(++n) + ".sql"), statement);
    n = 0;
    for (const std::string& statement : deeply_nested_statements())
        write(jet / ("nested" + std::to_string(++n) + ".sql"), statement);

    n = 0;
    for (const auto date : kDates)
        write(root / "seeds/date" / ("date" + std::to_string(++n) + ".txt"), date);

    const fs::path templates = root / "seeds/template";
    for (const auto& file : fs::directory_iterator(KELDOR_PRINT_TEMPLATES_DIR))
        if (file.path().extension() == ".htm")
            fs::copy_file(file.path(), templates / file.path().filename(), fs::copy_options::overwrite_existing);
    n = 0;
    for (const auto seed : kTemplateSeeds)
        write(templates / ("value" + std::to_string(++n) + ".htm"), seed);
    return 0;
}
