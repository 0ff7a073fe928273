// Prints a page to a PDF file as the program does and says on one line
// what became of it: "printed", or "failed NUMBER: WHY" (NUMBER 0 for a
// failure of the printer's own).

#include "qtview/PagePrinting.h"
#include "qtview/SlicedPage.h"

#include <QApplication>
#include <QPrinter>

#include <cstdio>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc != 3) {
        std::fputs("usage: print-to-file PAGE PDF\n", stderr);
        return 2;
    }
    const auto page = qtview::SlicedPage::open(QString::fromLocal8Bit(argv[1]));
    if (!page)
        return 1;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromLocal8Bit(argv[2]));
    const forms::PrintResult result = qtview::print_page_with_progress(*page, printer, nullptr);
    if (result.outcome == forms::PrintResult::Outcome::Printed)
        std::puts("printed");
    else
        std::printf("failed %ld: %s\n", result.error_number, result.failure.c_str());
    return 0;
}
