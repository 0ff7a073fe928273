#include "PrivatePrintServer.h"
#include "QtTestSupport.h"
#include "support/SmallFileSystem.h"

#include <QDir>
#include <QFile>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdlib>
#include <string>

namespace qtview::test {
namespace {

using namespace Qt::StringLiterals;
using Outcome = forms::PrintResult::Outcome;

QString read_text(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
}

// Prints go to a print server of the test's own, whose queues print, refuse
// or fail as a real one does.
class PrintQueueTest : public QtDriverTest {
protected:
    static void SetUpTestSuite()
    {
        application();
        server = new PrivatePrintServer;
        if (!server->running())
            return;
        const auto add = [](const QString& queue, const QString& device, const QStringList& more = {}) {
            EXPECT_TRUE(server->command(u"lpadmin"_s, QStringList { u"-p"_s, queue, u"-v"_s, device, u"-E"_s } + more));
        };
        add(u"ready"_s, u"keep:"_s + server->output(u"ready.pdf"_s));
        add(u"closed"_s, u"keep:"_s + server->output(u"closed.pdf"_s));
        EXPECT_TRUE(server->command(u"cupsreject"_s, { u"-r"_s, u"Closed for repairs"_s, u"closed"_s }));
        add(u"paused"_s, u"keep:"_s + server->output(u"paused.pdf"_s));
        EXPECT_TRUE(server->command(u"cupsdisable"_s, { u"-r"_s, u"Out of paper"_s, u"paused"_s }));
        // A device that fails, under each of the server's answers to it:
        // the job tried again later, given up, or the queue stopped.
        for (const QString& policy : { u"retry-job"_s, u"abort-job"_s, u"stop-printer"_s })
            add(u"broken-"_s + policy, u"broken:/"_s, { u"-o"_s, u"printer-error-policy="_s + policy });
        add(u"slow"_s, u"slow:"_s + server->output(u"slow.pdf"_s));
        // Every job held until someone releases it, as the print dialog can ask.
        add(u"held"_s, u"keep:"_s + server->output(u"held.pdf"_s), { u"-o"_s, u"job-hold-until-default=indefinite"_s });
    }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }

    void SetUp() override
    {
        QtDriverTest::SetUp();
        if (!server->running())
            GTEST_SKIP() << "no print server of the test's own: " << server->why_not();
    }

    // A page of four sheets or so, each line numbered.
    QString page()
    {
        const QString path = m_folder.filePath(u"page.htm"_s);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<html><body>");
        for (int line = 1; line <= 240; ++line)
            file.write(QByteArray("<p>Line ") + QByteArray::number(line) + "</p>\r\n");
        file.write("</body></html>");
        return path;
    }

    static inline PrivatePrintServer* server = nullptr;
    QTemporaryDir m_folder;
};

// A queue that refuses the job, a stopped one and a device that fails: the
// print fails with the server's reason, nothing is printed, and no job is
// left to print later, unasked. A queue that prints prints the page; a job
// held there is the server's to keep, and the print does not wait on it.
TEST_F(PrintQueueTest, APrintIsPrintedOnlyWhenTheServerPrintedIt)
{
    struct Case {
        QString queue;
        Outcome outcome;
        std::vector<std::string> said; // in the failure, each
        bool kept = false;             // on the queue, to print later
        bool accepts_no_jobs = false;  // refused as every job is
    };
    const Case cases[] = {
        { u"ready"_s, Outcome::Printed, {} },
        { u"closed"_s, Outcome::Failed, { "not accepting jobs", "Closed for repairs" }, false, true },
        { u"paused"_s, Outcome::Failed, { "\"paused\" is stopped", "Out of paper" } },
        { u"broken-retry-job"_s, Outcome::Failed, { "The device is out of order" } },
        { u"broken-abort-job"_s, Outcome::Failed, { "The device is out of order" } },
        { u"broken-stop-printer"_s, Outcome::Failed, { "The device is out of order" } },
        { u"held"_s, Outcome::Printed, {}, true },
    };
    const QString path = page();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.queue.toStdString());
        DefaultPrinter printer(c.queue);
        const forms::PrintResult result = m_driver->print_html(path.toStdString(), false);
        EXPECT_EQ(result.outcome, c.outcome) << result.failure;
        EXPECT_EQ(result.accepts_no_jobs, c.accepts_no_jobs);
        for (const std::string& words : c.said)
            EXPECT_NE(result.failure.find(words), std::string::npos) << result.failure;
        EXPECT_EQ(server->jobs_left(c.queue).isEmpty(), !c.kept);
        const QString printed = server->output(c.queue + u".pdf"_s);
        EXPECT_EQ(QFile::exists(printed), c.outcome == Outcome::Printed && !c.kept);
        if (QFile::exists(printed)) {
            const QStringList sheets = sheets_of(printed);
            ASSERT_FALSE(sheets.isEmpty());
            EXPECT_TRUE(sheets.front().contains(u"Line 1\n"_s));
            EXPECT_TRUE(sheets.back().contains(u"Line 240"_s));
        }
    }
    EXPECT_TRUE(server->log().contains(u"not-accepting-jobs"_s)) << "the server refused it";
}

