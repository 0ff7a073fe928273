#include "transfer/ExportLines.h"

namespace transfer {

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

bool is_multi_line(std::string_view column) { return column == "e_FacNotes" || column == "Notes"; }

template<std::size_t N>
std::string join_line(const std::array<std::string_view, N>& columns, const ColumnReader& row,
    std::string_view separator)
{
    std::string line;
    for (std::size_t i = 0; i < N; ++i) {
        if (i > 0)
            line += separator;
        std::string value = row(columns[i]);
        line += is_multi_line(columns[i]) ? WithoutLineBreaks(value) : value;
    }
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
    return {};
}

std::string WithoutLineBreaks(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++i;
            continue;
        }
        out += text[i];
    }
    return out;
}

std::string EquipmentExportLine(const ColumnReader& row, std::string_view separator)
{
    return join_line(kEquipmentExportColumns, row, separator);
}

std::string TemplateExportLine(const ColumnReader& row, std::string_view separator)
{
    return join_line(kTemplateExportColumns, row, separator);
}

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
        start = cut + kMiddleDot.size();
    }
    fields.emplace_back(start == std::string_view::npos ? std::string_view {} : line.substr(start));
    return fields;
}

int CountSeparators(std::string_view line)
{
    int count = 0;
    for (std::size_t at = line.find(kMiddleDot); at != std::string_view::npos;
         at = line.find(kMiddleDot, at + kMiddleDot.size()))
        ++count;
    return count;
}

}
