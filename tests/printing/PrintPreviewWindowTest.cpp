// The print preview as the program shows it, drawn by Qt offscreen: what a
// person is told when the page changes under it, what Esc and CLOSE do
// while a long page is still laid out, and that nothing of a print
// outlives it.

#include "items/ItemsFixture.h"
#include "support/ReportOutputStandIn.h"
#include "support/WindowPictureTest.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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
#include "qtview/views/WebBrowserView.h"
#include "services/SharedState.h"
#include "support/GenerousLimit.h"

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

    void write_log(const std::string&) override { }
    void critical_box(const std::string& text, const std::string& title) override
    {
        boxes.push_back(title + "|" + text);
    }

    std::vector<std::string> boxes;
};

// A report printed from its output window, long enough that its preview
// lays it out slice by slice while it is shown, with the shipped templates
// and the Qt driver.
class LongReportPreview : public keldor::testing::WindowPictureTest {
protected:
    LongReportPreview()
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
    ~LongReportPreview() override
    {
        set_page_folder("");
        std::error_code ignored;
        fs::remove_all(m_pages, ignored);
    }

    void print() { PrintReport({ m_output.MFG1, "Pumps by site", m_output.Label3, m_output.Picture4 }); }

    // The preview once it is in sight, laying its page out.
    frmPrint* preview_shown()
    {
        if (!forms::is_loaded<frmPrint>())
            return nullptr;
        frmPrint& f = forms::instance<frmPrint>();
        const qtview::FormWindow* window = driver().window_of(f);
        return window && window->isVisible() && long_view(f)->isVisible() ? &f : nullptr;
    }
    qtview::LongPageView* long_view(frmPrint& f)
    {
        return static_cast<qtview::WebBrowserView*>(driver().window_of(f)->view_of(f.wb))->long_page();
    }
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

// Another program writes the page anew in place while the preview lays it
// out: the preview says so, and a print through the dialog to a PDF file
// fails with the report's own report, which names the cause, and writes no
// file.
TEST_F(LongReportPreview, APageChangedUnderThePreviewIsSaidAndItsPrintFailsWithoutAFile)
{
    RecordedReports reports;
    const QString pdf = QString::fromStdString((m_pages / "printed.pdf").string());
    enum class Step { Shown, Changed, Told, Printing, Done } step = Step::Shown;
    bool whole_when_changed = true;
    std::vector<std::string> told;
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
        if (step == Step::Shown) {
            frmPrint* f = preview_shown();
            if (!f)
                return;
            whole_when_changed = long_view(*f)->whole();
            std::ofstream(page_file(), std::ios::binary) << "<p>another page</p>"; // in place
            step = Step::Changed;
        } else if (auto* box = qobject_cast<QMessageBox*>(modal); box && step == Step::Changed) {
            told.push_back(box->windowTitle().toStdString() + "|" + box->text().toStdString());
            box->buttons().front()->click();
            step = Step::Told;
            // The dialog's print, once this look has returned.
            QTimer::singleShot(0, [&] { QTest::mouseClick(widget_of(forms::instance<frmPrint>(),
                                                              forms::instance<frmPrint>().Picture4),
                                            Qt::LeftButton); });
        } else if (auto* dialog = qobject_cast<QPrintDialog*>(modal); dialog && step == Step::Told) {
            auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
            auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
            ASSERT_TRUE(printers && file);
            printers->setCurrentIndex(printers->findText(QStringLiteral("Print to File (PDF)")));
            file->setText(pdf);
            dialog->accept();
            step = Step::Printing;
        }
    });
    print();
    EXPECT_FALSE(whole_when_changed) << "the page changed while it was laid out";
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], "Page Changed|This page was changed by another program since it was shown. It cannot be "
                       "printed. Close the preview and print again.");
    ASSERT_EQ(step, Step::Printing) << "the print went through the dialog";
    EXPECT_EQ(reports.boxes, std::vector<std::string> { "KD324 : Conversion Error|Cannot modify template file.\r\n"
                                                        "(Keldor: 482: The page changed after it was shown.)" });
    EXPECT_FALSE(QFile::exists(pdf)) << "no empty printout";
    EXPECT_FALSE(forms::is_loaded<frmPrint>());
}

// Esc or CLOSE while the preview still lays its page out closes it at once:
// the layout stops, and the window and the page go with it.
TEST_F(LongReportPreview, EscOrCloseWhileALongPageLaysOutClosesThePreview)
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

// A printer that takes every page at once, on a clock that lets the wait
// before each print pass at once.
class SheetPrinter : public qtview::QtDriver {
public:
    bool has_printer() override { return true; }
    forms::PrintResult print_html(const std::string&, bool) override
    {
        ++sheets;
        return { forms::PrintResult::Outcome::Printed, {} };
    }
    double now() override { return m_now += 1.0 / 86400; }

    int sheets = 0;

private:
    double m_now = 45000;
};

// The main window over three items, the item sheet's template, and the Qt
// driver with a printer.
class DirectPrints : public items::testing::ItemsFixture {
protected:
    DirectPrints()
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
        m_printer = std::make_unique<SheetPrinter>();
    }
    ~DirectPrints() override
    {
        m_printer->drop_all_windows();
        forms::reset_windows();
        m_printer.reset();
        set_page_folder("");
    }

    std::unique_ptr<SheetPrinter> m_printer;
};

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
    EXPECT_EQ(m_printer->sheets, 1);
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
    EXPECT_EQ(m_printer->sheets, 4);
    EXPECT_EQ(left, 0) << "after a bulk print of three";
}

}
}
