// The print preview as the program shows it, drawn by Qt offscreen: what a
// person is told when the page changes under it, what Esc and CLOSE do
// while a long page is still laid out and while a print waits, and that
// nothing of a print outlives it.

#include "items/ItemsFixture.h"
#include "support/ReportOutputStandIn.h"
#include "support/WindowPictureTest.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "listing/RefreshListing.h"
#include "platform/forms/FlexGrid.h"
#include "platform/forms/Windows.h"
#include "platform/vb/GuardedBlock.h"
#include "printing/BulkPrint.h"
#include "printing/ItemSheet.h"
#include "printing/PrintFlags.h"
#include "printing/PrintTemplate.h"
#include "printing/ReportPrint.h"
#include "printing/frmBulkPrint.h"
#include "printing/frmPrint.h"
#include "qtview/ModelCall.h"
#include "qtview/SlicedPage.h"
#include "qtview/views/LongPageView.h"
#include "qtview/views/PageView.h"
#include "qtview/views/WebBrowserView.h"
#include "services/SharedState.h"
#include "support/FullDisk.h"
#include "support/GenerousLimit.h"

#include "PrivatePrintServer.h"

namespace printing {
namespace {

namespace fs = std::filesystem;

// The preview's windows that Qt still holds, shown or not.
int preview_windows()
{
    int windows = 0;
    for (const QWidget* widget : QApplication::topLevelWidgets())
        windows += widget->objectName() == QStringLiteral("frmPrint") ? 1 : 0;
    return windows;
}

// Runs `work` as the program runs a handler: inside an event of the event
// loop, through the model's entry point.
void run_as_handler(const std::function<void()>& work)
{
    QEventLoop loop;
    QTimer::singleShot(0, [&] {
        qtview::model_call(work);
        loop.quit();
    });
    loop.exec();
}

// The failure reports, as the boxes would show them.
class RecordedReports : public vb::FailureReportSink {
public:
    RecordedReports() { vb::set_failure_report_sink(this); }
    ~RecordedReports() override { vb::set_failure_report_sink(nullptr); }
    RecordedReports(const RecordedReports&) = delete;
    RecordedReports& operator=(const RecordedReports&) = delete;

    void write_log(const std::string& line) override { log.push_back(line); }
    void critical_box(const std::string& text, const std::string& title) override
    {
        boxes.push_back(title + "|" + text);
    }

    std::vector<std::string> log;
    std::vector<std::string> boxes;
};

// A report printed from its output window, by default long enough that its
// preview lays it out slice by slice while it is shown, with the shipped
// templates and the Qt driver.
class ReportPreview : public keldor::testing::WindowPictureTest {
protected:
    ReportPreview()
    {
        fs::create_directories(m_pages);
        set_page_folder(m_pages.string());
        vb::set_app_path(KELDOR_TEMPLATE_DIR);
        services::state().account.gAccessLevel = "2";
        services::state().admin.PPBypass = false;
        m_output.MFG1.set_cols(3);
        m_output.MFG1.set_rows(2001);
        m_output.MFG1.set_text_matrix(0, 1, "EQUIPMENT ID");
        m_output.MFG1.set_text_matrix(0, 2, "DESCRIPTION");
        for (int r = 1; r < m_output.MFG1.rows(); ++r) {
            m_output.MFG1.set_text_matrix(r, 1, "EQ" + std::to_string(100000 + r));
            m_output.MFG1.set_text_matrix(r, 2, "ITEM NUMBER " + std::to_string(r));
        }
        m_watch.setInterval(5);
    }
    ~ReportPreview() override
    {
        set_page_folder("");
        std::error_code ignored;
        fs::remove_all(m_pages, ignored);
    }

    // A report of a page short enough to be shown as one document.
    void shorten() { m_output.MFG1.set_rows(4); }

    // As the output window's print button prints.
    void print()
    {
        run_as_handler([&] { PrintReport({ m_output.MFG1, "Pumps by site", m_output.Label3, m_output.Picture4 }); });
    }

