#include "printing/TagFilling.h"

#include "platform/vb/Strings.h"
#include "platform/vb/TextFile.h"

#include <algorithm>
#include <span>
#include <utility>

namespace printing {

namespace {

constexpr std::string_view kHierarchyFontLine = "<FONT FACE=\"Courier New\"><FONT SIZE=\"1\">";
constexpr std::size_t kTextPiece = std::size_t { 1 } << 16;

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

std::string page_form(const ReplacementTag& rule, const std::string& value)
{
    switch (rule.form) {
    case ValueForm::Text:
        return HtmlText(value);
    case ValueForm::TextLines:
        return HtmlTextLines(value);
    case ValueForm::Html:
        break;
    }
    return value;
}

// The value as it goes into a line held in memory: a written one gathered
// once, so that every place of the tag in the line gets the same.
std::string inline_value(const ReplacementTag& rule)
{
    if (!rule.write_value)
        return page_form(rule, rule.value);
    std::string value;
    TextSink gathered(value);
    rule.write_value(gathered, 0);
    return value;
}

std::string apply_rules(std::string line, std::span<const ReplacementTag> rules, std::vector<std::string>* lines_before)
{
    for (const ReplacementTag& rule : rules) {
        if (rule.tag.empty() || line.find(rule.tag) == std::string::npos)
            continue;
        switch (rule.kind) {
        case TagKind::Inline:
            line = replace_all(line, rule.tag, inline_value(rule));
            break;
        case TagKind::Masked:
            line = replace_all(line, rule.tag, rule.allowed ? page_form(rule, rule.value) : "*****");
            break;
        case TagKind::WholeLine:
            line = page_form(rule, rule.value);
            break;
        case TagKind::HeaderPicture:
            if (rule.allowed)
                line = replace_all(line, rule.tag, page_form(rule, rule.value));
            break;
        case TagKind::HierarchyText:
            if (lines_before)
                lines_before->emplace_back(kHierarchyFontLine);
            line = replace_all(line, rule.tag, inline_value(rule));
            line = replace_all(line, "\r\n", "<br>");
            line = replace_all(line, " ", "&nbsp;");
            break;
        }
    }
    return line;
}

// A page line going out in pieces, each in the page's code page. A piece
// that fits the code page as it is (nearly every one) is written without a
// converted copy.
class PageLine final : public PageSink {
public:
    explicit PageLine(vb::TextFileWriter& page)
        : m_page(page)
    {
    }
    void write(std::string_view piece) override
    {
        if (vb::fits_cp1252(piece))
            m_page.write(piece);
        else
            m_page.write(ToPageText(piece));
    }
    void end_line() { m_page.write_line({}); }

private:
    vb::TextFileWriter& m_page;
};

// The hierarchy text kind's conversion of its whole line, done on the
// pieces as they pass: each CR LF becomes <br>, and after that each blank
// &nbsp; (neither replacement holds what the other looks for, so one pass
// does both). A CR that ends a piece waits for the next one.
class HierarchyLine final : public PageSink {
public:
    explicit HierarchyLine(PageSink& out)
        : m_out(out)
    {
    }
    void write(std::string_view piece) override
    {
        if (piece.empty())
            return;
        m_converted.clear();
        std::size_t at = 0;
        if (std::exchange(m_cr_waiting, false)) {
            if (piece.front() == '\n') {
                m_converted += "<br>";
                at = 1;
            } else {
                m_converted += '\r';
            }
        }
        // Runs of other characters, and of blanks (the indentation of a
        // deep outline line is thousands of them), go over whole.
        while (at < piece.size()) {
            const std::size_t special = std::min(piece.size(), piece.find_first_of(" \r", at));
            m_converted.append(piece.substr(at, special - at));
            at = special;
            if (at == piece.size())
                break;
            if (piece[at] == ' ') {
                const std::size_t past = std::min(piece.size(), piece.find_first_not_of(' ', at));
                append_blanks(past - at);
                at = past;
            } else if (at + 1 == piece.size()) {
                m_cr_waiting = true;
                ++at;
            } else if (piece[at + 1] == '\n') {
                m_converted += "<br>";
                at += 2;
            } else {
                m_converted += '\r';
                ++at;
            }
        }
        m_out.write(m_converted);
    }
    void finish()
    {
        if (std::exchange(m_cr_waiting, false))
            m_out.write("\r");
    }

private:
    void append_blanks(std::size_t count)
    {
        static const std::string kRun = [] {
            std::string run;
            for (int i = 0; i < 64; ++i)
                run += "&nbsp;";
            return run;
        }();
        constexpr std::size_t kEntity = 6;
        while (count > 0) {
            const std::size_t now = std::min(count, kRun.size() / kEntity);
            m_converted.append(kRun, 0, now * kEntity);
            count -= now;
        }
    }

    PageSink& m_out;
    std::string m_converted;
    bool m_cr_waiting = false;
};

bool writes_its_value(const ReplacementTag& rule)
{
    return rule.write_value && (rule.kind == TagKind::Inline || rule.kind == TagKind::HierarchyText);
}

// The line with the rule's value written at each place of its tag.
void write_around(std::string_view line, const ReplacementTag& rule, PageSink& out)
{
    std::size_t from = 0;
    int occurrence = 0;
    for (std::size_t at = line.find(rule.tag); at != std::string_view::npos; at = line.find(rule.tag, from)) {
        out.write(line.substr(from, at - from));
        rule.write_value(out, occurrence++);
        from = at + rule.tag.size();
    }
    out.write(line.substr(from));
}

void write_filled_line(const std::string& line, const ReplacementTag& rule, PageLine& page)
{
    if (rule.kind != TagKind::HierarchyText) {
        write_around(line, rule, page);
        return;
    }
    page.write(kHierarchyFontLine);
    page.end_line();
    HierarchyLine converted(page);
    write_around(line, rule, converted);
    converted.finish();
}

} // namespace

std::string HtmlText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string HtmlTextLines(std::string_view text) { return replace_all(HtmlText(text), "\r\n", "<br>"); }

std::string ApplyRules(std::string line, const std::vector<ReplacementTag>& rules, std::vector<std::string>* lines_before)
{
    return apply_rules(std::move(line), rules, lines_before);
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

void FillTemplateLines(vb::TextFileReader& reader, const std::vector<ReplacementTag>& rules, vb::TextFileWriter& page)
{
    const ReplacementTag* written = !rules.empty() && writes_its_value(rules.back()) ? &rules.back() : nullptr;
    const std::span<const ReplacementTag> in_memory(rules.data(), rules.size() - (written ? 1 : 0));
    PageLine out(page);
    std::string line;
    std::vector<std::string> before;
    while (reader.read_line(line)) {
        before.clear();
        const std::string filled = apply_rules(std::move(line), in_memory, &before);
        for (const std::string& extra : before) {
            out.write(extra);
            out.end_line();
        }
        if (written && filled.find(written->tag) != std::string::npos)
            write_filled_line(filled, *written, out);
        else
            out.write(filled);
        out.end_line();
    }
}

void WriteHtmlText(std::string_view text, PageSink& out, const std::function<void(std::size_t done)>& done)
{
    for (std::size_t from = 0; from < text.size();) {
        std::size_t to = std::min(text.size(), from + kTextPiece);
        // Never inside a character: its bytes would be read apart.
        while (to < text.size() && (static_cast<unsigned char>(text[to]) & 0xC0) == 0x80)
            ++to;
        out.write(HtmlText(text.substr(from, to - from)));
        from = to;
        if (done)
            done(from);
    }
}

}
