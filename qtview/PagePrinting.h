#pragma once

#include "platform/forms/PrintResult.h"

#include <QRectF>

#include <functional>
#include <memory>
#include <string>

class QPaintDevice;
class QPainter;
class QPrinter;
class QWidget;

namespace qtview {

class PageFiller;
class SlicedPage;

// Where printed pages go: a device, the area of a page on it, and how to
// begin the next page.
struct Sheets {
    QPaintDevice* device = nullptr;
    QRectF area;
    std::function<bool()> new_page;
};
Sheets sheets_of(QPrinter& printer);

// Prints a page a step at a time: a long page slice by slice, so that no
// more than a slice is laid out at once, reading on in the file as far as
// the print needs; a page of one slice in one step. Either way the pages
// end where PageFiller ends them, so that a short page goes to paper as a
// long one does: a row that fits on a page whole, each line once.
class PagePrint {
public:
    PagePrint(SlicedPage& page, QPrinter& printer);
    PagePrint(SlicedPage& page, Sheets sheets);
    ~PagePrint();

    // Prints the next slice; false once the page is done or has failed.
    bool step();
    // How much of the page is printed, in percent.
    int percent() const;
    // True when the whole page was printed. A print that failed leaves
    // nothing: the printer's job is given up, a file it was writing removed.
    bool finish();
    // Ends the print where it is, as failed, and leaves nothing.
    void stop();
    // Why the print failed, in a few words; empty while it has not.
    std::string failure() const;
    // The sheets begun so far.
    int pages() const { return m_painter ? m_printed + 1 : 0; }

private:
    bool begin();
    bool print_slice();
    void abandon();

    SlicedPage& m_page;
    QPrinter* m_printer = nullptr;
    Sheets m_sheets;
    std::unique_ptr<QPainter> m_painter;
    std::unique_ptr<PageFiller> m_filler;
    qreal m_margin = 0;
    int m_next = 0;       // the next slice to print
    int m_printed = 0;    // pages begun
    qint64 m_done = 0;    // bytes of the page printed
    bool m_failed = false;
};

// Prints the page on the printer. False when the printer refused (no such
// printer, no file to write), so that a failure is never taken for a
// printed page.
bool print_page(SlicedPage& page, QPrinter& printer);

// The same, with a note of how far the print has come over `owner` while
// it lasts more than a moment, and a button that stops it. A print stopped
// or failed prints nothing (a file it was writing is removed).
forms::PrintResult print_page_with_progress(SlicedPage& page, QPrinter& printer, QWidget* owner);

}
