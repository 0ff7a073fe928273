#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include "schema/BuiltInReports.h"

// Writes the fuzzers' seed inputs into the folder given: jet/ holds every
// report text the upgrade steps store and a few statements of the other
// kinds the translator reads; date/ holds stored and typed dates. It also
// makes the empty folders where the fuzzers keep what they find.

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
    for (const char* folder : { "seeds/jet", "seeds/date", "corpus/jet", "corpus/date", "artifacts" })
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
    for (const auto date : kDates)
        write(root / "seeds/date" / ("date" + std::to_string(++n) + ".txt"), date);
    return 0;
}
