/*
 * Shows forms through the Qt driver and compares the resulting widgets and pixels with the model.
 * Most tests use the shared gallery, while those about borders, control arrays and stacking define
 * small forms of their own. The usual path is to show a form, find a control's view through its
 * window, and check the widget's geometry, state or grabbed picture. Expected pixel values are the
 * twips of the layout divided by 15, or by 12 where a test overrides the scale.
 */
#include "Gallery.h"
#include "QtTestSupport.h"

#include "platform/forms/Screen.h"
#include "qtview/ControlView.h"
#include "qtview/Convert.h"
#include "qtview/FormWindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QTest>

namespace qtview::test {
namespace {

using gallery::frmGallery;

// Counts the different pixel values at every second column and row, a quarter of the pixels: a 4 x
// 4 image is read at 4 points. An empty image gives 0.
int distinct_colours(const QImage& image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            colours.insert(image.pixel(x, y));
    return static_cast<int>(colours.size());
}

TEST_F(QtViewTest, GalleryIsDrawnWithEveryControlAtItsConvertedPosition)
{
    auto& form = show_gallery();
    QImage shot = window->grab().toImage();
    // Saved before the checks below, so the picture is there to look at when one of them fails.
    ASSERT_TRUE(shot.save(output_file(QStringLiteral("gallery.png"))));

    // A loose lower bound: a window filled with one or two flat colours stays far below it.
    EXPECT_GT(distinct_colours(shot), 50) << "the window looks blank";
    int placed = 0;
    for (forms::Control* control : form.controls()) {
        ControlView* view = window->view_of(*control);
        if (!view)
            continue;
        ++placed;
        EXPECT_EQ(view->widget()->geometry(), expected_place(*control)) << control->name();
        // Geometry is relative to the parent widget, so the check above means little unless the
        // parent is the right one.
        EXPECT_EQ(view->widget()->parentWidget(), window->client_for(control->container())) << control->name();
        // Asks about visibility up to the window, so a hidden parent in between would count as
        // well as the control's own flag.
        EXPECT_EQ(view->widget()->isVisibleTo(window), control->visible()) << control->name();
    }
    // Without this count the loop would also pass if views were missing, since controls without
    // one are skipped. Adding a control with a view to the gallery means raising the number.
    EXPECT_EQ(placed, 24); // every control but the timer, image list, data control, dialog and menus

    // The client area is the form's ScaleWidth x ScaleHeight, under the menu bar.
    EXPECT_EQ(window->client_area()->size(), QSize(to_px_x(form.scale_width()), to_px_y(form.scale_height())));
    EXPECT_GT(window->client_area()->y(), 0);
}

TEST_F(QtViewTest, ShapesBandsAndPicturesShowTheirColoursWhereTheLayoutPutsThem)
{
    auto& form = show_gallery();
    QImage shot = window->grab().toImage();
    // The expected place is relative to the control's parent, while the mapping starts from the
    // client area. The helper therefore fits controls placed directly on the form, as those
    // sampled here are, and not ones inside the frame.
    auto colour_at = [&](const forms::Control& control, QPoint offset) {
        QPoint at = window->client_area()->mapTo(window, expected_place(control).topLeft() + offset);
        return shot.pixelColor(at);
    };
    EXPECT_EQ(colour_at(form.shpRed, { 20, 8 }), QColor(255, 0, 0));
    // The navy band lies under the title, which leaves it showing through.
    EXPECT_EQ(colour_at(form.shpBand, { 4, 4 }), QColor(0, 0, 128));
    EXPECT_EQ(colour_at(form.lblTitle, { 200, 2 }), QColor(0, 0, 128));
    // The photo: green at the top left inside the sunken border, blue in its lower band.
    EXPECT_EQ(colour_at(form.picPhoto, { 6, 6 }), QColor(40, 140, 60));
    // Offset 32 is photo row 32 less the border's width, which stays within the blue rows 24 to 35
    // for a border of up to 8 pixels.
    EXPECT_EQ(colour_at(form.picPhoto, { 6, 32 }), QColor(60, 90, 200));
    // The same photo stretched from 48 x 36 to 60 x 40: its bands keep their share of the height.
    EXPECT_EQ(colour_at(form.imgLogo, { 6, 6 }), QColor(40, 140, 60));
    // The blue band starts at 24 / 36 of the height, about row 27 of 40, so row 36 lies well
    // inside it.
    EXPECT_EQ(colour_at(form.imgLogo, { 6, 36 }), QColor(60, 90, 200));
    EXPECT_EQ(colour_at(form.linSep, { 100, 0 }), QColor(0, 0, 128));
}

// An image draws its border, when it has one, in its own fore colour,
// whatever colours its container has; without a picture or border it
// draws nothing, and its container shows through.
TEST_F(QtViewTest, AnImagesBorderTakesItsOwnColourAndABareImageShowsItsContainer)
{
    struct frmFrames : forms::Form {
        frmFrames() : Form({ .name = "frmFrames" }) { }
        // The blue fore colour is the trap: a border drawn in the container's colour would come
        // out blue instead of black. With no border of its own, the holder's picture starts at the
        // same corner its children are placed from.
        forms::PictureBox& picHolder = add<forms::PictureBox>({ .name = "picHolder", .width = 3000, .height = 1500,
            .back_color = forms::rgb(255, 255, 255), .fore_color = forms::rgb(0, 0, 255), .border_style = 0 });
        forms::Image& imgFramed = add<forms::Image>({ .name = "imgFramed", .container = &picHolder, .left = 150,
            .top = 150, .width = 900, .height = 900, .border_style = 1 });
        forms::Image& imgBare = add<forms::Image>({ .name = "imgBare", .container = &picHolder, .left = 1500,
            .top = 150, .width = 900, .height = 900 });
    };
    auto& form = forms::instance<frmFrames>();
    form.show();
    FormWindow* frames = m_driver->window_of(form);
    // Grabbing the holder alone makes its top left corner the origin, so the images' own positions
    // can be used as pixel positions.
    const QImage shown = frames->view_of(form.picHolder)->widget()->grab().toImage();
    // At 15 twips per pixel this is a 60 pixel square at 10, 10, and the bare image is the same
    // square at 100, 10.
    const QRect framed = to_px(150, 150, 900, 900);
    const QRect bare = to_px(1500, 150, 900, 900);
    // The middle of the left edge falls on the border; the centre, with no picture loaded, must
    // still show the holder's white.
    EXPECT_EQ(shown.pixelColor(framed.left(), framed.center().y()), QColor(Qt::black));
    EXPECT_EQ(shown.pixelColor(framed.center()), QColor(Qt::white));
    EXPECT_EQ(shown.pixelColor(bare.left(), bare.center().y()), QColor(Qt::white));
    EXPECT_EQ(shown.pixelColor(bare.center()), QColor(Qt::white));
}

TEST_F(QtViewTest, PositionsFollowTheTwipsPerPixelOfTheScreen)
{
    // Set before the form is shown, so that the views are laid out at this scale from the start.
    forms::screen().override_twips_per_pixel(12); // 120 dpi
    auto& form = show_gallery();
    // 1200, 600 and 2400 twips divide evenly by 12; the height, 285 / 12 = 23.75, rounds up to 24.
    EXPECT_EQ(window->view_of(form.txtName)->widget()->geometry(), QRect(100, 50, 200, 24));
    // Measured within the frame: 1740 / 12 = 145 and 360 / 12 = 30, while 255 / 12 = 21.25 rounds
    // down to 21.
    EXPECT_EQ(window->view_of(form.optLeased)->widget()->geometry(), QRect(145, 30, 125, 21));
    QImage shot = window->grab().toImage();
    ASSERT_TRUE(shot.save(output_file(QStringLiteral("gallery-120dpi.png"))));
}

TEST_F(QtViewTest, ChangesInTheModelShowAsTheyHappen)
{
    auto& form = show_gallery();
    // The widgets are fetched once, before the changes, so the checks prove that these same
    // widgets are updated and not replaced.
    QWidget* name = window->view_of(form.txtName)->widget();
    QWidget* title = window->view_of(form.lblTitle)->widget();

    form.txtName.move(240, 720, 3000, 300);
    // No event is fired for this change, yet the widget has to follow it.
    form.txtName.set_text("Chiller 4", forms::FireEvents::No);
    form.txtName.set_back_color(forms::rgb(255, 255, 0));
    form.txtName.set_tool_tip_text("Name of the item");
    // A single ampersand marks the access key and a doubled one stands for a real ampersand, so
    // the label shows "Items & parts".
    form.lblTitle.set_caption("&Items && parts");
    form.txtName.set_enabled(false);
    form.chkActive.set_visible(false);
    form.fraKind.set_visible(false);

    // 240, 720, 3000 and 300 twips, each divided by 15.
    EXPECT_EQ(name->geometry(), QRect(16, 48, 200, 20));
    EXPECT_EQ(static_cast<QLineEdit*>(name)->text(), QStringLiteral("Chiller 4"));
    // The box is disabled by now and a palette answers for the widget's current state, so the
    // yellow must be set for the disabled state too.
    EXPECT_EQ(name->palette().color(QPalette::Base), QColor(255, 255, 0));
    EXPECT_EQ(name->toolTip(), QStringLiteral("Name of the item"));
    EXPECT_EQ(static_cast<QLabel*>(title)->text(), QStringLiteral("Items & parts"));
    EXPECT_FALSE(name->isEnabled());
    EXPECT_FALSE(window->view_of(form.chkActive)->widget()->isVisible());
    // A control in a hidden frame keeps its own flag but is not seen.
    EXPECT_TRUE(form.optOwned.visible());
    EXPECT_FALSE(window->view_of(form.optOwned)->widget()->isVisible());

    form.set_caption("Gallery (changed)");
    // 1500 twips add 100 pixels at 15 twips per pixel; the client area has to widen with the form.
    form.set_width(form.width() + 1500);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Gallery (changed)"));
    EXPECT_EQ(window->client_area()->width(), to_px_x(form.scale_width()));
}

TEST_F(QtViewTest, ControlArrayMembersLoadedAtRunTimeGetAViewAndLoseIt)
{
    struct frmFields : forms::Form {
        frmFields() : Form({ .name = "frmFields" })
        {
            // Member 0 belongs to the form from the start; the test loads member 1 after the
            // window is shown.
            txtField.add({ .index = 0, .left = 120, .top = 120, .width = 1500, .height = 285, .text = "first" });
        }
        forms::ControlArray<forms::TextBox>& txtField = add_array<forms::TextBox>("txtField");
    };
    auto& form = forms::instance<frmFields>();
    form.show();
    FormWindow* fields = m_driver->window_of(form);

    forms::TextBox& second = form.txtField.load(1);
    second.move(120, 480, 1500, 285);
    second.set_text("second", forms::FireEvents::No);
    // Stops the test here if loading made no view, since the next line goes through the pointer.
    ASSERT_NE(fields->view_of(second), nullptr);
    QWidget* widget = fields->view_of(second)->widget();
    EXPECT_FALSE(widget->isVisible()); // a loaded member waits to be shown
    second.set_visible(true);
    EXPECT_TRUE(widget->isVisible());
    // 120, 480, 1500 and 285 twips divided by 15; the move was made while the widget was still
    // hidden and must not be lost.
    EXPECT_EQ(widget->geometry(), QRect(8, 32, 100, 19));
    EXPECT_EQ(static_cast<QLineEdit*>(widget)->text(), QStringLiteral("second"));

    form.txtField.unload(1);
    EXPECT_EQ(fields->view_of(second), nullptr);
    // The view is expected to be gone at once, but the widgets are counted only after settling;
    // the one left is member 0's.
    settle();
    EXPECT_EQ(fields->client_area()->findChildren<QLineEdit*>().size(), 1);
}

// Pictures loaded one by one at run time stack over the pictures before
// them and under the labels and buttons, as controls of the design do.
TEST_F(QtViewTest, MembersLoadedAtRunTimeGoOnTopOfTheirOwnLayer)
{
    struct frmWall : forms::Form {
        frmWall() : Form({ .name = "frmWall" })
        {
            // This runs after the member initialisers, so the label and the button are on the form
            // before the first picture. The picture's place beneath them must therefore come from
            // its layer and not from the order of adding.
            imgThumb.add({ .index = 0, .width = 600, .height = 600 });
        }
        forms::Shape& shpBack = add<forms::Shape>({ .name = "shpBack", .width = 3000, .height = 3000 });
        forms::Label& lblName = add<forms::Label>({ .name = "lblName", .width = 1500, .height = 255 });
        forms::CommandButton& cmdClose = add<forms::CommandButton>({ .name = "cmdClose", .width = 1200, .height = 375 });
        forms::ControlArray<forms::Image>& imgThumb = add_array<forms::Image>("imgThumb");
    };
    auto& form = forms::instance<frmWall>();
    form.show();
    FormWindow* wall = m_driver->window_of(form);
    form.imgThumb.load(1);
    form.imgThumb.load(2);

    // Positions can be compared because these controls sit directly on the form and share a parent
    // widget. Qt keeps a parent's children in stacking order, so a higher index is drawn later.
    auto position = [&](const forms::Control& control) {
        QWidget* widget = wall->view_of(control)->widget();
        return widget->parentWidget()->children().indexOf(widget); // bottom to top
    };
    // Together the five comparisons fix one full order: shape, pictures 0, 1 and 2, label, button.
    EXPECT_LT(position(form.shpBack), position(form.imgThumb(0)));
    EXPECT_LT(position(form.imgThumb(0)), position(form.imgThumb(1)));
    EXPECT_LT(position(form.imgThumb(1)), position(form.imgThumb(2)));
    EXPECT_LT(position(form.imgThumb(2)), position(form.lblName));
    EXPECT_LT(position(form.lblName), position(form.cmdClose));
}

TEST_F(QtViewTest, FontsOfTheLayoutAreMetricTwinsAtTheLayoutsSize)
{
    auto& form = show_gallery();
    QFont title = window->view_of(form.lblTitle)->widget()->font();
    // QFontInfo tells which font was really matched, not which was asked for, so this needs the
    // Liberation fonts on the machine that runs the test.
    EXPECT_EQ(QFontInfo(title).family(), QStringLiteral("Liberation Sans"));
    // A point is 1/72 inch, so 9.75 * 96 / 72 = 13.
    EXPECT_EQ(title.pixelSize(), 13); // 9.75 points at 96 dpi
    EXPECT_TRUE(title.bold());
    // A font set after the window is shown must go through the same substitution as one from the
    // layout.
    form.txtName.set_font({ .name = "Courier New", .size = 12 });
    EXPECT_EQ(QFontInfo(window->view_of(form.txtName)->widget()->font()).family(), QStringLiteral("Liberation Mono"));
}

}
}
