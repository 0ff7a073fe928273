#include "qtview/QueuePrinting.h"

#include "qtview/PagePrinting.h"
#include "qtview/PrintProgress.h"
#include "qtview/PrintQueue.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPrintEngine>
#include <QPrinter>

#include <atomic>

namespace qtview {

namespace {

using Outcome = forms::PrintResult::Outcome;

// Of the notice's progress, the share that stands for writing the printout;
// the rest is its sending.
constexpr int kWritingShare = 80;
constexpr qint64 kBehindOthersMs = 5000;
constexpr qint64 kUnderWayMs = 60000;
constexpr int kAskEveryMs = 250;

// Where the print dialog keeps the print system's options it set (pages
// per sheet, odd or even pages, the queue's own choices, ...): name, value,
// name, value.
constexpr auto kDialogJobOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// The sheets are laid out as chosen: the server is not to choose again.
bool chosen_by_layout(const QString& option)
{
    return option == QLatin1String("page-ranges") || option == QLatin1String("outputorder");
}

const char* sides_of(const QPrinter& printer)
{
    switch (printer.duplex()) {
    case QPrinter::DuplexNone:
        return "one-sided";
    case QPrinter::DuplexAuto:
        return printer.pageLayout().orientation() == QPageLayout::Portrait ? "two-sided-long-edge"
                                                                             : "two-sided-short-edge";
    case QPrinter::DuplexLongSide:
        return "two-sided-long-edge";
    case QPrinter::DuplexShortSide:
        return "two-sided-short-edge";
    }
    return "one-sided";
}

PrintJob::Options job_options(QPrinter& printer)
{
    PrintJob::Options options;
    const QString media = printer.pageLayout().pageSize().key();
    if (!media.isEmpty())
        options.emplace_back("media", media.toStdString());
    if (printer.supportsMultipleCopies() && printer.copyCount() > 1) {
        options.emplace_back("copies", std::to_string(printer.copyCount()));
        options.emplace_back("multiple-document-handling",
            printer.collateCopies() ? "separate-documents-collated-copies" : "separate-documents-uncollated-copies");
    }
    options.emplace_back("sides", sides_of(printer));
    if (printer.pageLayout().orientation() == QPageLayout::Landscape)
        options.emplace_back("landscape", "");
    const QStringList chosen = printer.printEngine()->property(kDialogJobOptions).toStringList();
    for (qsizetype i = 0; i + 1 < chosen.size(); i += 2)
        if (!chosen_by_layout(chosen[i]))
            options.emplace_back(chosen[i].toStdString(), chosen[i + 1].toStdString());
    return options;
}

// A name in the temporary folder for this print's printout: no other
// print of this program, here or in another copy, writes under it.
QString printout_name()
{
    static std::atomic<unsigned> printouts { 0 };
    return QDir::tempPath()
        + QStringLiteral("/keldor-printout-%1-%2.pdf").arg(QCoreApplication::applicationPid()).arg(++printouts);
}

// The printout, once sent or given up, goes.
struct RemovedAtEnd {
    ~RemovedAtEnd() { QFile::remove(path); }
    QString path;
};

std::string job_title(const QPrinter& printer)
{
    const QString title = printer.docName().isEmpty() ? QCoreApplication::applicationName() : printer.docName();
    return title.toStdString();
}

// Follows the job until the server has printed it or says why not.
forms::PrintResult followed(PrintJob& job, PrintProgress& progress)
{
    QElapsedTimer since_sent;
    since_sent.start();
    for (;;) {
        switch (job.state()) {
        case PrintJob::State::Printed:
            return { Outcome::Printed, {} };
        case PrintJob::State::Failed:
            return { Outcome::Failed, job.failure() };
        case PrintJob::State::Behind:
            if (since_sent.elapsed() >= kBehindOthersMs)
                return { Outcome::Printed, {} };
            break;
        case PrintJob::State::UnderWay:
            if (since_sent.elapsed() >= kUnderWayMs)
                return { Outcome::Printed, {} };
            break;
        }
        if (!progress.wait(kAskEveryMs)) {
            job.cancel();
            return { Outcome::Cancelled, {} };
        }
    }
}

}

bool prints_on_queue(const QPrinter& printer)
{
    return printer.outputFormat() == QPrinter::NativeFormat && printer.outputFileName().isEmpty()
        && !printer.printerName().isEmpty();
}

forms::PrintResult print_on_queue(SlicedPage& page, QPrinter& printer, QWidget* owner)
{
    PrintProgress progress(owner);
    // The printout is written as a print to a file is: the file writer
    // keeps its write errors to itself, and a printout the disk could not
    // hold whole is never sent, its failure named by the system's error.
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    const RemovedAtEnd printout { printout_name() };
    pdf.setOutputFileName(printout.path);
    pdf.setResolution(printer.resolution());
    pdf.setPageLayout(printer.pageLayout());
    pdf.setFullPage(printer.fullPage());
    pdf.setColorMode(printer.colorMode());
    pdf.setDocName(printer.docName());
    {
        PagePrint print(page, pdf, sheet_choice_of(printer));
        while (print.step()) {
            if (!progress.carry_on(print.percent() * kWritingShare / 100)) {
                print.stop();
                return { Outcome::Cancelled, {} };
            }
        }
        if (!print.finish())
            return print.why_not_printed();
    }
    PrintJob job(printer.printerName().toStdString(), job_title(printer), job_options(printer));
    const bool sent = job.send(printout.path.toStdString(),
        [&](int percent) { return progress.carry_on(kWritingShare + percent * (100 - kWritingShare) / 100); });
    if (!sent && job.failure().empty())
        return { Outcome::Cancelled, {} };
    if (!sent)
        return { Outcome::Failed, job.failure(), 0, job.queue_accepts_no_jobs() };
    return followed(job, progress);
}

}
