/*
 * Turns one row's texts into a delimited line and cuts middle-dot lines apart again. Both line
 * functions pair their values with the column tables by position, derive from those tables which
 * values lose their line breaks, and leave the joining to one shared template. Nothing here keeps
 * state between calls except those derived flags.
 */
#include "transfer/ExportLines.h"

#include <algorithm>

namespace transfer {

// Values and flags are matched to this table by index alone, so a reordered entry changes the file
// format. RowReader also recognises the table by its address and size to reuse the fields it has
// found.
const std::array<std::string_view, kEquipmentFields> kEquipmentExportColumns {
    "e_ID", "e_Desc", "e_Model", "e_Serial", "e_Cat", "e_Status", "e_Asset", "e_CostCenter",
    "e_Purchased", "e_Warranty", "e_DateInstalled", "e_DateRetired", "e_Purchase", "e_DepPercent",
    "e_DepPer", "e_Curr", "e_Electrical", "e_Vacuum", "e_Air", "e_Width", "e_WidthUnit", "e_Height",
    "e_HeightUnit", "e_Depth", "e_DepthUnit", "e_Weight", "e_WeightUnit", "e_FacNotes", "e_Bldg",
    "e_Floor", "e_Line", "e_Location", "e_BldAddress", "e_BldCity", "e_BldState", "e_BldZip",
    "e_BldCountry", "Notes", "Image", "ParentItem", "e_Water", "eTemplate", "eManufacturer",
    "Last_Updated", "Updated_By",
};

const std::array<std::string_view, kTemplateFields> kTemplateExportColumns {
    "uTemplate", "eID", "FieldNum", "FieldValue",
};

namespace {

constexpr bool is_multi_line(std::string_view column) { return column == "e_FacNotes" || column == "Notes"; }

template<std::size_t N>
constexpr std::array<bool, N> multi_line_flags(const std::array<std::string_view, N>& columns)
{
    std::array<bool, N> flags {};
    for (std::size_t i = 0; i < N; ++i)
        flags[i] = is_multi_line(columns[i]);
    return flags;
}

// Copies a multi-line value without its CR LF pairs; returns the end of
// what it wrote.
char* copy_without_line_breaks(std::string_view text, char* out)
{
    // Each search covers only the text still left, so "a\r\nb" copies "a", drops three characters
    // and ends with "b" copied after the loop.
    for (std::size_t at = text.find("\r\n"); at != std::string_view::npos; at = text.find("\r\n")) {
        out = std::copy_n(text.data(), at, out);
        text.remove_prefix(at + 2);
    }
    return std::copy(text.begin(), text.end(), out);
}

// The line is sized once for every value and separator and filled in place:
// rows are many and their fields short, so growing it field by field would
// cost more than the copying itself.
template<std::size_t N>
std::string join_line(const std::array<bool, N>& multi_line, std::span<const std::string> values,
    std::string_view separator)
{
    // An upper bound, since dropped line breaks only shorten the result. Values of 4, 2, 1 and 2
    // bytes with "|" give 9 + 3 = 12.
    std::size_t size = separator.size() * (N - 1);
    for (const std::string& value : values)
        size += value.size();
    std::string line(size, '\0');
    char* out = line.data();
    for (std::size_t i = 0; i < N; ++i) {
        if (i > 0)
            out = std::copy(separator.begin(), separator.end(), out);
        // Unchecked access: the caller must supply at least N values.
        const std::string& value = values[i];
        out = multi_line[i] ? copy_without_line_breaks(value, out) : std::copy(value.begin(), value.end(), out);
    }
    // Cuts off the unused zero bytes that removed line breaks leave at the end.
    line.resize(static_cast<std::size_t>(out - line.data()));
    return line;
}

}

std::string_view SeparatorOf(std::string_view kind)
{
    if (kind == kPipeKind)
        return "|";
    if (kind == kCommaKind)
        return ",";
    if (kind == kMiddleDotKind)
        return kMiddleDot;
    // Also reached for the XML kind, whose rows write_rows writes without using the separator.
    return {};
}

std::string EquipmentExportLine(std::span<const std::string> values, std::string_view separator)
{
    // Worked out on the first call and kept, so later rows compare no column names.
    static const auto multi_line = multi_line_flags(kEquipmentExportColumns);
    return join_line(multi_line, values, separator);
}

std::string TemplateExportLine(std::span<const std::string> values, std::string_view separator)
{
    // None of the template columns is multi-line, so these flags are all false and values keep
    // their line breaks.
    static const auto multi_line = multi_line_flags(kTemplateExportColumns);
    return join_line(multi_line, values, separator);
}

// Once the separators run out, start becomes npos and marks the line as used up. With count 4,
// "a·b" gives "a", "b", "" and ""; with count 2, "a·b·c" gives "a" and "b·c".
std::vector<std::string> CutExportLine(std::string_view line, int count)
{
    std::vector<std::string> fields;
    fields.reserve(static_cast<std::size_t>(count));
    std::size_t start = 0;
    for (int i = 1; i < count; ++i) {
        const std::size_t cut = start == std::string_view::npos ? start : line.find(kMiddleDot, start);
        if (cut == std::string_view::npos) {
            fields.emplace_back(start == std::string_view::npos ? std::string_view {} : line.substr(start));
            start = std::string_view::npos;
            continue;
        }
        fields.emplace_back(line.substr(start, cut - start));
        // The middle dot takes two bytes in UTF-8, so the step is its size, not 1. After a
        // trailing separator start equals the line's length, which substr accepts as an empty
        // field.
        start = cut + kMiddleDot.size();
    }
    fields.emplace_back(start == std::string_view::npos ? std::string_view {} : line.substr(start));
    return fields;
}

int CountSeparators(std::string_view line)
{
    int count = 0;
    // Resumes behind each match; "a·b·c" counts 2. A line of n fields without middle dots in their
    // texts holds n - 1, so 44 for equipment.
    for (std::size_t at = line.find(kMiddleDot); at != std::string_view::npos;
         at = line.find(kMiddleDot, at + kMiddleDot.size()))
        ++count;
    return count;
}

}
