// Renders the export and import windows with Qt, offscreen, and saves the
// pictures for a person to look at.

#include <gtest/gtest.h>

#include "support/WindowPictures.h"

#include <QApplication>
#include <QImage>
#include <QSet>
#include <QTest>

#include <memory>
#include <string>

#include "mainwindow/layout/frmMain.h"
#include "platform/forms/Windows.h"
#include "platform/vb/PathResolver.h"
#include "qtview/FormWindow.h"
#include "qtview/QtDriver.h"
#include "services/SharedState.h"
#include "transfer/ConnectTransfer.h"
#include "transfer/frmExport.h"
#include "transfer/frmImport.h"

namespace transfer {

namespace {

QApplication& application()
{
    static int argc = 1;
    static char name[] = "transfer_screenshots";
    static char* argv[] = { name, nullptr };
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

class TransferScreenshotTest : public ::testing::Test {
protected:
    TransferScreenshotTest()
    {
        application();
        m_appPath = vb::app_path();
        vb::set_app_path(KELDOR_PICTURE_PROGRAM_DIR);
        services::reset_state();
        m_driver = std::make_unique<qtview::QtDriver>();
        ConnectTransfer();
        auto& categories = mainwindow::main_window().Combo1;
        for (const char* entry : { " ALL CATEGORIES", "GENERAL", "PUMPS" })
            categories.add_item(entry);
    }
    ~TransferScreenshotTest() override
    {
        m_driver->drop_all_windows();
        forms::reset_windows();
        m_driver.reset();
        vb::set_app_path(m_appPath);
        services::reset_state();
    }

    // Shows the window, saves its picture and answers how many colours it has.
    int shoot(forms::Form& form, const std::string& name)
    {
        form.show();
        const std::string file = std::string(KELDOR_SCREENSHOT_DIR) + "/" + name + ".png";
        return save_window_picture(*m_driver, form, file);
    }

    std::unique_ptr<qtview::QtDriver> m_driver;
    std::string m_appPath;
};

TEST_F(TransferScreenshotTest, ExportAndImportWindows)
{
    auto& exporter = forms::instance<frmExport>();
    exporter.Text1.set_text("/home/pat/exports/pumps.txt", forms::FireEvents::Yes);
    EXPECT_GT(shoot(exporter, "export-window"), 10) << "the window looks blank";
    exporter.Combo1.set_text("PUMPS", forms::FireEvents::Yes);
    exporter.Combo2.set_text("Mivo export file", forms::FireEvents::Yes);
    EXPECT_GT(shoot(exporter, "export-window-chosen"), 10);
    exporter.hide();

    // The import window as a run leaves it.
    auto& importer = forms::instance<frmImport>();
    importer.Combo1.add_item("Mivo export file");
    importer.Combo1.set_list_index(0, forms::FireEvents::No);
    importer.Text1.set_text("/home/pat/exports/pumps.txt", forms::FireEvents::Yes);
    for (const char* entry : { "SUCCESS : Equipment Added (#P-100 : CIRCULATION PUMP, CHILLED WATER)",
             "Equipment ID #P-101 cannot be imported because equipment ID already exists!",
             "Line 3 cannot be imported because it holds 45 field separators instead of 44.",
             "SUCCESS : Equipment Added (#P-102 : CONDENSATE PUMP)" })
        importer.List1.add_item(entry);
    EXPECT_GT(shoot(importer, "import-window"), 10);
}

}

}