    // The preview once it is in sight, showing its page (a long one still
    // laid out, maybe).
    frmPrint* preview_shown()
    {
        if (!forms::is_loaded<frmPrint>())
            return nullptr;
        frmPrint& f = forms::instance<frmPrint>();
        const qtview::FormWindow* window = driver().window_of(f);
        return window && window->isVisible() && browser_view(f)->view()->isVisible() ? &f : nullptr;
    }
    qtview::WebBrowserView* browser_view(frmPrint& f)
    {
        return static_cast<qtview::WebBrowserView*>(driver().window_of(f)->view_of(f.wb));
    }
    qtview::LongPageView* long_view(frmPrint& f) { return browser_view(f)->long_page(); }
    QWidget* widget_of(frmPrint& f, const forms::Control& control)
    {
        return driver().window_of(f)->view_of(control)->widget();
    }

    fs::path page_file() const { return m_pages / "tbltmp.htm"; }

    // Acts each few milliseconds while the print runs, from the event loop.
    void watch(std::function<void()> act)
    {
        QObject::connect(&m_watch, &QTimer::timeout, std::move(act));
        m_watch.start();
    }

    const fs::path m_pages = fs::temp_directory_path() / ("keldor-preview-" + std::to_string(::getpid()));
    OutputStandIn m_output;
    QTimer m_watch;
};

// The box a page written anew under its preview shows.
constexpr const char* kPageChanged = "Page Changed|This page was changed by another program since it was shown. It "
                                     "cannot be printed. Close the preview and print again.";

// Another program writes the page anew in place under the preview: the
// preview says so at once, whether the page is short, long and still laid
// out, or long and laid out whole. Its print buttons then say so again and
// print nothing, with no print dialog and no report; the preview stays
// until the user closes it.
TEST_F(ReportPreview, APageWrittenAnewUnderThePreviewIsSaidAndNotPrinted)
{
    enum class When { Short, LaidOut, Whole };
    for (const When when : { When::LaidOut, When::Whole, When::Short }) {
        SCOPED_TRACE(when == When::Short ? "short page" : when == When::LaidOut ? "long page laid out" : "long page whole");
        if (when == When::Short)
            shorten();
        RecordedReports reports;
        enum class Step { Shown, Changed, Told, ToldAgain } step = Step::Shown;
        std::vector<std::string> told;
        int dialogs = 0;
        bool laid_out_when_changed = false;
        QElapsedTimer clock;
        clock.start();
        m_watch.disconnect();
        watch([&] {
            QWidget* modal = QApplication::activeModalWidget();
            frmPrint* f = preview_shown();
            if (auto* dialog = qobject_cast<QPrintDialog*>(modal)) {
                ++dialogs;
                dialog->reject();
            } else if (clock.elapsed() > keldor::testing::kGenerousLimitMs) {
                // Stuck: what is open closes, so that the test ends.
                if (auto* box = qobject_cast<QMessageBox*>(modal))
                    box->buttons().front()->click();
                else if (f)
                    f->unload();
            } else if (auto* box = qobject_cast<QMessageBox*>(modal); box && f) {
                told.push_back(box->windowTitle().toStdString() + "|" + box->text().toStdString());
                box->buttons().front()->click();
                // Then the print button, or CLOSE, once this look has returned.
                QTimer::singleShot(0, [this, f, button = step == Step::Changed ? &f->Picture4 : &f->Picture2] {
                    QTest::mouseClick(widget_of(*f, *button), Qt::LeftButton);
                });
                step = step == Step::Changed ? Step::Told : Step::ToldAgain;
            } else if (step == Step::Shown && f && (when != When::Whole || long_view(*f)->whole())) {
                laid_out_when_changed = when != When::Short && !long_view(*f)->whole();
                std::ofstream(page_file(), std::ios::binary) << "<p>another page</p>"; // in place
                step = Step::Changed;
            }
        });
        print();
        m_watch.stop();
        EXPECT_EQ(told, (std::vector<std::string> { kPageChanged, kPageChanged }));
        EXPECT_EQ(laid_out_when_changed, when == When::LaidOut);
        EXPECT_EQ(dialogs, 0);
        EXPECT_TRUE(reports.boxes.empty());
        EXPECT_EQ(step, Step::ToldAgain);
        EXPECT_FALSE(forms::is_loaded<frmPrint>());
    }
}

// The page is written anew while a print through the dialog waits: the
// preview says so once, as it finds it, and the print stops there. No print
// dialog opens, nothing is reported or written, and the preview stays for
// the user to close, as when the page was found changed before the click.
TEST_F(ReportPreview, APageWrittenAnewWhileItsPrintWaitsIsSaidOnceAndNotPrinted)
{
    shorten();
    RecordedReports reports;
    const QString pdf = QString::fromStdString((m_pages / "printed.pdf").string());
    enum class Step { Shown, Clicking, Clicked, Changed, Closed } step = Step::Shown;
    std::vector<std::string> told;
    int dialogs = 0;
    bool open_after_the_wait = false;
    QElapsedTimer clock;
    clock.start();
    watch([&] {
        QWidget* modal = QApplication::activeModalWidget();
        frmPrint* f = preview_shown();
        if (clock.elapsed() > keldor::testing::kGenerousLimitMs) {
            // Stuck: what is open closes, so that the test ends.
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else if (f)
                f->unload();
            return;
        }
        if (auto* dialog = qobject_cast<QPrintDialog*>(modal)) {
            ++dialogs;
            auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
            auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
            ASSERT_TRUE(printers && file);
            printers->setCurrentIndex(printers->findText(QStringLiteral("Print to File (PDF)")));
            file->setText(pdf);
            dialog->accept();
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            told.push_back(box->windowTitle().toStdString() + "|" + box->text().toStdString());
            box->buttons().front()->click();
        } else if (f && step == Step::Shown) {
            step = Step::Clicking;
            QTimer::singleShot(0, [this, f, &step] {
                step = Step::Clicked;
                QTest::mouseClick(widget_of(*f, f->Picture4), Qt::LeftButton);
            });
        } else if (step == Step::Clicked) {
            // A look during the print's wait.
            std::ofstream(page_file(), std::ios::binary) << "<p>another page</p>"; // in place
            step = Step::Changed;
        } else if (step == Step::Changed && !told.empty() && f && f->mouse_pointer() == forms::vbArrow) {
            // The wait is over.
            open_after_the_wait = true;
            step = Step::Closed;
            QTimer::singleShot(0, [this, f] { QTest::mouseClick(widget_of(*f, f->Picture2), Qt::LeftButton); });
        }
    });
    print();
    EXPECT_EQ(told, std::vector<std::string> { kPageChanged });
    EXPECT_EQ(dialogs, 0);
    EXPECT_TRUE(reports.boxes.empty());
    EXPECT_TRUE(open_after_the_wait) << "the preview stays";
    EXPECT_EQ(step, Step::Closed);
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_FALSE(forms::is_loaded<frmPrint>());
}

// A report printed through the dialog to a PDF file over an earlier one,
// on a disk that fills while it is written: the report's own report says
// that the print failed and names the full disk, and the earlier file is
// left byte for byte, with no temporary beside it.
TEST_F(ReportPreview, APrintToAFileOnADiskThatFillsSaysSoAndLeavesTheFileAsItWas)
{
    RecordedReports reports;
    const fs::path pdf = m_pages / "printed.pdf";
    const std::string earlier = "%PDF-1.4 an earlier print\n%%EOF\n";
    std::ofstream(pdf, std::ios::binary) << earlier;
    enum class Step { Shown, Clicked, Printing, Filled } step = Step::Shown;
    QElapsedTimer clock;
    clock.start();
    watch([&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (clock.elapsed() > keldor::testing::kGenerousLimitMs) {
            // Stuck: what is open closes, so that the test ends.
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else if (frmPrint* f = preview_shown())
                f->unload();
            return;
        }
        if (auto* dialog = qobject_cast<QPrintDialog*>(modal)) {
            // The printer as set here, as Print to File with Yes to "already exists" sets it.
            dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
            dialog->printer()->setOutputFileName(QString::fromStdString(pdf.string()));
            dialog->done(QDialog::Accepted);
            step = Step::Printing;
        } else if (frmPrint* f = preview_shown(); f && step == Step::Shown) {
            step = Step::Clicked;
            QTimer::singleShot(0, [this, f] { QTest::mouseClick(widget_of(*f, f->Picture4), Qt::LeftButton); });
        } else if (step == Step::Printing && keldor::testing::fill_disk_under(pdf.string()) > 0) {
            step = Step::Filled;
        }
    });
    print();
    ASSERT_EQ(step, Step::Filled) << "the disk filled while the print was written";
    EXPECT_EQ(reports.boxes, std::vector<std::string> { "KD324 : Printer Error|Error in sending data to printer.\r\n"
                                                        "(Keldor: 61: Disk full)" });
    std::ifstream in(pdf, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), earlier);
    std::vector<std::string> beside;
    for (const fs::directory_entry& entry : fs::directory_iterator(m_pages))
        if (entry.path().filename().string().starts_with("printed.pdf."))
            beside.push_back(entry.path().filename().string());
    EXPECT_EQ(beside, std::vector<std::string> {}) << "no temporary";
    EXPECT_FALSE(forms::is_loaded<frmPrint>());
}

// Esc or CLOSE while the preview still lays its page out closes it at once:
// the layout stops, and the window and the page go with it.
TEST_F(ReportPreview, EscOrCloseWhileALongPageLaysOutClosesThePreview)
{
    for (const bool escape : { true, false }) {
        SCOPED_TRACE(escape ? "Esc" : "CLOSE");
        QPointer<qtview::LongPageView> view;
        std::weak_ptr<qtview::SlicedPage> page;
        bool whole_when_asked = true;
        bool asked = false;
        bool gave_up = false;
        QElapsedTimer clock;
        clock.start();
        m_watch.disconnect();
        watch([&] {
            frmPrint* f = preview_shown();
            if (!f)
                return;
            if (asked) {
                // Still open long after: closed here, so the test ends.
                if (clock.elapsed() > keldor::testing::kGenerousLimitMs) {
                    gave_up = true;
                    f->unload();
                }
                return;
            }
            asked = true;
            view = long_view(*f);
            page = view->page();
            whole_when_asked = view->whole();
            clock.restart();
            if (escape)
                QTest::keyClick(view, Qt::Key_Escape);
            else
                QTest::mouseClick(widget_of(*f, f->Picture2), Qt::LeftButton);
        });
        print();
        m_watch.stop();
        ASSERT_TRUE(asked);
        EXPECT_FALSE(whole_when_asked) << "the page was still laid out";
        EXPECT_FALSE(gave_up) << "the preview closed";
        EXPECT_TRUE(view.isNull()) << "the view went with the preview";
        EXPECT_TRUE(page.expired()) << "nothing holds the page any more";
        EXPECT_EQ(preview_windows(), 0);
    }
}

// The Qt driver of the program on a clock that lets the wait before each
// print pass at once, a look at the clock at a time.
class SteppedClock : public qtview::QtDriver {
public:
    double now() override { return m_now += 1.0 / 86400; }

private:
    double m_now = 45000;
};

// A printer that takes every page at once.
class SheetPrinter : public SteppedClock {
public:
    bool has_printer() override { return true; }
    forms::PrintResult print_html(const std::string&, bool) override
    {
        ++sheets;
        return { forms::PrintResult::Outcome::Printed, {} };
    }

