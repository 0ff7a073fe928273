#pragma once

#include "qtview/HtmlDocument.h"
#include "qtview/PageScanner.h"

#include <QFile>
#include <QString>
#include <QUrl>

#include <chrono>
#include <optional>
#include <memory>
#include <vector>

namespace qtview {

// How long a page file must be to be read in slices, the length of the
// slices, and how much the pass over the file reads at a time, in bytes.
struct SliceSizes {
    qint64 long_page = 512 * 1024;
    qint64 slice = 64 * 1024;
    qint64 piece = 1024 * 1024;
};

// A page file read in slices that can be laid out one at a time. A text
// document holding a table of tens of thousands of rows, or an outline of
// a hundred thousand lines, takes gigabytes and minutes to lay out; a slice
// takes a few megabytes and milliseconds.
//
// A long page is cut where PageScanner finds it may be cut, in one pass
// over the file that runs a step at a time; a slice is there as soon as
// the cut after it is found, and is read from the file each time it is
// laid out, so that only the slices in use are ever held. Each slice is a
// page of its own: the markup its rows or lines inherit, its share of the
// page, and a closing tag when it ends inside a table. Laid out at one
// width and shown one below the other, each clipped to its own share, the
// slices draw what the whole page would draw.
//
// A short page, or a long one that cannot be cut, is one slice: the whole
// page, shown and printed as one document, as it always was.
//
// The page is in UTF-8 when the whole file is valid UTF-8, otherwise in
// Windows-1252, in which the printed pages are written. Until the pass is
// done a slice is read as UTF-8 while the file has been valid so far;
// `code_page_changes()` counts the times that guess was taken back.
//
// The file stays open, and every read checks that it is still the file
// opened: another program that writes it anew in place (shorter, longer, or
// only later) leaves a page that is no longer the one shown, of which
// nothing more is read.
class SlicedPage {
public:
    // Null when the file cannot be read. A short page is read at once.
    static std::shared_ptr<SlicedPage> open(const QString& path, SliceSizes sizes = {});

    const QUrl& base() const { return m_base; }
    qint64 size() const { return m_size; }

    // The pass over the file: goes on for about `budget`; true once it is
    // over: the whole file read, or the file changed.
    bool scan(std::chrono::milliseconds budget);
    // The same, ending as soon as another slice is found.
    bool scan_to_next_slice(std::chrono::milliseconds budget);
    bool scanned() const { return m_scanned >= m_size; }
    qint64 scanned_bytes() const { return m_scanned; }
    int code_page_changes() const { return m_code_page_changes; }
    // How many of the slices found so far lie wholly before the first byte
    // of a long page outside ASCII: they read the same in either code page.
    // (A short page is read whole at once, in the code page it is in.)
    int slices_in_ascii() const;
    // The file changed since it was opened: what was not read of it before
    // can no longer be read.
    bool changed() const { return m_changed; }
    // Looks at the file now, as the next read would: whether it changed.
    bool look_for_change() const;

    // The slices found so far; the last one once the pass is done.
    int count() const;
    // Cut in slices, or not yet known to be a page of one slice.
    bool sliced() const { return count() > 1 || !scanned(); }

    // The slice as a page of its own, read from the file; empty when the
    // file changed.
    QString html(int slice) const;
    bool starts_in_table(int slice) const { return seam_before(slice) == PageScanner::Seam::Table; }
    bool starts_in_line(int slice) const { return seam_before(slice) == PageScanner::Seam::Line; }
    bool ends_in_table(int slice) const { return seam_after(slice) == PageScanner::Seam::Table; }
    bool ends_in_line(int slice) const { return seam_after(slice) == PageScanner::Seam::Line; }
    // Bytes of the page file in the slice.
    qint64 length(int slice) const { return end(slice) - begin(slice); }

private:
    // What tells the file opened from the same file written anew in place.
    struct Stamp {
        qint64 size = -1;
        qint64 modified = -1; // nanoseconds
        bool operator==(const Stamp&) const = default;
    };

    SlicedPage(const QString& path, qint64 size, SliceSizes sizes);

    qint64 begin(int slice) const;
    qint64 end(int slice) const;
    std::optional<PageScanner::Seam> seam_before(int slice) const;
    std::optional<PageScanner::Seam> seam_after(int slice) const;
    QByteArray read(qint64 begin, qint64 end) const;
    void read_piece();
    Stamp stamp() const;
    QString decode(const QByteArray& bytes) const;
    bool joins_exactly(const QByteArray& sample) const;

    mutable QFile m_file;
    Stamp m_stamp;
    mutable bool m_changed = false;
    QUrl m_base;
    qint64 m_size = 0;
    qint64 m_piece = 0;
    bool m_long = false;
    qint64 m_scanned = 0;
    Utf8Check m_utf8;
    qint64 m_first_non_ascii = -1; // none found yet
    bool m_valid_utf8 = true;
    int m_code_page_changes = 0;
    std::unique_ptr<PageScanner> m_scanner;
};

// The page a browser view shows, so that printing it reads it no second
// time: the page last shown from `path` while a view still holds it, or
// else the file opened afresh.
std::shared_ptr<SlicedPage> shown_or_read(const QString& path);
// Notes the page a view shows from `path`.
void note_shown(const QString& path, const std::shared_ptr<SlicedPage>& page);

}
