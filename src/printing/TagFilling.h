#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vb {
class TextFileReader;
class TextFileWriter;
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

// Where a page line goes, piece by piece: a value too large to hold at
// once (a report's table, a hierarchy of thousands of items) is written as
// it is made, and the line holding it is never whole in memory.
class PageSink {
public:
    virtual void write(std::string_view piece) = 0;

protected:
    ~PageSink() = default;
};

// Collects the pieces into a text.
class TextSink final : public PageSink {
public:
    explicit TextSink(std::string& text)
        : m_text(text)
    {
    }
    void write(std::string_view piece) override { m_text.append(piece); }

private:
    std::string& m_text;
};

// One placeholder of a print with the value that replaces it.
struct ReplacementTag {
    std::string tag;
    TagKind kind = TagKind::Inline;
    std::string value;
    bool allowed = true; // Masked: whether the value may show
    // An inline or hierarchy text value written piece by piece in place of
    // `value`, as it goes into the page (escaped by the writer itself): the
    // report table, the hierarchy text. It is written for each place the tag
    // holds in a line, `occurrence` counting them from 0 on each line, and
    // the same line gets the same value at each place.
    std::function<void(PageSink& out, int occurrence)> write_value {};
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

// Applies the rules to one template line, in memory. Each rule, in order,
// finds its tag in the template's own text where no earlier rule's tag
// stands; a value is written as it stands, never read again for tags. The
// hierarchy text kind may put one extra line ahead; it goes into
// `lines_before`.
std::string ApplyRules(std::string line, const std::vector<ReplacementTag>& rules,
    std::vector<std::string>* lines_before = nullptr);

// Reads the template's lines and writes each page line, filled through the
// rules and in the page's code page, to the page with its line end. The
// same bytes as ApplyRules gives each line; a rule that writes its value
// goes to the page piece by piece, and the line is never whole in memory.
void FillTemplateLines(vb::TextFileReader& reader, const std::vector<ReplacementTag>& rules,
    vb::TextFileWriter& page);

// Writes text as a page shows it (HtmlText), in pieces of about 64 KB cut
// between characters; `done` hears after each piece how many bytes of the
// text are written.
void WriteHtmlText(std::string_view text, PageSink& out, const std::function<void(std::size_t done)>& done = {});

// The text of a page line as written: Windows-1252 where it can be, HTML
// character references for the rest.
std::string ToPageText(std::string_view text);

}
