/*
 * Reads a page file slice by slice, as a scanner fed one piece at a time finds where it may be
 * cut. A page is opened and stamped first, repeated scan calls then move the pass forward, and a
 * slice's bytes are read again from the file whenever its HTML is asked for. Every such read
 * compares the file's stamp with the one taken at opening, and a mismatch ends reading for good. A
 * list of weak references at the end finds a page still in use by its path.
 */
#include "qtview/SlicedPage.h"

#include "qtview/HtmlDocument.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <sys/stat.h>

#include <algorithm>

namespace qtview {

// A short page counts as scanned from the start and gets no scanner, so whatever uses m_scanner
// must first rule that page out, by m_long or by a slice above 0.
SlicedPage::SlicedPage(const QString& path, qint64 size, SliceSizes sizes)
    : m_file(path)
    , m_base(QUrl::fromLocalFile(QFileInfo(path).absoluteDir().absolutePath() + u'/'))
    , m_size(size)
    , m_piece(sizes.piece)
    , m_long(size >= sizes.long_page)
    , m_scanned(m_long ? 0 : size)
{
    if (m_long)
        m_scanner = std::make_unique<PageScanner>(sizes.slice,
            PageScanner::Hooks { [this](qint64 begin, qint64 end) { return read(begin, end); },
                [this](const QByteArray& sample) { return joins_exactly(sample); } });
}

std::shared_ptr<SlicedPage> SlicedPage::open(const QString& path, SliceSizes sizes)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return nullptr;
    std::shared_ptr<SlicedPage> page(new SlicedPage(path, QFileInfo(path).size(), sizes));
    if (!page->m_file.open(QIODevice::ReadOnly))
        return nullptr;
    page->m_stamp = page->stamp();
    // Such a page is still returned, already marked as changed.
    page->m_changed = page->m_stamp.size != page->m_size; // written to as it was opened
    return page;
}

bool SlicedPage::scan(std::chrono::milliseconds budget)
{
    QElapsedTimer clock;
    clock.start();
    // The clock is looked at only between pieces, so a call can overrun its budget by the time one
    // piece takes.
    while (!scanned() && !m_changed && clock.elapsed() <= budget.count())
        read_piece();
    return scanned() || m_changed;
}

bool SlicedPage::scan_to_next_slice(std::chrono::milliseconds budget)
{
    const int found = count();
    QElapsedTimer clock;
    clock.start();
    // The count also grows when the pass ends, since the last slice has no cut after it.
    while (count() == found && !scanned() && !m_changed && clock.elapsed() <= budget.count())
        read_piece();
    return scanned() || m_changed;
}

