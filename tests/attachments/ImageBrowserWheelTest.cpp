// The mouse wheel over the image browser's wall, shown with Qt offscreen:
// wherever it turns over the wall, the wall moves as the wheel over its
// scroll bar moves it, and every row can be reached with it.

#include "AttachmentsFixture.h"
#include "attachments/frmPicSearch.h"
#include "platform/forms/Screen.h"
#include "support/WheelTurn.h"
#include "support/WindowPictureTest.h"

#include <cstdio>
#include <string>

namespace attachments {
namespace {

constexpr int kPictures = 452; // 14 a row at step 900: 33 rows, most of them below the viewport
constexpr int kNotch = 120;

class ImageBrowserWheelTest : public testing::AttachmentsFixture {
protected:
    // kPictures items whose picture files are missing: each shows the
    // placeholder, which is all the wall needs to be built.
    void pictures()
    {
        auto db = dao::OpenDatabase(equipment_db());
        db.BeginTrans();
        for (int k = 1; k <= kPictures; ++k) {
            char id[16];
            std::snprintf(id, sizeof id, "P-%03d", k);
            db.Execute("INSERT INTO Equip (e_ID, e_Desc, e_Cat, Image) VALUES (?, 'PUMP', 'GENERAL', ?)",
                dao::dbFailOnError, { std::string(id), "/NOWHERE/" + std::string(id) + ".JPG" });
        }
        db.CommitTrans();
        db.Close();
    }

    frmPicSearch& browser_shown()
    {
        pictures();
        start_up();
        auto& w = forms::instance<frmPicSearch>();
        w.show(); // Activate builds the wall
        keldor::testing::settle();
        EXPECT_EQ(w.Label20.caption(), std::to_string(kPictures));
        EXPECT_TRUE(w.VScroll1.shown());
        return w;
    }

    QWidget* widget_of(const forms::Control& control)
    {
        return m_windows.driver().window_of(control.form())->view_of(control)->widget();
    }

    // Turns the wheel with the mouse over the centre of CONTROL (or at AT in
    // its widget), handing the turn to the widget that lies under the mouse
    // there, as the window system does.
    void turn_over(const forms::Control& control, int delta, std::optional<QPoint> at = {})
    {
        QWidget* widget = widget_of(control);
        QWidget* window = widget->window();
        const QPoint in_window = widget->mapTo(window, at.value_or(widget->rect().center()));
        QWidget* under = window->childAt(in_window);
        ASSERT_NE(under, nullptr) << control.name();
        keldor::testing::turn_wheel(*under, under->mapFrom(window, in_window), delta);
        keldor::testing::settle();
    }

    // Where CONTROL is drawn in the wall's viewport, in pixels.
    QRect drawn_in_viewport(const frmPicSearch& w, const forms::Control& control)
    {
        QWidget* widget = widget_of(control);
        return QRect(widget->mapTo(widget_of(w.Picture2), QPoint(0, 0)), widget->size());
    }

private:
    keldor::testing::OffscreenWindows m_windows { KELDOR_PICTURE_PROGRAM_DIR };
};

TEST_F(ImageBrowserWheelTest, TheWheelOverTheWallMovesItAsOverItsScrollBar)
{
    frmPicSearch& w = browser_shown();
    ASSERT_EQ(w.VScroll1.value(), 0);
    // A notch is three small changes, but no further than the large change
    // of a click in the track.
    const int notch = w.VScroll1.large_change();
    ASSERT_LT(notch, 3 * w.VScroll1.small_change());
    const double twips_per_pixel = forms::screen().twips_per_pixel_y();
    const int thumbnail_top = drawn_in_viewport(w, w.Image1(45)).top();

    // Over a thumbnail, towards the user: the bar and the wall move a notch,
    // and so does the thumbnail on the screen.
    turn_over(w.Image1(45), -kNotch);
    EXPECT_EQ(w.VScroll1.value(), notch);
    EXPECT_EQ(w.picHolder.top(), -notch);
    EXPECT_NEAR(drawn_in_viewport(w, w.Image1(45)).top(), thumbnail_top - notch / twips_per_pixel, 1);

    // Over the white frame round the wall and over the bar itself, as far.
    turn_over(w.Picture1, -kNotch, QPoint(1, 1));
    EXPECT_EQ(w.VScroll1.value(), 2 * notch);
    turn_over(w.VScroll1, -kNotch);
    EXPECT_EQ(w.VScroll1.value(), 3 * notch);

    // Half notches over two thumbnails add up; away from the user goes back.
    turn_over(w.Image1(150), -kNotch / 2);
    EXPECT_EQ(w.VScroll1.value(), 3 * notch);
    turn_over(w.Image1(151), -kNotch / 2);
    EXPECT_EQ(w.VScroll1.value(), 4 * notch);
    turn_over(w.Image1(151), kNotch);
    EXPECT_EQ(w.VScroll1.value(), 3 * notch);
    EXPECT_EQ(w.picHolder.top(), -3 * notch);
}

// Turned on and on over the wall, the wheel brings its last row into view
// and stops there; turned back, it brings the first row back.
TEST_F(ImageBrowserWheelTest, TheWheelReachesTheLastRowAndComesBackToTheFirst)
{
    frmPicSearch& w = browser_shown();
    const QRect viewport = widget_of(w.Picture2)->rect();
    const int turns = w.VScroll1.max() / w.VScroll1.large_change() + 2;
    for (int k = 0; k < turns; ++k)
        turn_over(w.Picture2, -kNotch); // the middle of the viewport
    EXPECT_EQ(w.VScroll1.value(), w.VScroll1.max());
    EXPECT_TRUE(viewport.contains(drawn_in_viewport(w, w.Image1(kPictures))));
    EXPECT_FALSE(viewport.intersects(drawn_in_viewport(w, w.Image1(1))));

    for (int k = 0; k < turns; ++k)
        turn_over(w.Picture2, kNotch);
    EXPECT_EQ(w.VScroll1.value(), 0);
    EXPECT_EQ(w.picHolder.top(), 0);
    EXPECT_TRUE(viewport.contains(drawn_in_viewport(w, w.Image1(1))));
}

}
}
