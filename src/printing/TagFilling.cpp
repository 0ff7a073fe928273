#include "printing/TagFilling.h"

#include "platform/vb/Strings.h"
#include "platform/vb/TextFile.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <optional>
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

// A page line going out in the page's code page. A line is gathered and
// converted whole; one that grows past a piece (a report's table, the
// hierarchy text) goes out a piece at a time, cut only where one written
// piece ends, so that no character is cut apart.
class PageLine final : public PageSink {
public:
    explicit PageLine(vb::TextFileWriter& page)
        : m_page(page)
    {
    }
    void write(std::string_view piece) override
    {
        if (piece.size() >= kTextPiece) {
            flush();
            write_converted(piece);
            return;
        }
        m_pending.append(piece);
        if (m_pending.size() >= kTextPiece)
            flush();
    }
    void end_line()
    {
        flush();
        m_page.write_line({});
    }

private:
    void flush()
    {
        write_converted(m_pending);
        m_pending.clear();
    }
    // A piece that fits the code page as it is (nearly every one) is
    // written without a converted copy.
    void write_converted(std::string_view piece)
    {
        if (vb::fits_cp1252(piece))
            m_page.write(piece);
        else
            m_page.write(ToPageText(piece));
    }

    vb::TextFileWriter& m_page;
    std::string m_pending;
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

// One place of a tag in a template line and the rule that fills it.
struct TagPlace {
    std::size_t at;
    std::size_t length;
    std::size_t rule; // its position in the rules
};

// How one template line is filled: the places of its tags in the line's own
// text, left to right; or the value that stands for the whole line.
struct LinePlan {
    std::vector<TagPlace> places;
    const ReplacementTag* whole_line = nullptr;
    int font_lines = 0;
    // The hierarchy text kind turns breaks and blanks into HTML over the
    // line's text and the values of the rules up to its own.
    std::optional<std::size_t> converted_through;

    bool converts(std::size_t rule) const { return converted_through && rule <= *converted_through; }
};

// The places a tag already holds; a later rule's tag overlapping one of
// them is not there.
class TakenPlaces {
public:
    bool overlaps(std::size_t at, std::size_t length) const
    {
        auto next = m_taken.lower_bound(at);
        if (next != m_taken.end() && next->first < at + length)
            return true;
        return next != m_taken.begin() && std::prev(next)->second > at;
    }
    void take(std::size_t at, std::size_t length) { m_taken.emplace(at, at + length); }

private:
    std::map<std::size_t, std::size_t> m_taken; // from -> past
};

// The places of one rule's tag in the line, left to right, none
// overlapping another.
std::vector<TagPlace> places_of(std::string_view line, const ReplacementTag& rule, std::size_t index, TakenPlaces& taken)
{
    std::vector<TagPlace> found;
    const std::size_t length = rule.tag.size();
    for (std::size_t at = line.find(rule.tag); at != std::string_view::npos;) {
        if (taken.overlaps(at, length)) {
            at = line.find(rule.tag, at + 1);
            continue;
        }
        taken.take(at, length);
        found.push_back({ at, length, index });
        at = line.find(rule.tag, at + length);
    }
    return found;
}

// The rules in their order, each finding its tag in the template's own
// text only: a value is written as it stands and never read for tags, so
// filling costs the template's length plus the values written, however
// many tags a value holds.
LinePlan plan_line(std::string_view line, const std::vector<ReplacementTag>& rules)
{
    LinePlan plan;
    TakenPlaces taken;
    for (std::size_t index = 0; index < rules.size(); ++index) {
        const ReplacementTag& rule = rules[index];
        if (rule.tag.empty() || (rule.kind == TagKind::HeaderPicture && !rule.allowed))
            continue;
        std::vector<TagPlace> found = places_of(line, rule, index, taken);
        if (found.empty())
            continue;
        if (rule.kind == TagKind::WholeLine) {
            plan.whole_line = &rule;
            break;
        }
        if (rule.kind == TagKind::HierarchyText) {
            ++plan.font_lines;
            plan.converted_through = index;
        }
        plan.places.insert(plan.places.end(), found.begin(), found.end());
    }
    std::sort(plan.places.begin(), plan.places.end(),
        [](const TagPlace& a, const TagPlace& b) { return a.at < b.at; });
    return plan;
}

bool writes_its_value(const ReplacementTag& rule)
{
    return rule.write_value && (rule.kind == TagKind::Inline || rule.kind == TagKind::HierarchyText);
}

// One rule's value at one place of its tag, `occurrence` counting the
// rule's places on the line from 0.
void write_value(const ReplacementTag& rule, int occurrence, PageSink& out)
{
    if (writes_its_value(rule))
        rule.write_value(out, occurrence);
    else if (rule.kind == TagKind::Masked && !rule.allowed)
        out.write("*****");
    else
        out.write(page_form(rule, rule.value));
}

// The line's text and values in one pass, each written once.
void write_line(std::string_view line, const LinePlan& plan, const std::vector<ReplacementTag>& rules, PageSink& out)
{
    if (plan.whole_line) {
        out.write(page_form(*plan.whole_line, plan.whole_line->value));
        return;
    }
    HierarchyLine converted(out);
    PageSink& text = plan.converted_through ? static_cast<PageSink&>(converted) : out;
    std::vector<int> occurrences(rules.size(), 0);
    std::size_t from = 0;
    for (const TagPlace& place : plan.places) {
        text.write(line.substr(from, place.at - from));
        if (plan.converts(place.rule)) {
            write_value(rules[place.rule], occurrences[place.rule]++, converted);
        } else {
            converted.finish();
            write_value(rules[place.rule], occurrences[place.rule]++, out);
        }
        from = place.at + place.length;
    }
    text.write(line.substr(from));
    converted.finish();
}

// The line filled; `font_line` is called first for each font line the
// hierarchy text kind puts ahead of it.
void fill_line(std::string_view line, const std::vector<ReplacementTag>& rules, PageSink& out,
    const std::function<void()>& font_line)
{
    const LinePlan plan = plan_line(line, rules);
    for (int i = 0; i < plan.font_lines; ++i)
        font_line();
    write_line(line, plan, rules, out);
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
    std::string filled;
    TextSink out(filled);
    fill_line(line, rules, out, [lines_before] {
        if (lines_before)
            lines_before->emplace_back(kHierarchyFontLine);
    });
    return filled;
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
    PageLine out(page);
    std::string line;
    while (reader.read_line(line)) {
        fill_line(line, rules, out, [&out] {
            out.write(kHierarchyFontLine);
            out.end_line();
        });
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
