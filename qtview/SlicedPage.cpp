#include "qtview/SlicedPage.h"

#include "qtview/HtmlDocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <algorithm>
#include <optional>

namespace qtview {

using namespace Qt::StringLiterals;

namespace {

bool is_name_char(QChar c) { return c.isLetterOrNumber() || c == u'-' || c == u':'; }

// Whether the tag name at `at` is `name`, in any case.
bool name_at(QStringView text, qsizetype at, QLatin1StringView name)
{
    if (at + name.size() > text.size() || text.mid(at, name.size()).compare(name, Qt::CaseInsensitive) != 0)
        return false;
    return at + name.size() == text.size() || !is_name_char(text[at + name.size()]);
}

// Just past the '>' that ends the tag opened at `at`. A quoted attribute
// value may hold a '>'; a quote elsewhere in a tag is only a character.
qsizetype past_tag(QStringView text, qsizetype at)
{
    for (qsizetype i = at + 1; i < text.size(); ++i) {
        if (text[i] == u'>')
            return i + 1;
        if (text[i] != u'=')
            continue;
        qsizetype value = i + 1;
        while (value < text.size() && text[value].isSpace())
            ++value;
        if (value < text.size() && (text[value] == u'"' || text[value] == u'\'')) {
            const qsizetype close = text.indexOf(text[value], value + 1);
            if (close < 0)
                return text.size();
            i = close;
        }
    }
    return text.size();
}

// The name of the element at `at` when its content is no markup (a
// script, a style sheet), or an empty name.
QLatin1StringView raw_text_element(QStringView text, qsizetype at)
{
    for (QLatin1StringView raw : { "script"_L1, "style"_L1 })
        if (name_at(text, at, raw))
            return raw;
    return {};
}

// The page's tags in order, past remarks and the content of scripts and
// style sheets; a '<' that opens no tag is text.
class TagWalker {
public:
    struct Tag {
        qsizetype start = 0; // its '<'
        qsizetype end = 0;   // just past its '>'
        qsizetype name = 0;
        bool closing = false;
    };

    explicit TagWalker(QStringView text)
        : m_text(text)
        , m_at(text.indexOf(u'<'))
    {
    }

    bool is(const Tag& tag, QLatin1StringView name) const { return name_at(m_text, tag.name, name); }

    std::optional<Tag> next()
    {
        while (m_at >= 0 && m_at < m_text.size()) {
            if (m_text.mid(m_at, 4) == u"<!--") {
                const qsizetype close = m_text.indexOf(u"-->", m_at + 4);
                m_at = close < 0 ? -1 : m_text.indexOf(u'<', close + 3);
                continue;
            }
            Tag tag { .start = m_at, .end = 0, .name = m_at + 1, .closing = false };
            tag.closing = tag.name < m_text.size() && m_text[tag.name] == u'/';
            tag.name += tag.closing ? 1 : 0;
            if (tag.name >= m_text.size() || !m_text[tag.name].isLetter()) {
                m_at = m_text.indexOf(u'<', m_at + 1);
                continue;
            }
            tag.end = past_tag(m_text, m_at);
            qsizetype resume = tag.end;
            if (const QLatin1StringView raw = raw_text_element(m_text, tag.name); !tag.closing && !raw.isEmpty())
                resume = m_text.indexOf(u"</"_s + raw, tag.end, Qt::CaseInsensitive);
            m_at = resume < 0 ? -1 : m_text.indexOf(u'<', resume);
            return tag;
        }
        return std::nullopt;
    }

private:
    QStringView m_text;
    qsizetype m_at;
};

}

SlicedPage::SlicedPage(QString text, QUrl base, SliceSizes sizes)
    : m_text(std::move(text))
    , m_base(std::move(base))
{
    find_tables(sizes);
    make_slices();
}

std::shared_ptr<const SlicedPage> SlicedPage::read(const QString& path, SliceSizes sizes)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return nullptr;
    QString text = read_page(file.readAll());
    QUrl base = QUrl::fromLocalFile(QFileInfo(path).absoluteDir().absolutePath() + u'/');
    return std::make_shared<const SlicedPage>(std::move(text), std::move(base), sizes);
}

