#pragma once

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

namespace keldor::testing {

// The numbers a saved sheet writes of itself (column widths, the row
// height, page margins), each as its attribute stands: width="12.7109375".
struct SheetFileNumbers {
    int count = 0;
    std::vector<std::string> not_plain; // written other than digits with a point
};

namespace sheet_file_detail {

// Digits, with a leading minus and a decimal point followed by digits.
inline bool plain_number(std::string_view text)
{
    if (text.starts_with('-'))
        text.remove_prefix(1);
    const auto digits = [](std::string_view part) {
        return !part.empty() && std::all_of(part.begin(), part.end(), [](unsigned char c) { return std::isdigit(c); });
    };
    const std::size_t point = text.find('.');
    if (point == std::string_view::npos)
        return digits(text);
    return digits(text.substr(0, point)) && digits(text.substr(point + 1));
}

}

// Read by hand rather than with <regex>: GCC 12 warns of its own regex
// code in the sanitizer build.
inline SheetFileNumbers sheet_file_numbers(const std::string& sheet_xml)
{
    static constexpr std::array<std::string_view, 8> kNames { "width", "defaultRowHeight", "left", "right", "top",
        "bottom", "header", "footer" };
    SheetFileNumbers numbers;
    for (std::size_t equals = sheet_xml.find("=\""); equals != std::string::npos;
         equals = sheet_xml.find("=\"", equals + 2)) {
        std::size_t start = equals;
        while (start > 0 && std::isalnum(static_cast<unsigned char>(sheet_xml[start - 1])))
            --start;
        const std::string_view name(sheet_xml.data() + start, equals - start);
        const bool word_start = start == 0 || sheet_xml[start - 1] != '_';
        const std::size_t close = sheet_xml.find('"', equals + 2);
        if (close == std::string::npos)
            break;
        if (!word_start || std::find(kNames.begin(), kNames.end(), name) == kNames.end())
            continue;
        ++numbers.count;
        const std::string_view value(sheet_xml.data() + equals + 2, close - equals - 2);
        if (!sheet_file_detail::plain_number(value))
            numbers.not_plain.push_back(sheet_xml.substr(start, close + 1 - start));
    }
    return numbers;
}

}
