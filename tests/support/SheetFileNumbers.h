#pragma once

#include <regex>
#include <string>
#include <vector>

namespace keldor::testing {

// The numbers a saved sheet writes of itself (column widths, the row
// height, page margins), each as its attribute stands: width="12.7109375".
struct SheetFileNumbers {
    int count = 0;
    std::vector<std::string> not_plain; // written other than digits with a point
};

inline SheetFileNumbers sheet_file_numbers(const std::string& sheet_xml)
{
    static const std::regex attribute(R"re(\b(width|defaultRowHeight|left|right|top|bottom|header|footer)="([^"]*)")re");
    static const std::regex plain(R"re(-?[0-9]+(\.[0-9]+)?)re");
    SheetFileNumbers numbers;
    for (std::sregex_iterator it(sheet_xml.begin(), sheet_xml.end(), attribute), end; it != end; ++it) {
        ++numbers.count;
        if (!std::regex_match((*it)[2].str(), plain))
            numbers.not_plain.push_back((*it)[0]);
    }
    return numbers;
}

}