// One pass over the markup: the tables at the top level, their rows, and
// the places where a long one may be cut: before a row, once a slice's
// length of text has gone by since the last cut.
void SlicedPage::find_tables(SliceSizes sizes)
{
    std::vector<Table> cut;
    Table table;
    int depth = 0;
    int top_level = 0;
    int rows = 0;
    const auto close_table = [&](qsizetype after) {
        table.after = after;
        if (table.after - table.start >= sizes.long_table && !table.cuts.empty())
            cut.push_back(std::move(table));
        table = {};
        ++top_level;
    };
    TagWalker walker(m_text);
    while (const std::optional<TagWalker::Tag> tag = walker.next()) {
        if (walker.is(*tag, "table"_L1)) {
            if (!tag->closing && depth++ == 0) {
                table = {};
                table.start = tag->start;
                table.tag_end = tag->end;
                table.tables_ahead = top_level;
                rows = 0;
            } else if (tag->closing && depth > 0 && --depth == 0) {
                close_table(tag->end);
            }
        } else if (!tag->closing && depth == 1 && walker.is(*tag, "tr"_L1)) {
            if (++rows == 2)
                table.second_row = tag->start;
            const qsizetype last_cut = table.cuts.empty() ? table.start : table.cuts.back();
            if (rows > 1 && tag->start - last_cut >= sizes.slice)
                table.cuts.push_back(tag->start);
        }
    }
    if (depth > 0)
        close_table(m_text.size());
    for (Table& each : cut) {
        m_tables.push_back(std::move(each));
        if (!joins_exactly(static_cast<int>(m_tables.size()) - 1))
            m_tables.pop_back();
    }
}

QString SlicedPage::text_ahead(int table) const
{
    QString ahead;
    qsizetype from = 0;
    for (int t = 0; t < table; ++t) {
        ahead += QStringView(m_text).mid(from, m_tables[t].start - from);
        from = m_tables[t].after;
    }
    ahead += QStringView(m_text).mid(from, m_tables[table].start - from);
    return ahead;
}

int SlicedPage::table_index(int slice) const
{
    const int table = m_slices[slice].first_table;
    return m_tables[table].tables_ahead - table; // the cut tables ahead are left out of its text
}

// Rows of two slices meet exactly when the table draws nothing of its own
// above its first row and below its last: no border, no spacing between
// cells, no margin or padding of the table.
bool SlicedPage::joins_exactly(int table) const
{
    const Table& t = m_tables[table];
    QTextDocument sample;
    QString html = text_ahead(table);
    html += QStringView(m_text).mid(t.start, t.second_row - t.start);
    html += u"</table>";
    sample.setHtml(html);
    int index = t.tables_ahead - table;
    for (QTextFrame* frame : sample.rootFrame()->childFrames()) {
        auto* found = qobject_cast<QTextTable*>(frame);
        if (!found || index-- > 0)
            continue;
        const QTextTableFormat format = found->format();
        return found->rows() == 1 && format.cellSpacing() == 0 && format.topMargin() == 0
            && format.bottomMargin() == 0 && format.padding() == 0
            && (format.border() == 0 || format.borderStyle() == QTextFrameFormat::BorderStyle_None);
    }
    return false;
}

void SlicedPage::make_slices()
{
    Slice slice;
    for (int t = 0; t < static_cast<int>(m_tables.size()); ++t) {
        for (qsizetype cut : m_tables[t].cuts) {
            slice.end = cut;
            slice.last_table = t;
            m_slices.push_back(slice);
            slice = { .begin = cut, .end = 0, .first_table = t, .last_table = -1 };
        }
    }
    slice.end = m_text.size();
    m_slices.push_back(slice);
}

QString SlicedPage::html(int slice) const
{
    const Slice& s = m_slices[slice];
    QString html;
    if (s.first_table >= 0) {
        const Table& t = m_tables[s.first_table];
        html = text_ahead(s.first_table);
        html += QStringView(m_text).mid(t.start, t.tag_end - t.start);
    }
    html += QStringView(m_text).mid(s.begin, s.end - s.begin);
    if (s.last_table >= 0)
        html += u"</table>"_s;
    return html;
}

namespace {

struct Shown {
    QString path;
    std::weak_ptr<const SlicedPage> page;
};

std::vector<Shown>& shown_pages()
{
    static std::vector<Shown> pages;
    return pages;
}

QString key_of(const QString& path) { return QFileInfo(path).absoluteFilePath(); }

}

void note_shown(const QString& path, const std::shared_ptr<const SlicedPage>& page)
{
    std::vector<Shown>& pages = shown_pages();
    const QString key = key_of(path);
    std::erase_if(pages, [&](const Shown& each) { return each.page.expired() || each.path == key; });
    if (page)
        pages.push_back({ key, page });
}

std::shared_ptr<const SlicedPage> shown_or_read(const QString& path)
{
    const QString key = key_of(path);
    for (const Shown& each : shown_pages())
        if (each.path == key)
            if (std::shared_ptr<const SlicedPage> page = each.page.lock())
                return page;
    return SlicedPage::read(path);
}

}
