#pragma once

#include "platform/forms/PrintResult.h"
#include "qtview/PageFiller.h"
#include "qtview/SheetChoice.h"

#include <QRectF>
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QPaintDevice;
class QPainter;
class QPrinter;
class QWidget;

namespace vb {
class Error;
class ReplacingFile;
}

namespace qtview {

class PipedFileWrite;
class SliceDocument;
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
// more than a slice or two is laid out at once, reading on in the file as
// far as the print needs; a page of one slice in one step. Either way the
// pages end where PageFiller ends them, so that a short page goes to paper
// as a long one does: a row that fits on a page whole, each line once.
//
// Each sheet is laid out whole before it goes to paper, as often and in
// the order the choice asks; the layout stops after the last sheet wanted.
// Sheets that go to paper again, or last first, are noted as pieces of
// slices and drawn from their slices laid out anew.
//
// A print to a file writes it under a temporary name beside it and puts
// it in the file's place once it is whole: a print that fails, is stopped
// or is killed leaves a file of that name as it was. The printer's writer
// keeps its write errors to itself, so what it writes is carried to the
// file by the print, which learns of every failure to write it.
class PagePrint {
public:
    // Prints what the print dialog chose on the printer.
    PagePrint(SlicedPage& page, QPrinter& printer);
    // Prints the sheets chosen on the printer (a file writer, maybe, for
    // sheets another printer's dialog chose).
    PagePrint(SlicedPage& page, QPrinter& printer, SheetChoice choice);
    PagePrint(SlicedPage& page, Sheets sheets, SheetChoice choice = {});
    ~PagePrint();

    // Prints the next slice or sheet; false once the page is done or has
    // failed.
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
    // The sheets put on paper so far.
    int pages() const { return m_on_paper; }
    // What became of a print that finish() did not print: the range chosen
    // held no sheet, the page was written anew under it, or it failed.
    forms::PrintResult why_not_printed() const;

private:
    // A piece of a slice placed on a sheet.
    struct Placed {
        int slice = 0;
        PageFiller::Piece piece;
    };
    using Sheet = std::vector<Placed>;

    bool begin();
    bool lay_out_slice();
    bool sheet_laid_out();
    void layout_done();
    bool draw(const Sheet& sheet);
    bool goes_to_paper_again() const;
    std::size_t drawn_while_laid_out() const;
    SliceDocument* document(int slice);
    SliceDocument& lay_out(int slice, const QString& html);
    bool fail(std::string why = {});
    bool fail(const vb::Error& error);
    bool file_written_whole();
    void abandon();
    void give_back_file_name();

    SlicedPage& m_page;
    QPrinter* m_printer = nullptr;
    Sheets m_sheets;
    SheetChoice m_choice;
    QString m_file_name; // of the file printed to, while a temporary stands in
    std::unique_ptr<vb::ReplacingFile> m_file;
    std::unique_ptr<PipedFileWrite> m_file_write; // into m_file; goes before it
    std::unique_ptr<QPainter> m_painter;
    std::unique_ptr<PageFiller> m_filler;
    // The slices laid out and still of use, the last used first.
    std::vector<std::pair<int, std::unique_ptr<SliceDocument>>> m_documents;
    qreal m_margin = 0;
    int m_next = 0;       // the next slice to lay out
    qint64 m_done = 0;    // bytes of the page laid out
    Sheet m_filling;      // the sheet being laid out
    int m_laid_out = 0;   // sheets laid out whole
    bool m_layout_done = false;
    std::vector<Sheet> m_kept; // the wanted sheets, when they go to paper again
    std::vector<int> m_order;  // what goes to paper after the layout
    std::size_t m_ordered = 0;
    int m_on_paper = 0;
    bool m_failed = false;
    std::string m_why;
    long m_failure_number = 0;
    bool m_chose_no_sheet = false;
};

// Prints the page on the printer. False when the printer refused (no such
// printer, no file to write), so that a failure is never taken for a
// printed page.
bool print_page(SlicedPage& page, QPrinter& printer);

// The same, with a note of how far the print has come over `owner` while
// it lasts more than a moment, and a button that stops it. A print stopped
// or failed prints nothing (a file it was writing is left as it was).
forms::PrintResult print_page_with_progress(SlicedPage& page, QPrinter& printer, QWidget* owner);

}