    int sheets = 0;
};

// The main window over three items, the item sheet's template, and a Qt
// driver of the kind given.
template<class Driver>
class ItemPrints : public items::testing::ItemsFixture {
protected:
    ItemPrints()
    {
        reset_printing_state();
        fs::create_directories(root / "prog");
        vb::set_app_path((root / "prog").string());
        set_page_folder((root / "pages").string());
        std::ofstream(root / "prog" / "tblpnt.htm", std::ios::binary) << "<p>_F01!</p>\r\n";
        for (const char* id : { "PUMP-1", "PUMP-2", "FAN-1" })
            add_item({ .id = id });
        start_up();
        select("PUMP-2");
        services::state().keys.gBypassConfirm = true;
        qtview::offscreen_application();
        m_driver = std::make_unique<Driver>();
    }
    ~ItemPrints() override
    {
        m_driver->drop_all_windows();
        forms::reset_windows();
        m_driver.reset();
        set_page_folder("");
    }

    std::unique_ptr<Driver> m_driver;
};

using DirectPrints = ItemPrints<SheetPrinter>;

// Each direct print's preview goes with its print, also when a bulk print
// runs several in one handler: none is left behind until the handler ends.
TEST_F(DirectPrints, NoWindowOfAPrintOutlivesIt)
{
    services::state().admin.PPBypass = true;
    int left = -1;
    run_as_handler([&] {
        EXPECT_EQ(PrintItemSheet().outcome, PrintOutcome::Printed);
        left = preview_windows();
    });
    EXPECT_EQ(m_driver->sheets, 1);
    EXPECT_EQ(left, 0) << "after a direct print";

    frmBulkPrint& w = forms::instance<frmBulkPrint>();
    for (int i = 0; i < f.List1.list_count(); ++i) {
        w.List1.add_item(f.List1.list(i));
        w.List1.set_selected(i, true, forms::FireEvents::No);
    }
    run_as_handler([&] {
        EXPECT_TRUE(RunBulkPrint(w).allPrinted);
        left = preview_windows();
    });
    EXPECT_EQ(m_driver->sheets, 4);
    EXPECT_EQ(left, 0) << "after a bulk print of three";
}

// The item sheet previewed as the main window's print button shows it,
// printed by the program's own Qt driver: the print dialog and the printer
// are Qt's.
class PreviewedPrints : public ItemPrints<SteppedClock> {
protected:
    PreviewedPrints()
    {
        services::state().admin.PPBypass = false;
        m_watch.setInterval(5);
    }

