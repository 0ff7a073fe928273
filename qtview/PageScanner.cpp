#include "qtview/PageScanner.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace qtview {

namespace {

constexpr qsizetype kLongestName = 16; // longer names are no element we know

bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool is_name_char(char c) { return is_letter(c) || (c >= '0' && c <= '9') || c == '-' || c == ':'; }

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

template<std::size_t N>
bool one_of(const QByteArray& name, const std::array<std::string_view, N>& names)
{
    const std::string_view view(name.constData(), static_cast<std::size_t>(name.size()));
    return std::find(names.begin(), names.end(), view) != names.end();
}

// Elements that hold no content and are never closed.
constexpr std::array<std::string_view, 18> kVoid { "area", "base", "basefont", "br", "col", "embed", "frame", "hr",
    "img", "input", "isindex", "keygen", "link", "meta", "param", "source", "track", "wbr" };

// Elements whose content is text, not markup.
constexpr std::array<std::string_view, 5> kRaw { "script", "style", "title", "textarea", "xmp" };

// Elements that only set how their text looks: a line of text inside them
// may be cut and reopened inside the same elements.
constexpr std::array<std::string_view, 28> kInline { "a", "abbr", "acronym", "b", "big", "cite", "code", "del",
    "dfn", "em", "font", "i", "ins", "kbd", "label", "mark", "nobr", "q", "s", "samp", "small", "span", "strike",
    "strong", "sub", "sup", "tt", "u" };

// Elements that end an open paragraph where they begin.
constexpr std::array<std::string_view, 28> kEndsParagraph { "address", "article", "aside", "blockquote", "center",
    "dir", "div", "dl", "fieldset", "footer", "form", "h1", "h2", "h3", "h4", "h5", "h6", "header", "hr", "menu",
    "nav", "ol", "p", "pre", "section", "table", "ul", "li" };

// The row groups a table may hold its rows in.
constexpr std::array<std::string_view, 3> kRowGroups { "tbody", "thead", "tfoot" };

}

PageScanner::PageScanner(qint64 slice, Hooks hooks)
    : m_slice(slice)
    , m_hooks(std::move(hooks))
{
}

void PageScanner::feed(std::string_view bytes)
{
    qsizetype i = 0;
    const auto size = static_cast<qsizetype>(bytes.size());
    while (i < size) {
        if (m_state == State::Text) {
            // Text is most of a page: skip to the next tag at once.
            const void* open = std::memchr(bytes.data() + i, '<', static_cast<std::size_t>(size - i));
            if (!open)
                break;
            i = static_cast<const char*>(open) - bytes.data();
        }
        i = step(bytes, i);
    }
    m_at += size;
}

// One byte of the markup, in the state the bytes before it left; answers
// where to go on.
qsizetype PageScanner::step(std::string_view bytes, qsizetype i)
{
    const char c = bytes[static_cast<std::size_t>(i)];
    const qint64 at = m_at + i;
    switch (m_state) {
    case State::Text:
        m_state = State::Open;
        m_tag_start = at;
        m_name.clear();
        m_closing = false;
        return i + 1;
    case State::Open:
        if (c == '/') {
            m_closing = true;
            m_state = State::CloseName;
            return i + 1;
        }
        if (c == '!') {
            m_state = State::Bang;
            return i + 1;
        }
        [[fallthrough]];
    case State::CloseName:
        if (is_letter(c)) {
            m_state = State::Name;
            return i; // read again as the name's first letter
        }
        m_state = State::Text; // a '<' that opens no tag is text
        return i;
    case State::Name:
        if (is_name_char(c)) {
            if (m_name.size() < kLongestName)
                m_name += lower(c);
            return i + 1;
        }
        m_state = State::Tag;
        return i;
    case State::Tag:
        if (c == '>') {
            m_state = State::Text;
            tag_done(at + 1);
        } else if (c == '=') {
            m_state = State::AfterEquals;
        }
        return i + 1;
    case State::AfterEquals:
        // A quoted attribute value may hold a '>'; a quote elsewhere in a
        // tag is only a character.
        if (is_space(c))
            return i + 1;
        if (c == '"' || c == '\'') {
            m_quote = c;
            m_state = State::Quoted;
            return i + 1;
        }
        m_state = State::Tag;
        return i;
    case State::Quoted:
        if (c == m_quote)
            m_state = State::Tag;
        return i + 1;
    case State::Bang:
        m_state = c == '-' ? State::BangDash : State::Text;
        return c == '-' ? i + 1 : i;
    case State::BangDash:
        m_state = c == '-' ? State::Comment : State::Text;
        m_dashes = 0;
        return c == '-' ? i + 1 : i;
    case State::Comment:
        if (c == '>' && m_dashes >= 2)
            m_state = State::Text;
        m_dashes = c == '-' ? m_dashes + 1 : 0;
        return i + 1;
    case State::Raw:
        if (lower(c) == m_raw[m_raw_matched]) {
            if (++m_raw_matched == m_raw.size()) {
                // The closing tag of the raw element: read as any tag.
                m_tag_start = at + 1 - m_raw.size();
                m_name = m_raw.mid(2);
                m_closing = true;
                m_state = State::Name;
            }
        } else {
            m_raw_matched = c == '<' ? 1 : 0;
        }
        return i + 1;
    }
    return i + 1;
}

