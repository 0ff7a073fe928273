#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vb {
class TextFileReader;
}

namespace printing {

// How a tag's value goes into a template line.
enum class TagKind {
    Inline,        // every occurrence replaced, the rest of the line kept
    WholeLine,     // the line holding the tag becomes the value
    Masked,        // inline, or "*****" where the financial view is not allowed
    HeaderPicture, // "cmp.jpg": the own header's path, or kept for the standard header
    HierarchyText, // a font line ahead, then inline, then breaks and blanks as HTML
};

// What a rule's value is. Text from items, accounts and the host is
// escaped, so that a "<" in it shows as written and no markup or script in
// it reaches the page; only what the program builds as markup goes in as is.
enum class ValueForm {
    Text,      // escaped
    TextLines, // escaped, then each CR LF becomes <br>
    Html,      // markup built by the program (the report table), as it stands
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
    ValueForm form = ValueForm::Text;
};

inline constexpr std::string_view kUserTag = "////USER\\\\\\\\";
inline constexpr std::string_view kHeaderPictureTag = "cmp.jpg";
inline constexpr std::string_view kReportTableTag = "_!_";
inline constexpr std::string_view kHierarchyTitleTag = "*$%%";

// Text as a page shows it: & < > and both quotes as character references.
std::string HtmlText(std::string_view text);
// The same, with each CR LF line break as <br>.
std::string HtmlTextLines(std::string_view text);

// Applies the rules, in order, to one template line. The hierarchy text kind
// may put one extra line ahead; it goes into `lines_before`.
std::string ApplyRules(std::string line, const std::vector<ReplacementTag>& rules,
    std::vector<std::string>* lines_before = nullptr);

// Reads the template's lines and hands each page line, filled through the
// rules and in the page's code page, to `write_line` (without its line end).
void FillTemplateLines(vb::TextFileReader& reader, const std::vector<ReplacementTag>& rules,
    const std::function<void(const std::string&)>& write_line);

// The text of a page line as written: Windows-1252 where it can be, HTML
// character references for the rest.
std::string ToPageText(std::string_view text);

}