    frmPrint* preview_shown()
    {
        if (!forms::is_loaded<frmPrint>())
            return nullptr;
        frmPrint& f = forms::instance<frmPrint>();
        const qtview::FormWindow* window = m_driver->window_of(f);
        return window && window->isVisible() ? &f : nullptr;
    }
    QWidget* widget_of(frmPrint& f, const forms::Control& control)
    {
        return m_driver->window_of(f)->view_of(control)->widget();
    }

    // Prints the sheet as the print button does, acting through ACT each
    // few milliseconds while the print runs; print dialogs are given up
    // and counted.
    PrintOutcome print(std::function<void(frmPrint&)> act)
    {
        dialogs = 0;
        bool acted = false;
        QObject::connect(&m_watch, &QTimer::timeout, [&] {
            if (auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
                ++dialogs;
                dialog->reject();
            } else if (frmPrint* f = preview_shown(); f && !std::exchange(acted, true)) {
                // Once this look has returned: no look comes while one runs.
                QTimer::singleShot(0, [&act, f] { act(*f); });
            }
        });
        m_watch.start();
        PrintOutcome outcome = PrintOutcome::Failed;
        run_as_handler([&] { outcome = PrintItemSheet().outcome; });
        m_watch.stop();
        m_watch.disconnect();
        EXPECT_TRUE(acted);
        return outcome;
    }

