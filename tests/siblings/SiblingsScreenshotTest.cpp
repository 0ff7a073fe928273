// Renders the links window and the bulk copy of inventory associations with
// Qt, offscreen, and saves the pictures for a person to look at.

#include <gtest/gtest.h>

#include "support/WindowPictureTest.h"

#include <string>

#include "siblings/BulkCopyInventory.h"
#include "siblings/frmBulkCopyInv.h"
#include "siblings/frmLinks.h"

namespace siblings {

namespace {

class SiblingsScreenshotTest : public keldor::testing::WindowPictureTest {
protected:
    SiblingsScreenshotTest()
        : WindowPictureTest(KELDOR_PICTURE_PROGRAM_DIR) // without a site the lists stay empty; filled below
    {
        ConnectBulkCopyWindow();
    }

    // Every picture is taken with the check that no button is a blank box.
    int shoot(forms::Form& form, const std::string& name) { return shoot_checking_buttons(form, name); }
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
