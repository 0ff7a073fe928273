// Renders the report picker, output window, editor and New Report window
// with Qt, offscreen, and saves the pictures for a person to look at.

#include "reports/ReportsFixture.h"

#include "reports/ReportRunner.h"
#include "reports/frmInputBox.h"
#include "reports/frmOutput.h"
#include "reports/frmRepEdit.h"
#include "reports/frmRepQuery.h"
#include "qtview/FormWindow.h"
#include "qtview/QtDriver.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QSet>
#include <QTest>

namespace reports {
namespace {

QApplication& application()
{
    static int argc = 1;
    static char name[] = "reports_screenshots";
    static char* argv[] = { name, nullptr };
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

class ReportWindowsScreenshotTest : public testing::ReportsFixture {
protected:
    int shoot(qtview::QtDriver& qt, forms::Form& form, const std::string& name)
    {
        form.show();
        auto* window = qt.window_of(form);
        EXPECT_NE(window, nullptr);
        if (!window)
            return 0;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        const QImage shot = window->grab().toImage();
        const std::string file = std::string(KELDOR_SCREENSHOT_DIR) + "/" + name + ".png";
        EXPECT_TRUE(shot.save(QString::fromStdString(file))) << file;
        QSet<QRgb> colours;
        for (int y = 0; y < shot.height(); y += 2)
            for (int x = 0; x < shot.width(); x += 2)
                colours.insert(shot.pixel(x, y));
        return static_cast<int>(colours.size());
    }
};

TEST_F(ReportWindowsScreenshotTest, FourWindows)
{
    application();
    add_item({ .id = "PUMP-100", .desc = "CIRCULATION PUMP" });
    add_item({ .id = "FAN-7", .desc = "EXHAUST FAN" });
    LoadAvailableReports();
    LoadReportTitles();
    ASSERT_TRUE(RunReport("EQUIPMENT ID & DESCRIPTION LISTING", "KD167"));
    auto& picker = forms::instance<frmRepQuery>();
    picker.Label2.set_caption(std::to_string(picker.List1.list_count()));
    auto& output = forms::instance<frmOutput>();
    output.set_caption("Report (Output) - EQUIPMENT ID & DESCRIPTION LISTING");
    auto& editor = forms::instance<frmRepEdit>();
    auto& input = forms::instance<frmInputBox>();
    input.Text2.set_text("MONTHLY COSTS", forms::FireEvents::Yes);

    auto qt = std::make_unique<qtview::QtDriver>();
    EXPECT_GT(shoot(*qt, picker, "report-picker"), 10);
    EXPECT_GT(shoot(*qt, output, "report-output"), 10);
    EXPECT_GT(shoot(*qt, editor, "report-editor"), 10);
    EXPECT_GT(shoot(*qt, input, "new-report"), 5);
    qt->drop_all_windows();
    forms::reset_windows();
    qt.reset();
}

}
}
