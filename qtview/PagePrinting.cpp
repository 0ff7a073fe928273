#include "qtview/PagePrinting.h"

#include "qtview/PageFiller.h"
#include "qtview/SliceDocument.h"
#include "qtview/SlicedPage.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QPalette>
#include <QPrinter>
#include <QProgressDialog>
#include <QScreen>
#include <QTextBlock>

namespace qtview {

namespace {

constexpr std::chrono::milliseconds kScanStep { 50 };
constexpr qint64 kEventsEvery = 100; // milliseconds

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

}

Sheets sheets_of(QPrinter& printer)
{
    return { &printer, printer.pageRect(QPrinter::DevicePixel), [&printer] { return printer.newPage(); } };
}

PagePrint::PagePrint(SlicedPage& page, QPrinter& printer)
    : PagePrint(page, sheets_of(printer))
{
    m_printer = &printer;
}

PagePrint::PagePrint(SlicedPage& page, Sheets sheets)
    : m_page(page)
    , m_sheets(std::move(sheets))
{
}

PagePrint::~PagePrint() = default;

bool PagePrint::step()
{
    if (m_failed)
        return false;
    if (m_page.changed()) {
        m_failed = true; // nothing more of it can be read
        return false;
    }
    if (m_next < m_page.count())
        return print_slice();
    if (m_page.scanned())
        return false; // every slice is printed
    m_page.scan(kScanStep);
    return true;
}

bool PagePrint::begin()
{
    m_painter = std::make_unique<QPainter>();
    if (!m_painter->begin(m_sheets.device))
        return false;
    m_margin = printed_margin(m_sheets.device, m_sheets.area.width());
    m_filler = std::make_unique<PageFiller>(m_sheets.area.height(), m_margin);
    return true;
}

bool PagePrint::print_slice()
{
    const int s = m_next++;
    const QString html = m_page.html(s);
    if (html.isEmpty() && m_page.length(s) > 0) {
        m_failed = true; // the file no longer holds the page
        return false;
    }
    // Begun once the first slice is read, so that a page changed before
    // its print touches no file.
    if (!m_painter && !begin()) {
        m_failed = true;
        return false;
    }
    QStringList refused;
    SliceDocument slice(
        m_page, s, html, m_sheets.device, m_sheets.area.width(), QFont(), &refused, SliceDocument::Output::Print);
    // The page's bottom margin is no content: it begins no page of its own.
    const bool last = m_page.scanned() && s + 1 == m_page.count();
    const qreal height = slice.height() - (last ? m_margin : 0);
    for (const PageFiller::Piece& piece : m_filler->place(height, slice.unbreakable())) {
        for (; m_printed < piece.page; ++m_printed)
            if (!m_sheets.new_page()) {
                m_failed = true;
                return false;
            }
        slice.draw(*m_painter, piece.from, piece.to, QPointF(0, piece.at), QPalette());
    }
    m_done += m_page.length(s);
    return true;
}

int PagePrint::percent() const
{
    return m_page.size() > 0 ? static_cast<int>(100 * m_done / m_page.size()) : 100;
}

bool PagePrint::finish()
{
    while (step()) {
    }
    if (m_failed || !m_painter) {
        abandon();
        return false;
    }
    m_failed = !m_painter->end() || (m_printer && m_printer->printerState() == QPrinter::Error);
    return !m_failed;
}

void PagePrint::stop() { abandon(); }

// Nothing of a print that did not go through is left: its job is given up,
// and a file it was writing goes. A print that began nothing touches no file.
void PagePrint::abandon()
{
    m_failed = true;
    if (!m_painter)
        return;
    if (m_printer)
        m_printer->abort();
    if (m_painter->isActive())
        m_painter->end();
    if (m_printer && m_printer->outputFormat() == QPrinter::PdfFormat && !m_printer->outputFileName().isEmpty())
        QFile::remove(m_printer->outputFileName());
}

std::string PagePrint::failure() const
{
    if (!m_failed)
        return {};
    return m_page.changed() ? "The page changed after it was shown." : "Printer error";
}

bool print_page(SlicedPage& page, QPrinter& printer) { return PagePrint(page, printer).finish(); }

forms::PrintResult print_page_with_progress(SlicedPage& page, QPrinter& printer, QWidget* owner)
{
    // A preview that prints at once stands off the screen: its progress
    // shows in the middle of the screen instead.
    if (owner && owner->screen() && !owner->screen()->availableGeometry().intersects(owner->frameGeometry()))
        owner = nullptr;
    QProgressDialog progress(QStringLiteral("Printing... please wait."), QStringLiteral("Stop"), 0, 100, owner);
    progress.setWindowTitle(QStringLiteral("Print"));
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(500);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    PagePrint print(page, printer);
    // The window's events run a few times a second: enough to draw the
    // progress and take a click on its button, and too seldom for a long
    // page still laid out in the preview behind it to take the print's time.
    QElapsedTimer since_events;
    for (bool first = true; print.step(); first = false) {
        if (!first && since_events.elapsed() < kEventsEvery)
            continue;
        since_events.restart();
        progress.setValue(print.percent());
        QCoreApplication::processEvents();
        if (progress.wasCanceled()) {
            print.stop();
            return { forms::PrintResult::Outcome::Cancelled, {} };
        }
    }
    if (print.finish())
        return { forms::PrintResult::Outcome::Printed, {} };
    return { forms::PrintResult::Outcome::Failed, print.failure() };
}

}
