// Renders the export and import windows with Qt, offscreen, and saves the
// pictures for a person to look at.

#include <gtest/gtest.h>

#include "support/WindowPictureTest.h"

#include <string>

#include "mainwindow/layout/frmMain.h"
#include "transfer/ConnectTransfer.h"
#include "transfer/frmExport.h"
#include "transfer/frmImport.h"

namespace transfer {

namespace {

class TransferScreenshotTest : public keldor::testing::WindowPictureTest {
protected:
    TransferScreenshotTest()
        : WindowPictureTest(KELDOR_PICTURE_PROGRAM_DIR)
    {
        ConnectTransfer();
        auto& categories = mainwindow::main_window().Combo1;
        for (const char* entry : { " ALL CATEGORIES", "GENERAL", "PUMPS" })
            categories.add_item(entry);
    }
};

TEST_F(TransferScreenshotTest, ExportAndImportWindows)
{
    auto& exporter = forms::instance<frmExport>();
    exporter.Text1.set_text("/home/pat/exports/pumps.txt", forms::FireEvents::Yes);
    EXPECT_GT(show_and_save(exporter, "export-window"), 10) << "the window looks blank";
    exporter.Combo1.set_text("PUMPS", forms::FireEvents::Yes);
    exporter.Combo2.set_text("Mivo export file", forms::FireEvents::Yes);
    EXPECT_GT(show_and_save(exporter, "export-window-chosen"), 10);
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
