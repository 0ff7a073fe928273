// Prints a page as the program does, to a PDF file or on a queue of the
// print system, and says on one line what became of it: "printed", or
// "failed NUMBER: WHY" (NUMBER 0 for a failure of the printer's own).

#include "qtview/PagePrinting.h"
#include "qtview/QueuePrinting.h"
#include "qtview/SlicedPage.h"

#include <QApplication>
#include <QPrinter>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const bool on_queue = argc == 4 && std::strcmp(argv[2], "--queue") == 0;
    if (argc != 3 && !on_queue) {
        std::fputs("usage: print-page PAGE PDF\n       print-page PAGE --queue NAME\n", stderr);
        return 2;
    }
    const auto page = qtview::SlicedPage::open(QString::fromLocal8Bit(argv[1]));
    if (!page)
        return 1;
    QPrinter printer(QPrinter::HighResolution);
    if (on_queue) {
        printer.setPrinterName(QString::fromLocal8Bit(argv[3]));
    } else {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromLocal8Bit(argv[2]));
    }
    const forms::PrintResult result = on_queue ? qtview::print_on_queue(*page, printer, nullptr)
                                               : qtview::print_page_with_progress(*page, printer, nullptr);
    if (result.outcome == forms::PrintResult::Outcome::Printed)
        std::puts("printed");
    else
        std::printf("failed %ld: %s\n", result.error_number, result.failure.c_str());
    return 0;
}