    int dialogs = 0;
    QTimer m_watch;
};

// Closing the preview while its print waits (Esc, or CLOSE, within a second
// of PRINT or DLG) cancels the print: no print dialog, nothing printed,
// nothing reported; the preview goes and the program goes on.
TEST_F(PreviewedPrints, ClosingThePreviewWhileItsPrintWaitsCancelsThePrint)
{
    for (const char* button : { "Picture4", "Picture3" })
        for (const char* close : { "Esc", "Picture2" }) {
            SCOPED_TRACE(std::string(button) + " then " + close);
            RecordedReports reports;
            const PrintOutcome outcome = print([&](frmPrint& f) {
                // The close comes while the print waits.
                QTimer::singleShot(0, [&] {
                    if (std::string(close) == "Esc")
                        QTest::keyClick(widget_of(f, f.wb), Qt::Key_Escape);
                    else
                        QTest::mouseClick(widget_of(f, f.Picture2), Qt::LeftButton);
                });
                QTest::mouseClick(widget_of(f, *f.find(button)), Qt::LeftButton);
            });
            EXPECT_EQ(outcome, PrintOutcome::NotPrinted);
            EXPECT_EQ(dialogs, 0);
            EXPECT_TRUE(reports.boxes.empty());
            EXPECT_FALSE(forms::is_loaded<frmPrint>());
            EXPECT_EQ(preview_windows(), 0);
            EXPECT_FALSE(m_driver->ended());
        }
}

// A double click on DLG: the second click comes while the print of the
// first waits, and does nothing. One print dialog opens, for the preview
// that is open; given up, nothing is printed or reported.
TEST_F(PreviewedPrints, ASecondClickWhileThePrintWaitsDoesNothing)
{
    RecordedReports reports;
    const PrintOutcome outcome = print([&](frmPrint& f) {
        QTimer::singleShot(0, [&] { QTest::mouseClick(widget_of(f, f.Picture4), Qt::LeftButton); });
        QTest::mouseClick(widget_of(f, f.Picture4), Qt::LeftButton);
    });
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(outcome, PrintOutcome::NotPrinted);
    EXPECT_TRUE(reports.boxes.empty());
    EXPECT_FALSE(forms::is_loaded<frmPrint>());
    EXPECT_EQ(preview_windows(), 0);
}

// The program's Qt driver, printing on a queue of a print server of the
// test's own, with a look at each page just before it goes: a test acts on
// the server between two pages.
class QueueDriver : public SteppedClock {
public:
    forms::PrintResult print_html(const std::string& path, bool with_dialog) override
    {
        ++sent;
        if (before_sending)
            before_sending(sent);
        return SteppedClock::print_html(path, with_dialog);
    }

