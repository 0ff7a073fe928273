#include "qtview/PagePrinting.h"

#include "qtview/HtmlDocument.h"
#include "qtview/PageFiller.h"
#include "qtview/SliceDocument.h"
#include "qtview/SlicedPage.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPalette>
#include <QPrinter>
#include <QTextBlock>

namespace qtview {

namespace {

// The document margin as laid out for the printer: a margin is given in
// pixels of the screen, and grows with the printer's resolution.
qreal printed_margin(QPrinter& printer, qreal width)
{
    QTextDocument probe;
    probe.documentLayout()->setPaintDevice(&printer);
    probe.setTextWidth(width);
    probe.setPlainText(QStringLiteral("x"));
    return probe.documentLayout()->blockBoundingRect(probe.begin()).top();
}

bool print_slices(const SlicedPage& page, QPrinter& printer)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const QRectF area = printer.pageRect(QPrinter::DevicePixel);
    QStringList refused;
    const qreal margin = printed_margin(printer, area.width());
    PageFiller filler(area.height(), margin);
    int printed = 0; // pages begun
    for (int s = 0; s < page.count(); ++s) {
        SliceDocument slice(page, s, &printer, area.width(), QFont(), &refused);
        // The page's bottom margin is no content: it begins no page of its own.
        const qreal height = slice.height() - (s + 1 == page.count() ? margin : 0);
        for (const PageFiller::Piece& piece : filler.place(height, slice.unbreakable())) {
            for (; printed < piece.page; ++printed)
                if (!printer.newPage())
                    return false;
            slice.draw(painter, piece.from, piece.to, QPointF(0, piece.at), QPalette());
        }
    }
    return painter.end() && printer.printerState() != QPrinter::Error;
}

}

bool print_page(const SlicedPage& page, QPrinter& printer)
{
    if (page.sliced())
        return print_slices(page, printer);
    HtmlDocument document;
    document.setBaseUrl(page.base());
    document.setHtml(page.text());
    return document.print_to(printer);
}

}
