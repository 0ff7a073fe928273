#include "printing/PrintTemplate.h"

#include "platform/vb/Error.h"
#include "platform/vb/Files.h"
#include "platform/vb/PathResolver.h"
#include "platform/vb/ReplacingFile.h"
#include "platform/vb/TextFile.h"
#include "services/DataLocations.h"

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

// The pages lie in the user's folder, the standard header picture in the
// program folder: a copy beside the page lets the page's relative
// "cmp.jpg" show, on screen and printed. Another copy of the program may be
// showing or printing a page of its own beside it meanwhile.
void copy_standard_header()
{
    std::error_code ignored;
    const std::string header = vb::resolve_path(TemplatePath(kHeaderPictureTag));
    if (std::filesystem::is_regular_file(header, ignored))
        vb::skip_on_error([&] { vb::refresh_copy(header, PagePath(kHeaderPictureTag)); });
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

// A killed print leaves a page's temporary behind, and the next write of
// that page removes it; but a page of another kind, the hierarchy's above
// all, may not be printed again for long, and its temporary can be
// gigabytes: every print sweeps the folder.
void RemoveLeftOverPages() { vb::RemoveLeftOverTemporaries(PageFolder()); }

void FillPrintTemplate(std::string_view template_name, std::string_view page_name,
    const std::vector<ReplacementTag>& rules)
{
    vb::TextFileReader reader(TemplatePath(template_name), vb::LineEnds::Cr);
    std::error_code ignored;
    std::filesystem::create_directories(PageFolder(), ignored);
    RemoveLeftOverPages();
    vb::TextFileWriter writer(PagePath(page_name));
    FillTemplateLines(reader, rules, writer);
    writer.close();
    copy_standard_header();
}

}
