// Renders the print preview window with a filled item sheet with Qt,
// offscreen, and saves the picture for a person to look at.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QSet>
#include <QTest>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/forms/Windows.h"
#include "platform/vb/PathResolver.h"
#include "printing/PrintPreview.h"
#include "printing/PrintTemplate.h"
#include "printing/frmPrint.h"
#include "qtview/FormWindow.h"
#include "qtview/QtDriver.h"
#include "services/SharedState.h"

namespace printing {
namespace {

QApplication& application()
{
    static int argc = 1;
    static char name[] = "printing_screenshots";
    static char* argv[] = { name, nullptr };
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

TEST(PrintScreenshotTest, PreviewWindowShowsTheFilledSheet)
{
    application();
    const std::string saved = vb::app_path();
    services::reset_state();
    auto driver = std::make_unique<qtview::QtDriver>();
    // The shipped template and header, filled into the build folder.
    vb::set_app_path(KELDOR_TEMPLATE_DIR);
    set_page_folder(KELDOR_SCREENSHOT_DIR);
    std::vector<ReplacementTag> rules {
        { "_F01!", TagKind::Inline, "PUMP-1" },
        { "_F02!", TagKind::Inline, "CENTRIFUGAL PUMP" },
        { "_F07!", TagKind::Masked, "A-77", false },
        { "_F44!", TagKind::WholeLine, "Acme Works Ltd" },
        { "_F97!", TagKind::Inline, "Equipment Information" },
        { std::string(kUserTag), TagKind::Inline, "BOB" },
    };
    FillPrintTemplate("tblpnt.htm", "tbltmp.htm", rules);
    vb::set_app_path(KELDOR_PICTURE_PROGRAM_DIR);
    frmPrint& f = forms::instance<frmPrint>();
    LoadPageIntoPreview(PagePath("tbltmp.htm"));
    f.set_width(12000);
    f.set_height(9000);
    f.show();
    auto* window = driver->window_of(f);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    const QImage shot = window->grab().toImage();
    EXPECT_TRUE(shot.save(QString::fromStdString(std::string(KELDOR_SCREENSHOT_DIR) + "/print-preview.png")));
    QSet<QRgb> colours;
    for (int y = 0; y < shot.height(); y += 2)
        for (int x = 0; x < shot.width(); x += 2)
            colours.insert(shot.pixel(x, y));
    EXPECT_GT(colours.size(), 10) << "the window looks blank";
    driver->drop_all_windows();
    forms::reset_windows();
    driver.reset();
    set_page_folder("");
    vb::set_app_path(saved);
}

}
}