// The sheets the dialog chose are laid out here; its copies are the
// queue's to make.
TEST_F(PrintQueueTest, TheDialogsPagesAreLaidOutAndItsCopiesAskedOfTheQueue)
{
    const QString path = page();
    when_modal([](QWidget& dialog) {
        auto& print = static_cast<QPrintDialog&>(dialog);
        QPrinter& printer = *print.printer();
        printer.setPrinterName(u"ready"_s);
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(2, 3);
        printer.setCopyCount(3);
        printer.setCollateCopies(false);
        print.done(QDialog::Accepted);
    });
    const forms::PrintResult result = m_driver->print_html(path.toStdString(), true);
    ASSERT_EQ(result.outcome, Outcome::Printed) << result.failure;
    const QStringList sheets = sheets_of(server->output(u"ready.pdf"_s));
    ASSERT_EQ(sheets.size(), 2) << "pages 2 and 3, once";
    EXPECT_FALSE(sheets[0].contains(u"Line 1\n"_s));
    EXPECT_NE(sheets[0], sheets[1]);
    EXPECT_EQ(read_text(server->output(u"ready.pdf.copies"_s)), u"3"_s);
}

// Pages chosen past the last are the user's choice, said as such: nothing
// goes to the server, and no failure of the printer is reported.
TEST_F(PrintQueueTest, PagesPastTheLastSendNothingAndAreNoFailureOfThePrinter)
{
    const QString path = page();
    const int submitted = server->jobs_submitted(u"ready"_s);
    when_modal([](QWidget& dialog) {
        auto& print = static_cast<QPrintDialog&>(dialog);
        QPrinter& printer = *print.printer();
        printer.setPrinterName(u"ready"_s);
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(13, 15);
        print.done(QDialog::Accepted);
    });
    const forms::PrintResult result = m_driver->print_html(path.toStdString(), true);
    EXPECT_EQ(result.outcome, Outcome::NoSheetChosen) << result.failure;
    EXPECT_TRUE(QString::fromStdString(result.failure).contains(QRegularExpression(u"^The printout has only \\d+ pages\\.$"_s)))
        << result.failure;
    EXPECT_EQ(server->jobs_submitted(u"ready"_s), submitted);
}

// The printout is written into the temporary folder before it goes to the
// server: a folder on a disk too full to hold it says so with the
// system's error, sends nothing and leaves nothing there.
TEST_F(PrintQueueTest, AFullTemporaryFolderIsNamedAndSendsNothing)
{
    const QString path = page();
    const QString disk = m_folder.filePath(u"tmp"_s);
    ASSERT_TRUE(QDir().mkpath(disk));
    const int submitted = server->jobs_submitted(u"ready"_s);
    for (const std::size_t free_bytes : { std::size_t(0), std::size_t(8 * 1024) }) {
        SCOPED_TRACE(std::to_string(free_bytes) + " bytes free");
        const auto answer = keldor::testing::on_small_file_system(disk.toStdString(), 256 * 1024, [&] {
            if (!keldor::testing::fill_up(disk.toStdString(), free_bytes))
                return std::string("the disk could not be filled");
            ::setenv("TMPDIR", disk.toLocal8Bit().constData(), 1);
            const std::string printed
                = keldor::testing::output_of({ KELDOR_PRINT_PAGE, path.toStdString(), "--queue", "ready" });
            const QStringList left = QDir(disk).entryList(QDir::Files | QDir::NoDotAndDotDot);
            return printed + "left: " + left.join(u' ').toStdString();
        });
        if (!answer)
            GTEST_SKIP() << "no file system can be mounted here";
        EXPECT_EQ(*answer, "failed 61: Disk full\nleft: filler");
    }
    EXPECT_EQ(server->jobs_submitted(u"ready"_s), submitted);
}

// Stop while the job prints: the job is given up on the server, and the
// print is not said to be printed.
TEST_F(PrintQueueTest, StopWhileTheJobPrintsGivesItUp)
{
    const QString path = page();
    bool stopped = false;
    when_modal([&](QWidget& progress) {
        stopped = qobject_cast<QProgressDialog*>(&progress) != nullptr;
        if (stopped)
            static_cast<QProgressDialog&>(progress).cancel();
    });
    DefaultPrinter printer(u"slow"_s);
    const forms::PrintResult result = m_driver->print_html(path.toStdString(), false);
    EXPECT_TRUE(stopped) << "the progress stood while the job printed";
    EXPECT_EQ(result.outcome, Outcome::Cancelled) << result.failure;
    EXPECT_EQ(server->jobs_left(u"slow"_s), QString());
    EXPECT_FALSE(QFile::exists(server->output(u"slow.pdf"_s)));
}

}
}
