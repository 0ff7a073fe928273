#pragma once

#include <QByteArray>

#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace qtview {

// Finds where a long page may be cut, in one pass over its bytes, fed in
// pieces of any length as the file is read: between the rows of a table at
// the top level of the page, and at a line break (<br>) of text that stands
// in no block but the body, once a slice's length of the page has gone by
// since the last cut. All the markup is ASCII in both code pages a page may
// be in, so the bytes are read undecoded.
//
// Each cut carries the markup the slice after it opens with: the page's
// style sheets and the opening tags of the elements open at the cut, so
// that the slice's rows or lines inherit what they would inherit in the
// whole page, without any of the page's text ahead of them.
class PageScanner {
public:
    enum class Seam { Table, Line };
    struct Cut {
        qint64 end = 0;   // where the slice ahead of the cut ends
        qint64 begin = 0; // where the next one begins (past a line break)
        Seam seam = Seam::Table;
        QByteArray context;
    };
    struct Hooks {
        // The page's bytes from `begin` to `end`, read again from the file.
        std::function<QByteArray(qint64 begin, qint64 end)> read;
        // Whether the rows of the table whose opening and first row
        // `sample` holds meet without anything drawn between them.
        std::function<bool(const QByteArray& sample)> joins_exactly;
    };

    PageScanner(qint64 slice, Hooks hooks);

    // The next bytes of the page.
    void feed(std::string_view bytes);
    const std::vector<Cut>& cuts() const { return m_cuts; }

private:
    enum class State { Text, Open, CloseName, Name, Tag, AfterEquals, Quoted, Bang, BangDash, Comment, Raw };
    struct Element {
        QByteArray name;
        qint64 start = 0;
        qint64 end = 0;
    };

    qsizetype step(std::string_view bytes, qsizetype i);
    void tag_done(qint64 end);
    void start_tag(qint64 start, qint64 end);
    void end_tag(qint64 end);
    void pop_to(qsizetype index);
    qsizetype find_open(std::string_view name, bool within_table) const;
    int tables_open() const;
    void row(qint64 start);
    void line_break(qint64 start, qint64 end);
    bool table_joins();
    QByteArray context(qsizetype elements) const;
    void cut(qint64 end, qint64 begin, Seam seam);

    qint64 m_slice;
    Hooks m_hooks;
    qint64 m_at = 0; // the offset of the next byte fed

    State m_state = State::Text;
    qint64 m_tag_start = 0;
    QByteArray m_name;
    bool m_closing = false;
    char m_quote = 0;
    int m_dashes = 0;
    QByteArray m_raw; // the closing tag that ends a script, a style sheet, ...
    int m_raw_matched = 0;

    std::vector<Element> m_open;
    std::vector<std::pair<qint64, qint64>> m_styles;
    qint64 m_style_start = -1;

    qint64 m_table_start = -1; // the top-level table open, its rows, its second
    int m_rows = 0;
    qint64 m_second_row = -1;
    int m_joins = -1; // unknown until its first cut is due

    qint64 m_last_cut = 0;
    std::vector<Cut> m_cuts;
};

}