void PageScanner::tag_done(qint64 end)
{
    if (m_closing) {
        end_tag(end);
        return;
    }
    start_tag(m_tag_start, end);
    if (one_of(m_name, kRaw)) {
        m_raw = "</" + m_name;
        m_raw_matched = 0;
        m_state = State::Raw;
    }
}

void PageScanner::start_tag(qint64 start, qint64 end)
{
    if (m_name == "style")
        m_style_start = start;
    if (m_name == "link")
        m_styles.emplace_back(start, end);
    if (m_name == "head" || (m_name == "html" && !m_open.empty()))
        return;
    if (one_of(m_name, kEndsParagraph))
        if (const qsizetype p = find_open("p", true); p >= 0)
            pop_to(p);
    if (m_name == "br") {
        line_break(start, end);
        return;
    }
    if (one_of(m_name, kVoid))
        return;
    if (m_name == "tr") {
        // A row ends the row and cell open in its table.
        if (tables_open() > 0) {
            qsizetype top = static_cast<qsizetype>(m_open.size()) - 1;
            while (m_open[static_cast<std::size_t>(top)].name != "table"
                && !one_of(m_open[static_cast<std::size_t>(top)].name, kRowGroups))
                --top;
            pop_to(top + 1);
        }
        row(start);
    } else if (m_name == "td" || m_name == "th") {
        if (const qsizetype open_row = find_open("tr", true); open_row >= 0)
            pop_to(open_row + 1);
    } else if (m_name == "table" && tables_open() == 0) {
        m_table_start = start;
        m_rows = 0;
        m_second_row = -1;
        m_joins = -1;
    }
    m_open.push_back({ m_name, start, end });
}

void PageScanner::end_tag(qint64 end)
{
    if (m_name == "style" && m_style_start >= 0) {
        m_styles.emplace_back(m_style_start, end);
        m_style_start = -1;
    }
    if (m_name == "html" || m_name == "body" || m_name == "head" || one_of(m_name, kVoid))
        return; // what follows is still the body's
    const qsizetype open = find_open(std::string_view(m_name.constData(), static_cast<std::size_t>(m_name.size())),
        m_name != "table");
    if (open >= 0)
        pop_to(open);
}

void PageScanner::pop_to(qsizetype index)
{
    const bool had_table = tables_open() > 0;
    m_open.resize(static_cast<std::size_t>(index));
    if (had_table && tables_open() == 0)
        m_table_start = -1;
}

// The innermost open element of that name, or -1; within its table when
// asked (a closing tag inside a table closes nothing outside it).
qsizetype PageScanner::find_open(std::string_view name, bool within_table) const
{
    for (qsizetype i = static_cast<qsizetype>(m_open.size()) - 1; i >= 0; --i) {
        const QByteArray& open = m_open[static_cast<std::size_t>(i)].name;
        if (open == QByteArrayView(name.data(), static_cast<qsizetype>(name.size())))
            return i;
        if (within_table && open == "table")
            return -1;
    }
    return -1;
}

int PageScanner::tables_open() const
{
    return static_cast<int>(std::count_if(m_open.begin(), m_open.end(), [](const Element& e) { return e.name == "table"; }));
}

// A row of the top-level table: a place to cut, but before its second.
void PageScanner::row(qint64 start)
{
    if (tables_open() != 1)
        return;
    if (++m_rows == 2)
        m_second_row = start;
    if (m_rows < 2 || start - m_last_cut < m_slice || !table_joins())
        return;
    cut(start, start, Seam::Table);
}

// A line break in text that stands in the body and in elements that only
// set its look: the lines before and after it may be laid out apart.
void PageScanner::line_break(qint64 start, qint64 end)
{
    if (start - m_last_cut < m_slice)
        return;
    for (const Element& open : m_open)
        if (open.name != "html" && open.name != "body" && !one_of(open.name, kInline))
            return;
    cut(start, end, Seam::Line);
}

// Decided once a table, at its first cut: its opening and first row as a
// page of their own, in the elements around it.
bool PageScanner::table_joins()
{
    if (m_joins < 0) {
        QByteArray sample = context(find_open("table", false));
        sample += m_hooks.read(m_table_start, m_second_row);
        sample += "</table>";
        m_joins = m_hooks.joins_exactly(sample) ? 1 : 0;
    }
    return m_joins == 1;
}

// The opening tags of the first `elements` open elements, with the page's
// style sheets after the page's own opening tag.
QByteArray PageScanner::context(qsizetype elements) const
{
    QByteArray markup;
    qsizetype first = 0;
    if (elements > 0 && m_open.front().name == "html") {
        markup += m_hooks.read(m_open.front().start, m_open.front().end);
        first = 1;
    }
    for (const auto& [start, end] : m_styles)
        markup += m_hooks.read(start, end);
    for (qsizetype i = first; i < elements; ++i)
        markup += m_hooks.read(m_open[static_cast<std::size_t>(i)].start, m_open[static_cast<std::size_t>(i)].end);
    return markup;
}

void PageScanner::cut(qint64 end, qint64 begin, Seam seam)
{
    QByteArray markup = context(static_cast<qsizetype>(m_open.size()));
    if (!m_cuts.empty() && m_cuts.back().context == markup)
        markup = m_cuts.back().context; // one copy for the many cuts of a table
    m_cuts.push_back({ end, begin, seam, std::move(markup) });
    m_last_cut = begin;
}

}
