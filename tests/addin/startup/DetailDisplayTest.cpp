// What the main window shows of the item chosen, shown by Qt (offscreen) and
// driven with the keys and the mouse: the detail pane and the header's
// thumbnail show an item's details and picture only together, and never
// another item's beside "No item selected".

#include "ShownProgramFixture.h"

#include "qtview/views/TreeControlView.h"
#include "support/ReadableText.h"
#include "views/frmBarCode.h"

#include <QImage>
#include <QTreeView>

#include <string>
#include <vector>

namespace startup::testing {
namespace {

const QColor kPictureColour(255, 140, 0);

class DetailDisplayTest : public ShownProgramFixture {
protected:
    // The program shown on two items, FAN-2 with a picture of one colour.
    void start_with_picture()
    {
        const std::string picture = (root / "fan.png").string();
        QImage image(120, 80, QImage::Format_RGB32);
        image.fill(kPictureColour);
        ASSERT_TRUE(image.save(QString::fromStdString(picture)));
        add_item("FAN-2", "Exhaust fan", "SOUTH");
        execute(equipment_db(), "UPDATE Equip SET Image = ? WHERE e_ID = 'FAN-2'", { picture });
        start_shown();
    }

    qtview::FormWindow& window() { return *qt->window_of(f()); }

    bool drawn(const forms::Control& control) { return window().view_of(control)->widget()->isVisible(); }

    // How many pixels of the header's thumbnail show FAN-2's picture.
    int picture_pixels()
    {
        return keldor::testing::pixels_near(keldor::testing::shown_picture(window()),
            keldor::testing::place_in_window(*qt, f().Image3), kPictureColour, 10);
    }

    void click_node(const std::string& key)
    {
        auto* view = static_cast<qtview::TreeControlView*>(window().view_of(f().TV1));
        keldor::testing::settle();
        QTreeView* tree = view->tree_view();
        const QRect row = view->node_rect(f().TV1.find(key));
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, row.center());
        keldor::testing::settle();
    }
};

// A scan (F12) from the tree view leaves the tree for the list with the
// scanned item selected, and its details and picture are shown as after any
// choice of an item.
TEST_F(DetailDisplayTest, AnItemScannedFromTheTreeViewShowsItsDetails)
{
    start_with_picture();
    auto& barcode = forms::instance<views::frmBarCode>();
    const std::vector<ModalStep> steps {
        { "T", [this] { return idle(); }, [this] { click(*qt, f().Command53); } },
        { "F12 in the tree view", [this] { return idle() && f().TV1.visible() && f().TV1.has_focus(); },
            [this] { press(*qt, f(), Qt::Key_F12); } },
        { "scan fan-2", [] { return shown<views::frmBarCode>(); },
            [this, &barcode] {
                QTest::keyClicks(key_target(*qt, barcode), QStringLiteral("fan-2"));
                press(*qt, barcode, Qt::Key_Return);
            } },
        { "the bar-code window gone", [this] { return idle() && gone<views::frmBarCode>(); }, [] {} },
    };
    ModalScript script(steps, [this] { give_up(); });
    ASSERT_TRUE(script.run()) << "stuck before: " << script.waiting_for();

    EXPECT_FALSE(drawn(f().Picture39)) << "still in the tree view";
    EXPECT_EQ(f().List1.text(), "FAN-2: Exhaust fan");
    EXPECT_EQ(f().Text1.text(), "FAN-2");
    EXPECT_TRUE(drawn(f().Picture9)) << "the details say \"No item selected\"";
    EXPECT_TRUE(drawn(f().VScroll1));
    for (const forms::CommandButton* button : { &f().Command12, &f().Command14, &f().Command48 })
        EXPECT_TRUE(button->enabled()) << button->name();
    EXPECT_GT(picture_pixels(), 100) << "the scanned item's picture";
}

// The tree view hides the details until an item node is chosen; the
// thumbnail goes with them, and comes back with the item's details.
TEST_F(DetailDisplayTest, TheThumbnailShowsOnlyBesideTheItemsDetails)
{
    start_with_picture();
    f().List1.set_text("FAN-2: Exhaust fan", forms::FireEvents::Yes);
    ASSERT_GT(picture_pixels(), 100);

    click(*qt, f().Command53); // T
    ASSERT_TRUE(f().TV1.visible());
    EXPECT_FALSE(drawn(f().Picture9));
    EXPECT_EQ(picture_pixels(), 0) << "FAN-2's picture beside \"No item selected\"";

    f().TV1.find("xSOUTH")->set_expanded(true);
    click_node("FAN-2: Exhaust fan (FAN-2)");
    EXPECT_TRUE(drawn(f().Picture9));
    EXPECT_GT(picture_pixels(), 100) << "the chosen item's picture";

    click_node("xSOUTH");
    EXPECT_FALSE(drawn(f().Picture9));
    EXPECT_EQ(picture_pixels(), 0) << "a group node chosen";

    click(*qt, f().Command54); // L: the item loaded last comes back
    keldor::testing::settle();
    EXPECT_TRUE(drawn(f().Picture9));
    EXPECT_GT(picture_pixels(), 100);
}

}
}
