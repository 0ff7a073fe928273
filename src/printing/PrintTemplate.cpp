#include "printing/PrintTemplate.h"

#include "platform/vb/Files.h"
#include "platform/vb/PathResolver.h"
#include "platform/vb/Strings.h"
#include "platform/vb/TextFile.h"
#include "services/DataLocations.h"

#include <cstdlib>
#include <filesystem>

namespace printing {

namespace {

std::string& page_folder_override()
{
    static std::string folder;
    return folder;
}

std::vector<TagLegendEntry> build_legend()
{
    static const char* const kLegends[98] = { "Equipment ID", "Description", "Model Number", "Serial Number",
        "Category", "Operating Status", "Asset Number", "Cost Center", "Date Purchased", "Warranty Expiration Date",
        "Date Installed", "Date Retired", "Purchase Price", "Depreciation Percentage", "Depreciation Frequency",
        "Currency", "Electrical Requirements", "Vacuum Requirements", "Air Requirements", "Water Requirements",
        "Width", "Width Unit", "Height", "Height Unit", "Depth", "Depth Unit", "Weight", "Weight Unit",
        "Moving Instructions / Special Precautions", "Building", "Floor", "Line", "Location", "Building Address",
        "City", "State / Province", "Zip Code", "Country", "Notes", "Parent Item", "Template", "Manufacturer",
        "Image", "Your Company Name", "Your Company Address (1)", "Your Company Address (2)", "Your Company City",
        "Your Company State / Province", "Your Company Zip Code", "Your Company Telephone Number",
        "Your Company Fax Number", "Your Web Site Address", "Administrator's Name",
        "Administrator's Telephone Number", "Support Number", "Support E-Mail Address", "Current Date",
        "Current Time", "Employee Name", "Employee Account Name / Number", "Employee Title", "Employee Class",
        "Employee E-Mail Address", "Employee Work Telephone Number", "Employee Cellular / Pager Number",
        "Update Date", "Update By", "Application Version", "Copyright", "Active Path" };
    std::vector<TagLegendEntry> legend;
    legend.push_back({ std::string(kUserTag), "User Name", TagKind::Inline });
    for (int n = 1; n <= 98; ++n) {
        std::string text;
        if (n <= 70)
            text = kLegends[n - 1];
        else if (n <= 96)
            text = "Template Field " + std::to_string((n - 69) / 2) + (n % 2 == 1 ? " Name" : " Value");
        else
            text = n == 97 ? "Report Title" : "Record Count";
        TagKind kind = TagKind::Inline;
        if (n >= 7 && n <= 16)
            kind = TagKind::Masked;
        else if (n >= 44 && n <= 56)
            kind = TagKind::WholeLine;
        legend.push_back({ FieldTag(n), std::move(text), kind });
    }
    return legend;
}

// Every occurrence in one pass, left to right; the inserted text is not
// searched again.
std::string replace_all(const std::string& line, const std::string& tag, const std::string& value)
{
    std::string out;
    out.reserve(line.size() + value.size());
    std::size_t from = 0;
    for (std::size_t at = line.find(tag); at != std::string::npos; at = line.find(tag, from)) {
        out.append(line, from, at - from);
        out += value;
        from = at + tag.size();
    }
    out.append(line, from, std::string::npos);
    return out;
}

char32_t decode(std::string_view text, std::size_t& pos)
{
    const auto byte = static_cast<unsigned char>(text[pos]);
    int extra = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : 0;
    char32_t code = extra == 0 ? byte : byte & (0x3F >> extra);
    ++pos;
    for (; extra > 0 && pos < text.size(); --extra, ++pos)
        code = (code << 6) | (static_cast<unsigned char>(text[pos]) & 0x3F);
    return code;
}

// The pages lie in the user's folder, the standard header picture in the
// program folder: a copy beside the page lets the page's relative
// "cmp.jpg" show, on screen and printed.
void copy_standard_header()
{
    std::error_code ignored;
    const std::string header = vb::resolve_path(TemplatePath(kHeaderPictureTag));
    if (std::filesystem::is_regular_file(header, ignored))
        std::filesystem::copy_file(header, PagePath(kHeaderPictureTag),
            std::filesystem::copy_options::update_existing, ignored);
}

// A line that fits the code page as it is (nearly every line) is written
// without a converted copy: a report's table line can be megabytes long.
void write_page_line(vb::TextFileWriter& writer, const std::string& line)
{
    if (vb::fits_cp1252(line))
        writer.write_line(line);
    else
        writer.write_line(ToPageText(line));
}

} // namespace

std::string FieldTag(int number)
{
    std::string digits = std::to_string(number);
    return "_F" + std::string(digits.size() < 2 ? "0" : "") + digits + "!";
}

const std::vector<TagLegendEntry>& TagLegend()
{
    static const std::vector<TagLegendEntry> legend = build_legend();
    return legend;
}

TagKind KindOfTag(std::string_view tag)
{
    for (const TagLegendEntry& entry : TagLegend())
        if (entry.tag == tag)
            return entry.kind;
    return tag == kHeaderPictureTag ? TagKind::HeaderPicture : TagKind::Inline;
}

std::string TemplatePath(std::string_view file_name)
{
    return vb::join_stored_path(services::ProgramFolderTrimmed(), file_name);
}

std::string PageFolder()
{
    if (!page_folder_override().empty())
        return page_folder_override();
    return vb::user_data_folder() + "/pages";
}

std::string PagePath(std::string_view file_name)
{
    return (std::filesystem::path(PageFolder()) / std::string(file_name)).string();
}

void set_page_folder(std::string folder) { page_folder_override() = std::move(folder); }

std::string ApplyRules(std::string line, const std::vector<ReplacementTag>& rules, std::vector<std::string>* lines_before)
{
    for (const ReplacementTag& rule : rules) {
        if (rule.tag.empty() || line.find(rule.tag) == std::string::npos)
            continue;
        switch (rule.kind) {
        case TagKind::Inline:
            line = replace_all(line, rule.tag, rule.make_value ? rule.make_value() : rule.value);
            break;
        case TagKind::Masked:
            line = replace_all(line, rule.tag, rule.allowed ? rule.value : "*****");
            break;
        case TagKind::WholeLine:
            line = rule.value;
            break;
        case TagKind::HeaderPicture:
            if (rule.allowed)
                line = replace_all(line, rule.tag, rule.value);
            break;
        case TagKind::HierarchyText:
            if (lines_before)
                lines_before->push_back("<FONT FACE=\"Courier New\"><FONT SIZE=\"1\">");
            line = replace_all(line, rule.tag, rule.value);
            line = replace_all(line, "\r\n", "<br>");
            line = replace_all(line, " ", "&nbsp;");
            break;
        }
    }
    return line;
}

std::string ToPageText(std::string_view text)
{
    if (vb::fits_cp1252(text))
        return std::string(text);
    std::string out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = pos;
        const char32_t code = decode(text, pos);
        const std::string_view one = text.substr(start, pos - start);
        if (vb::fits_cp1252(one))
            out.append(one);
        else
            out += "&#" + std::to_string(static_cast<unsigned long>(code)) + ";";
    }
    return out;
}

void FillPrintTemplate(std::string_view template_name, std::string_view page_name,
    const std::vector<ReplacementTag>& rules)
{
    vb::TextFileReader reader(TemplatePath(template_name), vb::LineEnds::Cr);
    std::error_code ignored;
    std::filesystem::create_directories(PageFolder(), ignored);
    vb::TextFileWriter writer(PagePath(page_name));
    std::string line;
    std::vector<std::string> before;
    while (reader.read_line(line)) {
        before.clear();
        std::string filled = ApplyRules(std::move(line), rules, &before);
        for (const std::string& extra : before)
            write_page_line(writer, extra);
        write_page_line(writer, filled);
    }
    writer.close();
    copy_standard_header();
}

}
