// Renders the links window and the bulk copy of inventory associations with
// Qt, offscreen, and saves the pictures for a person to look at.

#include <gtest/gtest.h>

#include "support/ReadableText.h"
#include "support/WindowPictureTest.h"

#include <QImage>

#include <string>

#include "siblings/BulkCopyInventory.h"
#include "siblings/frmBulkCopyInv.h"
#include "siblings/frmLinks.h"
#include "siblings/frmReferences.h"
#include "platform/forms/Screen.h"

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

// The panels of the connectivity window are disabled, so that their check
// boxes only show; their texts still read in their own colours.
TEST_F(SiblingsScreenshotTest, ConnectivityTextsReadInTheirColoursAtBothScales)
{
    for (int twips : { 15, 12 }) {
        forms::screen().override_twips_per_pixel(twips);
        auto& refs = forms::instance<frmReferences>();
        refs.show();
        const QImage shot = grab(refs, "connectivity-window-" + std::to_string(twips));
        keldor::testing::expect_buttons_show_caption_or_picture(driver(), refs);
        const std::pair<forms::Label*, forms::Label*> texts[] = { { &refs.Label4, &refs.Label1 },
            { &refs.Label6, &refs.Label5 }, { &refs.Label3, &refs.Label2 }, { &refs.Label7, &refs.Label8 },
            { &refs.Label10, &refs.Label9 }, { &refs.Label11, &refs.Label12 } };
        for (const auto& [status, sentence] : texts) {
            using keldor::testing::pixels_near;
            using keldor::testing::place_in_window;
            EXPECT_GT(pixels_near(shot, place_in_window(driver(), *status), QColor(0, 128, 0)), 20)
                << status->name() << " at " << twips;
            EXPECT_GT(pixels_near(shot, place_in_window(driver(), *sentence), QColor(0, 0, 0), 60), 20)
                << sentence->name() << " at " << twips;
            EXPECT_TRUE(keldor::testing::shows_whole(driver(), *status)) << status->name() << " at " << twips;
            EXPECT_TRUE(keldor::testing::shows_whole(driver(), *sentence)) << sentence->name() << " at " << twips;
        }
        refs.unload();
    }
    forms::screen().clear_override();
}

}

}
