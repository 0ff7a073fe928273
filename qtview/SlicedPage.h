#pragma once

#include <QString>
#include <QUrl>

#include <memory>
#include <vector>

namespace qtview {

// How long a page's table may grow before it is cut, and the length of the
// pieces it is cut into, in characters of the page.
struct SliceSizes {
    qsizetype long_table = 512 * 1024;
    qsizetype slice = 64 * 1024;
};

// A page's text, cut between the rows of its long tables into slices that
// can be laid out one at a time. A text document holding a table of tens of
// thousands of rows takes a gigabyte and most of a minute to lay out; a
// slice takes a few megabytes and milliseconds.
//
// Each slice is a page of its own: the text ahead of its first table (so
// that the rows inherit what that text sets), that table's opening tag, the
// slice's share of the page, and a closing tag when it ends inside a table.
// Laid out at one width and shown one below the other, each clipped to its
// own share, the slices draw what the whole page would draw. A table is
// only cut where its rows meet without border, spacing or margin, so that
// nothing is doubled where two slices meet; a page without such a table is
// one slice, and is shown and printed as one document, as it always was.
class SlicedPage {
public:
    SlicedPage(QString text, QUrl base, SliceSizes sizes = {});

    // The page file read (UTF-8 or Windows-1252) and cut; null when the
    // file cannot be read.
    static std::shared_ptr<const SlicedPage> read(const QString& path, SliceSizes sizes = {});

    const QString& text() const { return m_text; }
    const QUrl& base() const { return m_base; }
    bool sliced() const { return m_slices.size() > 1; }
    int count() const { return static_cast<int>(m_slices.size()); }

    // The slice as a page of its own.
    QString html(int slice) const;
    // Where the slice's share starts in its own document: inside a table
    // (the table after the `table_index()` tables of the text ahead of it),
    // or at the top. And whether it ends inside a table (its last table).
    bool starts_in_table(int slice) const { return m_slices[slice].first_table >= 0; }
    int table_index(int slice) const;
    bool ends_in_table(int slice) const { return m_slices[slice].last_table >= 0; }
    // Characters of the page in the slice.
    qsizetype length(int slice) const { return m_slices[slice].end - m_slices[slice].begin; }

private:
    // A table at the top level of the page (outside any other table).
    struct Table {
        qsizetype start = 0;     // its "<table"
        qsizetype tag_end = 0;   // just after its opening tag
        qsizetype after = 0;     // just after its closing tag, or the end of the text
        qsizetype second_row = -1;
        int tables_ahead = 0;    // top-level tables before it
        std::vector<qsizetype> cuts;
    };
    struct Slice {
        qsizetype begin = 0;
        qsizetype end = 0;
        int first_table = -1; // the cut table it starts in, or -1 at the top
        int last_table = -1;  // the cut table it ends in, or -1 at the end
    };

    void find_tables(SliceSizes sizes);
    bool joins_exactly(int table) const;
    void make_slices();
    // The text ahead of a cut table, less the tables cut before it.
    QString text_ahead(int table) const;

    QString m_text;
    QUrl m_base;
    std::vector<Table> m_tables; // the tables that are cut, in order
    std::vector<Slice> m_slices;
};

// The page a browser view shows, so that printing it reads it no second
// time: the page last shown from `path` while a view still holds it, or
// else the file read afresh.
std::shared_ptr<const SlicedPage> shown_or_read(const QString& path);
// Notes the page a view shows from `path`.
void note_shown(const QString& path, const std::shared_ptr<const SlicedPage>& page);

}
