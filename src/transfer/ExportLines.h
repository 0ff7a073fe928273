#pragma once

// The delimited lines of an export file, one per exported row, and the
// cutting of a middle-dot line back into its fields. Pure functions over
// text (UTF-8 in memory; the file writer turns it into Windows-1252).

#include <array>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace transfer {

inline constexpr std::string_view kPipeKind = "Pipe-delimited file";
inline constexpr std::string_view kCommaKind = "Comma-delimited file";
inline constexpr std::string_view kMiddleDotKind = "Mivo export file";
inline constexpr std::string_view kXmlKind = "XML file";

inline constexpr std::string_view kMiddleDot = "\u00B7";
// The same separator as the file's Windows-1252 byte.
inline constexpr char kMiddleDotByte = '\xB7';

inline constexpr int kEquipmentFields = 45;
inline constexpr int kTemplateFields = 4;

// The columns of an equipment line, in the format's own order.
extern const std::array<std::string_view, kEquipmentFields> kEquipmentExportColumns;
// The columns of a template-value line.
extern const std::array<std::string_view, kTemplateFields> kTemplateExportColumns;

// The separator of a delimited kind, compared by its exact name; "" for any
// other kind (the XML kind among them).
std::string_view SeparatorOf(std::string_view kind);

// A column's stored text by name; "" when it holds no value.
using ColumnReader = std::function<std::string(std::string_view column)>;

// The line of one Equip row or one TemplateValue row, without its line end,
// from the row's stored texts in the order of the columns above (one value
// per column). The multi-line columns lose every CR LF pair, nothing in its
// place; a lone CR or LF stays.
std::string EquipmentExportLine(std::span<const std::string> values, std::string_view separator);
std::string TemplateExportLine(std::span<const std::string> values, std::string_view separator);

// Cuts a middle-dot line into `count` fields: at its first count - 1
// separators; the last field takes the rest of the line, further separators
// included. A line with fewer separators gives empty fields at the end.
// Fields come back as they stand, neither trimmed nor case-changed.
std::vector<std::string> CutExportLine(std::string_view line, int count);

// How many middle-dot separators the line holds.
int CountSeparators(std::string_view line);

}
