// Renders the links window and the bulk copy of inventory associations with
// Qt, offscreen, and saves the pictures for a person to look at.

#include <gtest/gtest.h>

#include "support/WindowPictures.h"

#include <memory>
#include <string>

#include "siblings/BulkCopyInventory.h"
#include "siblings/frmBulkCopyInv.h"
#include "siblings/frmLinks.h"
#include "platform/forms/Windows.h"
#include "platform/vb/PathResolver.h"
#include "qtview/QtDriver.h"
#include "services/SharedState.h"

namespace siblings {

namespace {

QApplication& application()
{
    static int argc = 1;
    static char name[] = "siblings_screenshots";
    static char* argv[] = { name, nullptr };
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

class SiblingsScreenshotTest : public ::testing::Test {
protected:
    SiblingsScreenshotTest()
    {
        application();
        m_appPath = vb::app_path();
        vb::set_app_path(KELDOR_PICTURE_PROGRAM_DIR);
        services::reset_state();
        services::state().data.gDataPath = "/nonexistent-site"; // the lists stay empty; filled below
        m_driver = std::make_unique<qtview::QtDriver>();
        ConnectBulkCopyWindow();
    }
    ~SiblingsScreenshotTest() override
    {
        m_driver->drop_all_windows();
        forms::reset_windows();
        m_driver.reset();
        vb::set_app_path(m_appPath);
        services::reset_state();
    }

    int shoot(forms::Form& form, const std::string& name)
    {
        form.show();
        const std::string file = std::string(KELDOR_SCREENSHOT_DIR) + "/" + name + ".png";
        const int colours = save_window_picture(*m_driver, form, file);
        form.hide();
        return colours;
    }

    std::unique_ptr<qtview::QtDriver> m_driver;
    std::string m_appPath;
};

TEST_F(SiblingsScreenshotTest, LinksAndBulkCopyWindows)
{
    EXPECT_GT(shoot(forms::instance<frmLinks>(), "links-window"), 10) << "the window looks blank";

    auto& bulk = forms::instance<frmBulkCopyInv>();
    for (const char* id : { "ANCHOR-9", "COMPRESSOR-12", "PUMP-1", "PUMP-2", "TANK-3", "VALVE-2" }) {
        bulk.Combo1.add_item(id);
        bulk.List1.add_item(id);
    }
    bulk.Combo1.set_text("PUMP-1", forms::FireEvents::No);
    for (const char* line : { "BOLT-M8 - Hex bolt M8 x 40", "GASKET-2 - Pump casing gasket", "NUT-M8 - Hex nut M8" })
        bulk.List2.add_item(line);
    bulk.lblAI.set_caption("3");
    bulk.lblCA.set_caption("6");
    bulk.List1.set_selected(3, true, forms::FireEvents::No);
    bulk.List1.set_selected(5, true, forms::FireEvents::No);
    EXPECT_GT(shoot(bulk, "bulkcopy-window"), 10);
}

}

}