// Once the file changed, the pass is over: the rest is no longer the page's.
void SlicedPage::read_piece()
{
    const QByteArray chunk = read(m_scanned, std::min(m_size, m_scanned + m_piece));
    if (m_changed)
        return;
    m_utf8.feed(chunk);
    if (m_first_non_ascii < 0) {
        const auto high = std::find_if(chunk.begin(), chunk.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
        // Counted from the start of the file, so m_scanned must not move on before this: index 10
        // of a piece starting at 1048576 gives 1048586.
        if (high != chunk.end())
            m_first_non_ascii = m_scanned + (high - chunk.begin());
    }
    m_scanner->feed(std::string_view(chunk.constData(), static_cast<std::size_t>(chunk.size())));
    m_scanned += chunk.size();
    // A character may be split between two pieces, so an unfinished one counts against the file
    // only at its end.
    const bool valid = m_utf8.valid() && (!scanned() || m_utf8.complete());
    if (m_valid_utf8 && !valid)
        ++m_code_page_changes;
    m_valid_utf8 = valid;
}

int SlicedPage::count() const
{
    if (!m_long)
        return 1;
    // Three cuts make three slices during the pass and four after it.
    return static_cast<int>(m_scanner->cuts().size()) + (scanned() ? 1 : 0);
}

int SlicedPage::slices_in_ascii() const
{
    if (m_first_non_ascii < 0)
        return count();
    int slices = 0;
    // The end is exclusive: with slices ending at 100, 200 and 300 and the first such byte at 200,
    // two slices count.
    while (slices < count() && end(slices) <= m_first_non_ascii)
        ++slices;
    return slices;
}

qint64 SlicedPage::begin(int slice) const { return slice == 0 ? 0 : m_scanner->cuts()[static_cast<std::size_t>(slice - 1)].begin; }

qint64 SlicedPage::end(int slice) const
{
    // Past the last cut a slice runs to the end of the file, which holds only once the pass is
    // done; until then count() leaves that slice out.
    if (!m_long || slice >= static_cast<int>(m_scanner->cuts().size()))
        return m_size;
    return m_scanner->cuts()[static_cast<std::size_t>(slice)].end;
}

std::optional<PageScanner::Seam> SlicedPage::seam_before(int slice) const
{
    if (slice == 0)
        return std::nullopt;
    return m_scanner->cuts()[static_cast<std::size_t>(slice - 1)].seam;
}

std::optional<PageScanner::Seam> SlicedPage::seam_after(int slice) const
{
    if (!m_long || slice >= static_cast<int>(m_scanner->cuts().size()))
        return std::nullopt;
    return m_scanner->cuts()[static_cast<std::size_t>(slice)].seam;
}

QByteArray SlicedPage::read(qint64 begin, qint64 end) const
{
    if (m_changed)
        return {};
    QByteArray bytes;
    // The pass and html() share one file handle, so each read seeks first. An empty range also
    // gives no bytes, which is why callers test m_changed and not the result.
    if (m_file.seek(begin))
        bytes = m_file.read(end - begin);
    // Bytes read after the file changed may be some of another page: the
    // check comes after the read.
    if (bytes.size() != end - begin || stamp() != m_stamp) {
        m_changed = true;
        return {};
    }
    return bytes;
}

bool SlicedPage::look_for_change() const
{
    if (!m_changed && stamp() != m_stamp)
        m_changed = true;
    return m_changed;
}

SlicedPage::Stamp SlicedPage::stamp() const
{
    struct stat status {};
    // Asked of the open handle, not the path: a new file renamed over the old one goes unnoticed,
    // and the old one stays readable. A failed call gives sizes of -1, which match no real file.
    if (::fstat(m_file.handle(), &status) != 0)
        return {};
    return { static_cast<qint64>(status.st_size),
        static_cast<qint64>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec };
}

QString SlicedPage::decode(const QByteArray& bytes) const
{
    if (m_valid_utf8)
        return QString::fromUtf8(bytes);
    return windows_1252(bytes);
}

QString SlicedPage::html(int slice) const
{
    const qint64 from = begin(slice);
    const qint64 to = end(slice);
    QByteArray bytes = read(from, to);
    if (m_changed)
        return {};
    if (!m_long)
        return separate_rules(read_page(bytes));
    // The context goes in front before decoding, so that both are read in the same code page.
    if (slice > 0)
        bytes.prepend(m_scanner->cuts()[static_cast<std::size_t>(slice - 1)].context);
    if (ends_in_table(slice))
        bytes += "</table>";
    return separate_rules(decode(bytes));
}

// Rows of two slices meet exactly when the table draws nothing of its own
// above its first row and below its last: no border, no spacing between
// cells, no margin or padding of the table.
bool SlicedPage::joins_exactly(const QByteArray& sample) const
{
    QTextDocument document;
    document.setHtml(separate_rules(decode(sample)));
    // The first table directly in the page decides; a sample without one does not join.
    for (QTextFrame* frame : document.rootFrame()->childFrames()) {
        auto* table = qobject_cast<QTextTable*>(frame);
        if (!table)
            continue;
        const QTextTableFormat format = table->format();
        return table->rows() == 1 && format.cellSpacing() == 0 && format.topMargin() == 0
            && format.bottomMargin() == 0 && format.padding() == 0
            && (format.border() == 0 || format.borderStyle() == QTextFrameFormat::BorderStyle_None);
    }
    return false;
}

namespace {

struct Shown {
    QString path;
    std::weak_ptr<SlicedPage> page;
};

std::vector<Shown>& shown_pages()
{
    static std::vector<Shown> pages;
    return pages;
}

// Links are not resolved, so one file reached by two paths has two keys.
QString key_of(const QString& path) { return QFileInfo(path).absoluteFilePath(); }

}

void note_shown(const QString& path, const std::shared_ptr<SlicedPage>& page)
{
    std::vector<Shown>& pages = shown_pages();
    const QString key = key_of(path);
    // Keeps at most one entry for a path; a null page only removes the old one.
    std::erase_if(pages, [&](const Shown& each) { return each.page.expired() || each.path == key; });
    if (page)
        pages.push_back({ key, page });
}

std::shared_ptr<SlicedPage> shown_or_read(const QString& path)
{
    const QString key = key_of(path);
    for (const Shown& each : shown_pages())
        if (each.path == key)
            if (std::shared_ptr<SlicedPage> page = each.page.lock())
                return page;
    return SlicedPage::open(path);
}

}
