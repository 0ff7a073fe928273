#include "qtview/PagePrinting.h"

#include "platform/vb/Error.h"
#include "platform/vb/ReplacingFile.h"
#include "qtview/PipedFileWrite.h"
#include "qtview/PrintProgress.h"
#include "qtview/SliceDocument.h"
#include "qtview/SlicedPage.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPalette>
#include <QPrinter>
#include <QTextBlock>

#include <algorithm>

namespace qtview {

namespace {

constexpr std::chrono::milliseconds kScanStep { 50 };
// Slices kept laid out to draw sheets again or last first: enough for a
// sheet whose pieces come from two slices, and the slice the next one
// begins with.
constexpr std::size_t kKeptForDrawing = 3;

// The document margin as laid out for the device: a margin is given in
// pixels of the screen, and grows with the device's resolution.
qreal printed_margin(QPaintDevice* device, qreal width)
{
    QTextDocument probe;
    probe.documentLayout()->setPaintDevice(device);
    probe.setTextWidth(width);
    probe.setPlainText(QStringLiteral("x"));
    return probe.documentLayout()->blockBoundingRect(probe.begin()).top();
}

// A PDF ends with its end-of-file mark, a line break at most after it.
bool ends_as_a_whole_pdf(std::string_view ending)
{
    while (!ending.empty() && (ending.back() == '\n' || ending.back() == '\r'))
        ending.remove_suffix(1);
    return ending.ends_with("%%EOF");
}

}

Sheets sheets_of(QPrinter& printer)
{
    return { &printer, printer.pageRect(QPrinter::DevicePixel), [&printer] { return printer.newPage(); } };
}

PagePrint::PagePrint(SlicedPage& page, QPrinter& printer)
    : PagePrint(page, printer, sheet_choice_of(printer))
{
}

PagePrint::PagePrint(SlicedPage& page, QPrinter& printer, SheetChoice choice)
    : PagePrint(page, sheets_of(printer), std::move(choice))
{
    m_printer = &printer;
}

PagePrint::PagePrint(SlicedPage& page, Sheets sheets, SheetChoice choice)
    : m_page(page)
    , m_sheets(std::move(sheets))
    , m_choice(std::move(choice))
{
}

PagePrint::~PagePrint()
{
    if (m_file)
        abandon();
}

bool PagePrint::step()
{
    if (m_failed)
        return false;
    if (m_page.changed())
        return fail(); // nothing more of it can be read
    if (m_layout_done) {
        if (m_ordered >= m_order.size())
            return false; // every sheet is on paper
        return draw(m_kept[static_cast<std::size_t>(m_order[m_ordered++])]);
    }
    if (m_next < m_page.count())
        return lay_out_slice();
    if (m_page.scanned()) {
        layout_done();
        return true;
    }
    m_page.scan_to_next_slice(kScanStep);
    return true;
}

// A print to a file writes a temporary beside it, named and swept up as
// every file the program replaces; the printer writes into a pipe that
// carries its bytes there.
bool PagePrint::begin()
{
    if (m_printer && !m_printer->outputFileName().isEmpty()) {
        try {
            m_file = std::make_unique<vb::ReplacingFile>(m_printer->outputFileName().toStdString());
            m_file_write = std::make_unique<PipedFileWrite>(*m_file);
        } catch (const vb::Error& error) {
            m_file.reset();
            return fail(error); // no folder of that name, or none to write in
        }
        m_file_name = m_printer->outputFileName();
        m_printer->setOutputFileName(m_file_write->name());
    }
    m_painter = std::make_unique<QPainter>();
    if (!m_painter->begin(m_sheets.device))
        return false;
    m_margin = printed_margin(m_sheets.device, m_sheets.area.width());
    m_filler = std::make_unique<PageFiller>(m_sheets.area.height(), m_margin);
    return true;
}

bool PagePrint::lay_out_slice()
{
    const int s = m_next++;
    const QString html = m_page.html(s);
    if (html.isEmpty() && m_page.length(s) > 0)
        return fail(); // the file no longer holds the page
    // Begun once the first slice is read, so that a page changed before
    // its print touches no file.
    if (!m_painter && !begin())
        return fail();
    SliceDocument& slice = lay_out(s, html);
    // The page's bottom margin is no content: it begins no page of its own.
    const bool last = m_page.scanned() && s + 1 == m_page.count();
    const qreal height = slice.height() - (last ? m_margin : 0);
    for (const PageFiller::Piece& piece : m_filler->place(height, slice.unbreakable())) {
        while (piece.page > m_laid_out && !m_layout_done)
            if (!sheet_laid_out())
                return false;
        if (m_layout_done)
            return true; // the last sheet wanted is on paper
        m_filling.push_back({ s, piece });
    }
    m_done += m_page.length(s);
    return true;
}

// The sheet being filled is whole: it goes to paper as often as the choice
// asks, or is kept for later.
bool PagePrint::sheet_laid_out()
{
    const Sheet sheet = std::exchange(m_filling, {});
    const int number = ++m_laid_out;
    if (m_choice.wanted(number)) {
        if (goes_to_paper_again())
            m_kept.push_back(sheet);
        for (int copy = 0; !m_choice.last_first && copy < m_choice.sheet_copies(); ++copy)
            if (!draw(sheet))
                return false;
    }
    // The next sheet begins with the slice laid out last, at the earliest.
    std::erase_if(m_documents, [&](const auto& each) { return each.first < m_next - 1; });
    if (m_choice.last_wanted(number))
        layout_done();
    return true;
}

// Every sheet wanted is laid out: what is still to go to paper is set in
// order. A page of nothing is a blank sheet.
void PagePrint::layout_done()
{
    if (!m_filling.empty() || m_laid_out == 0) {
        if (!sheet_laid_out() || m_layout_done)
            return;
    }
    m_layout_done = true;
    m_done = m_page.size();
    m_order = m_choice.order(static_cast<int>(m_kept.size()));
    m_ordered = drawn_while_laid_out();
    m_documents.clear();
}

bool PagePrint::draw(const Sheet& sheet)
{
    if (m_on_paper > 0 && !m_sheets.new_page())
        return fail();
    ++m_on_paper;
    for (const Placed& placed : sheet) {
        SliceDocument* slice = document(placed.slice);
        if (!slice)
            return fail();
        slice->draw(*m_painter, placed.piece.from, placed.piece.to, QPointF(0, placed.piece.at), QPalette());
    }
    return true;
}

// The slice laid out for paper: kept from its layout when it is still at
// hand, else laid out anew from the file.
SliceDocument* PagePrint::document(int slice)
{
    const auto held = std::find_if(m_documents.begin(), m_documents.end(), [&](const auto& each) { return each.first == slice; });
    if (held != m_documents.end()) {
        std::rotate(m_documents.begin(), held, held + 1);
        return m_documents.front().second.get();
    }
    const QString html = m_page.html(slice);
    if (html.isEmpty() && m_page.length(slice) > 0)
        return nullptr;
    SliceDocument& laid_out = lay_out(slice, html);
    // Drawn again after the layout, a sheet at a time: the last few do.
    if (m_layout_done && m_documents.size() > kKeptForDrawing)
        m_documents.pop_back();
    return &laid_out;
}

SliceDocument& PagePrint::lay_out(int slice, const QString& html)
{
    m_documents.emplace(m_documents.begin(), slice,
        std::make_unique<SliceDocument>(m_page, slice, html, m_sheets.device, m_sheets.area.width(), QFont(), nullptr,
            SliceDocument::Output::Print, m_filler->sheet()));
    return *m_documents.front().second;
}

// Sheets go to paper after the layout when they go last first, or as
// further whole copies.
bool PagePrint::goes_to_paper_again() const { return m_choice.last_first || m_choice.whole_copies() > 1; }

// In order, the first copy of the sheets goes to paper as it is laid out.
std::size_t PagePrint::drawn_while_laid_out() const
{
    return m_choice.last_first ? 0 : std::min(m_order.size(), m_kept.size() * static_cast<std::size_t>(m_choice.sheet_copies()));
}

// The layout counts for all of it, or, where sheets go to paper after it,
// for the first half.
int PagePrint::percent() const
{
    const int laid_out = m_page.size() > 0 ? static_cast<int>(100 * m_done / m_page.size()) : 100;
    if (!goes_to_paper_again())
        return laid_out;
    if (!m_layout_done)
        return laid_out / 2;
    const std::size_t first = drawn_while_laid_out();
    if (m_order.size() <= first)
        return 100;
    return 50 + static_cast<int>(50 * (m_ordered - first) / (m_order.size() - first));
}

bool PagePrint::finish()
{
    while (step()) {
    }
    if (m_failed || !m_painter) {
        abandon();
        return false;
    }
    if (m_on_paper == 0) {
        m_why = "The printout has only " + std::to_string(m_laid_out) + (m_laid_out == 1 ? " page." : " pages.");
        m_chose_no_sheet = true;
        abandon();
        return false;
    }
    if (!m_painter->end() || (m_printer && m_printer->printerState() == QPrinter::Error)) {
        abandon();
        return false;
    }
    if (m_file && !file_written_whole()) {
        abandon();
        return false;
    }
    give_back_file_name();
    return true;
}

// Every byte the printer wrote reached the file, the file ends as a whole
// PDF does, and it is on the disk: only then does it take the place of a
// file of its name.
bool PagePrint::file_written_whole()
{
    try {
        m_file_write->finish();
        if (!ends_as_a_whole_pdf(m_file_write->ending()))
            return fail(); // the printer wrote no whole document
        m_file_write.reset();
        m_file->commit();
    } catch (const vb::Error& error) {
        return fail(error);
    }
    m_file.reset();
    return true;
}

void PagePrint::stop() { abandon(); }

bool PagePrint::fail(std::string why)
{
    m_failed = true;
    if (m_why.empty())
        m_why = std::move(why);
    return false;
}

// A failure to write the file: the system's error, named as the program
// names it.
bool PagePrint::fail(const vb::Error& error)
{
    if (m_why.empty())
        m_failure_number = error.number();
    return fail(error.description());
}

// Nothing of a print that did not go through is left: its job is given up,
// and a file it was writing goes, so that a file of the print's name is as
// it was. A print that began nothing touches no file.
void PagePrint::abandon()
{
    m_failed = true;
    m_documents.clear();
    if (!m_painter)
        return;
    if (m_printer)
        m_printer->abort();
    if (m_painter->isActive())
        m_painter->end();
    m_file_write.reset();
    m_file.reset();
    give_back_file_name();
}

// The printer names the file the print was asked to write again.
void PagePrint::give_back_file_name()
{
    if (m_printer && !m_file_name.isEmpty())
        m_printer->setOutputFileName(std::exchange(m_file_name, {}));
}

std::string PagePrint::failure() const
{
    if (!m_failed)
        return {};
    if (m_page.changed())
        return "The page changed after it was shown.";
    return m_why.empty() ? "Printer error" : m_why;
}

forms::PrintResult PagePrint::why_not_printed() const
{
    using Outcome = forms::PrintResult::Outcome;
    if (m_chose_no_sheet)
        return { Outcome::NoSheetChosen, failure() };
    if (m_page.changed())
        return { Outcome::PageChanged, failure() };
    return { Outcome::Failed, failure(), m_failure_number };
}

bool print_page(SlicedPage& page, QPrinter& printer) { return PagePrint(page, printer).finish(); }

forms::PrintResult print_page_with_progress(SlicedPage& page, QPrinter& printer, QWidget* owner)
{
    PrintProgress progress(owner);
    PagePrint print(page, printer);
    while (print.step()) {
        if (!progress.carry_on(print.percent())) {
            print.stop();
            return { forms::PrintResult::Outcome::Cancelled, {} };
        }
    }
    if (print.finish())
        return { forms::PrintResult::Outcome::Printed, {} };
    return print.why_not_printed();
}

}
