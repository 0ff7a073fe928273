#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace printing {

// How a tag's value goes into a template line.
enum class TagKind {
    Inline,        // every occurrence replaced, the rest of the line kept
    WholeLine,     // the line holding the tag becomes the value
    Masked,        // inline, or "*****" where the financial view is not allowed
    HeaderPicture, // "cmp.jpg": the own header's path, or kept for the standard header
    HierarchyText, // a font line ahead, then inline, then breaks and blanks as HTML
};

// One placeholder of a print with the value that replaces it.
struct ReplacementTag {
    std::string tag;
    TagKind kind = TagKind::Inline;
    std::string value;
    bool allowed = true; // Masked: whether the value may show
    // A value built afresh for each line the tag is found in (the report
    // table), in place of `value`.
    std::function<std::string()> make_value {};
};

// One line of the tag legend: the tag, its meaning and its kind.
struct TagLegendEntry {
    std::string tag;
    std::string legend;
    TagKind kind;
};

inline constexpr std::string_view kUserTag = "////USER\\\\\\\\";
inline constexpr std::string_view kHeaderPictureTag = "cmp.jpg";
inline constexpr std::string_view kReportTableTag = "_!_";
inline constexpr std::string_view kHierarchyTitleTag = "*$%%";

// "_F01!" .. "_F98!".
std::string FieldTag(int number);

// The 99 tags of the legend in order: "////USER\\\\" then "_F01!" to "_F98!".
const std::vector<TagLegendEntry>& TagLegend();
// The kind the legend gives a tag (Inline for one it does not hold).
TagKind KindOfTag(std::string_view tag);

// The templates lie in the program folder and are only read; the pages are
// written into a folder of the signed-in user, so that a shared program
// folder needs no write access and one user's page never shows another's.
std::string TemplatePath(std::string_view file_name);
std::string PageFolder();
std::string PagePath(std::string_view file_name);
// Tests and the benchmark point the pages elsewhere; "" restores the default.
void set_page_folder(std::string folder);

// Applies the rules, in order, to one template line. The hierarchy text kind
// may put one extra line ahead; it goes into `lines_before`.
std::string ApplyRules(std::string line, const std::vector<ReplacementTag>& rules,
    std::vector<std::string>* lines_before = nullptr);

// Copies the template into the page, line by line, through the rules. A
// template that cannot be read raises before the page is touched; the page
// is replaced only when it was written whole, so a failed fill leaves the
// page of the previous print as it was. Characters the page's code page
// lacks are written as HTML character references.
void FillPrintTemplate(std::string_view template_name, std::string_view page_name,
    const std::vector<ReplacementTag>& rules);

// The text of a page line as written: Windows-1252 where it can be, HTML
// character references for the rest.
std::string ToPageText(std::string_view text);

}
