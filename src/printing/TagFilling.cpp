#include "printing/TagFilling.h"

#include "platform/vb/Strings.h"
#include "platform/vb/TextFile.h"

namespace printing {

namespace {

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
    for (const ReplacementTag& rule : rules) {
        if (rule.tag.empty() || line.find(rule.tag) == std::string::npos)
            continue;
        switch (rule.kind) {
        case TagKind::Inline:
            line = replace_all(line, rule.tag, page_form(rule, rule.make_value ? rule.make_value() : rule.value));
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
                lines_before->push_back("<FONT FACE=\"Courier New\"><FONT SIZE=\"1\">");
            line = replace_all(line, rule.tag, page_form(rule, rule.value));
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

void FillTemplateLines(vb::TextFileReader& reader, const std::vector<ReplacementTag>& rules,
    const std::function<void(const std::string&)>& write_line)
{
    // A line that fits the code page as it is (nearly every line) is handed
    // on without a converted copy: a report's table line can be megabytes long.
    auto write_page_line = [&](const std::string& line) {
        if (vb::fits_cp1252(line))
            write_line(line);
        else
            write_line(ToPageText(line));
    };
    std::string line;
    std::vector<std::string> before;
    while (reader.read_line(line)) {
        before.clear();
        const std::string filled = ApplyRules(std::move(line), rules, &before);
        for (const std::string& extra : before)
            write_page_line(extra);
        write_page_line(filled);
    }
}

}