    int sent = 0;
    std::function<void(int)> before_sending;
};

// Five items printed on the queue "front", whose device keeps every job it
// prints; the jobs are counted from what the server kept.
class QueuedPrints : public ItemPrints<QueueDriver> {
protected:
    static void SetUpTestSuite()
    {
        qtview::offscreen_application();
        server = new qtview::test::PrivatePrintServer;
    }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }

    QueuedPrints()
    {
        if (!server->running())
            return;
        for (const char* id : { "PUMP-3", "PUMP-4" })
            add_item({ .id = id });
        listing::RefreshListing();
        m_jobs = m_folder.filePath(QStringLiteral("jobs"));
        QDir().mkpath(m_jobs);
        EXPECT_TRUE(command("lpadmin", { "-p", "front", "-v", "each:" + m_jobs.toStdString(), "-E" }));
    }
    void SetUp() override
    {
        if (!server->running())
            GTEST_SKIP() << "no print server of the test's own: " << server->why_not();
    }

    static bool command(const char* program, const std::vector<std::string>& arguments)
    {
        QStringList list;
        for (const std::string& argument : arguments)
            list.append(QString::fromStdString(argument));
        return server->command(QString::fromLatin1(program), list);
    }

    // The item on each sheet the server printed, in the order it printed
    // them.
    std::vector<std::string> sheets_printed() const
    {
        std::vector<std::string> items;
        for (const QString& job : qtview::test::PrivatePrintServer::kept_jobs(m_jobs))
            for (const QString& sheet : qtview::test::sheets_of(job))
                items.push_back(sheet.trimmed().toStdString());
        return items;
    }

    // The bulk print window with every entry of the main list ticked.
    frmBulkPrint& everything_ticked()
    {
        frmBulkPrint& w = forms::instance<frmBulkPrint>();
        for (int i = 0; i < f.List1.list_count(); ++i) {
            w.List1.add_item(f.List1.list(i));
            w.List1.set_selected(i, true, forms::FireEvents::No);
        }
        return w;
    }

    static inline qtview::test::PrivatePrintServer* server = nullptr;
    qtview::test::DefaultPrinter m_printer { QStringLiteral("front") };
    QTemporaryDir m_folder;
    QString m_jobs;
};

// The queue stops before the third sheet, as one out of paper does, and
// prints again from the sixth page sent: each further try goes on at the
// sheet that failed and says which try it is, no sheet is printed twice,
// and the run ends printed.
TEST_F(QueuedPrints, ABulkPrintGoesOnAtTheSheetThatFailedAndPrintsNoSheetTwice)
{
    vb::retry_state().gRetryLimit = 5;
    RecordedReports reports;
    frmBulkPrint& w = everything_ticked();
    std::vector<std::string> progress;
    const int submitted = server->jobs_submitted(QStringLiteral("front"));
    m_driver->before_sending = [&](int sent) {
        progress.push_back(w.Label1.caption());
        if (sent == 3) {
            EXPECT_TRUE(command("cupsdisable", { "-r", "Out of paper", "front" }));
        } else if (sent == 6) {
            EXPECT_TRUE(command("cupsenable", { "front" }));
        }
    };
    BulkPrintResult run;
    run_as_handler([&] { run = RunBulkPrint(w); });
    EXPECT_TRUE(run.allPrinted);
    EXPECT_TRUE(reports.boxes.empty());
    EXPECT_EQ(sheets_printed(), (std::vector<std::string> { "FAN-1", "PUMP-1", "PUMP-2", "PUMP-3", "PUMP-4" }));
    EXPECT_EQ(server->jobs_submitted(QStringLiteral("front")) - submitted, 8) << "three refused, five printed";
    EXPECT_EQ(progress,
        (std::vector<std::string> { "1 of 5  (20%)", "2 of 5  (40%)", "3 of 5  (60%)", "3 of 5  (60%), try 2 of 5",
            "3 of 5  (60%), try 3 of 5", "3 of 5  (60%), try 4 of 5", "4 of 5  (80%), try 4 of 5",
            "5 of 5  (100%), try 4 of 5" }));
    EXPECT_FALSE(services::state().admin.PPBypass) << "put back";
}

