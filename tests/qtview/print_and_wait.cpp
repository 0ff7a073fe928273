// Prints a page to a PDF file as the program does, says "under way" once
// a few sheets are written, and waits for a line on its input before it
// ends the print: a test kills it while it waits.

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
        std::fputs("usage: print-and-wait PAGE PDF\n", stderr);
        return 2;
    }
    const auto page = qtview::SlicedPage::open(QString::fromLocal8Bit(argv[1]));
    if (!page)
        return 1;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromLocal8Bit(argv[2]));
    qtview::PagePrint print(*page, printer);
    while (print.pages() < 3 && print.step()) {
    }
    std::puts(print.pages() >= 3 ? "under way" : "done too soon");
    std::fflush(stdout);
    std::getchar();
    return print.finish() ? 0 : 1;
}