// A queue that refuses the third sheet for accepting no jobs at all is not
// sent it again: the run ends at once, naming the sheets not printed and
// the server's reason.
TEST_F(QueuedPrints, ABulkPrintRefusedByAQueueClosedToJobsIsNotTriedAgain)
{
    vb::retry_state().gRetryLimit = 5;
    RecordedReports reports;
    frmBulkPrint& w = everything_ticked();
    const int submitted = server->jobs_submitted(QStringLiteral("front"));
    m_driver->before_sending = [&](int sent) {
        if (sent == 3) {
            EXPECT_TRUE(command("cupsreject", { "-r", "Closed for repairs", "front" }));
        }
    };
    BulkPrintResult run;
    run_as_handler([&] { run = RunBulkPrint(w); });
    EXPECT_TRUE(command("cupsaccept", { "front" }));
    EXPECT_FALSE(run.allPrinted);
    EXPECT_EQ(run.notPrinted, (std::vector<std::string> { "PUMP-2:", "PUMP-3:", "PUMP-4:" }));
    EXPECT_EQ(sheets_printed(), (std::vector<std::string> { "FAN-1", "PUMP-1" }));
    EXPECT_EQ(server->jobs_submitted(QStringLiteral("front")) - submitted, 3);
    ASSERT_EQ(reports.boxes.size(), 1u);
    const std::string& box = reports.boxes.front();
    EXPECT_TRUE(box.starts_with("KD146 : Printing Failed|Error in printing selected items.\r\n(Keldor: 482: Sheets not "
                                "printed: PUMP-2:, PUMP-3:, PUMP-4:. "))
        << box;
    EXPECT_TRUE(box.find("not accepting jobs") != std::string::npos && box.ends_with("Closed for repairs)")) << box;
}

// With the preview bypassed the sheet goes to the printer unseen: printed,
// nothing is said; refused, the print says so as a print from the preview
// does, with the server's reason, and logs it.
TEST_F(QueuedPrints, ABypassedPrintThatTheQueueRefusesSaysWhy)
{
    services::state().admin.PPBypass = true;
    const struct {
        const char* what;
        std::vector<std::pair<const char*, std::vector<std::string>>> before; // commands
        const char* said;                                                     // "" when printed
    } cases[] = {
        { "a queue that prints", {}, "" },
        { "a queue closed to jobs", { { "cupsreject", { "-r", "Closed for repairs", "front" } } },
            "Destination \"front\" is not accepting jobs: Closed for repairs" },
        { "a stopped queue", { { "cupsdisable", { "-r", "Out of paper", "front" } } },
            "The printer \"front\" is stopped: Out of paper" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RecordedReports reports;
        for (const auto& [program, arguments] : c.before)
            EXPECT_TRUE(command(program, arguments));
        const std::size_t printed_before = sheets_printed().size();
        ItemPrintResult result;
        run_as_handler([&] { result = PrintItemSheet(); });
        EXPECT_TRUE(command("cupsaccept", { "front" }) && command("cupsenable", { "front" }));
        const bool printed = std::string(c.said).empty();
        EXPECT_EQ(result.outcome, printed ? PrintOutcome::Printed : PrintOutcome::Failed);
        EXPECT_EQ(sheets_printed().size(), printed_before + (printed ? 1 : 0));
        if (printed) {
            EXPECT_TRUE(reports.boxes.empty());
            EXPECT_TRUE(reports.log.empty());
            continue;
        }
        EXPECT_EQ(reports.boxes,
            std::vector<std::string> { std::string("KD312 : Printer Error|Error in sending data to printer.\r\n(Keldor: 482: ")
                + c.said + ")" });
        EXPECT_EQ(reports.log, std::vector<std::string> { "ERROR: KD312 : Printer Error" });
        EXPECT_EQ(server->jobs_left(QStringLiteral("front")), QString()) << "no job left to print later";
        EXPECT_EQ(f.mouse_pointer(), forms::vbArrow);
    }
}

}
}
