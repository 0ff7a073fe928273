// What the Qt view paints on the screen: the colours the program sets, and
// pictures shown along with their container.

#include "Gallery.h"
#include "QtTestSupport.h"

#include "platform/forms/Picture.h"
#include "platform/forms/Screen.h"
#include "qtview/ControlView.h"
#include "qtview/Convert.h"
#include "qtview/FormWindow.h"
#include "support/ReadableText.h"
#include "support/WindowPictures.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>
#include <QTest>

#include <malloc.h>

namespace qtview::test {
namespace {

using keldor::testing::pixels_near;
using keldor::testing::shown_picture;

// The operating status shows working green and broken red as set, filled
// flat over the box's whole text area, closed and in its open list; the
// style's shading would show other colours.
TEST_F(QtViewTest, ComboBoxesAreFilledFlatWithTheColourSet)
{
    auto& form = show_gallery();
    auto* combo = static_cast<QComboBox*>(widget_of(form.cboKind));
    for (const forms::Color set : { forms::Color(48128), forms::Color(255) }) {
        const QColor colour = to_qcolor(set);
        SCOPED_TRACE(colour.name().toStdString());
        form.cboKind.set_back_color(set);
        form.cboKind.set_list_index(1, forms::FireEvents::No);

        const QImage closed = shown_picture(*combo->window());
        const QRect box(combo->mapTo(combo->window(), QPoint(0, 0)), combo->size());
        // The text area: inside the border, left of the arrow button.
        const QRect text_area = box.adjusted(2, 2, -box.height() - 2, -2);
        closed.copy(box).save(output_file(QStringLiteral("combo-flat-closed-%1.png").arg(colour.name().mid(1))));
        EXPECT_GT(pixels_near(closed, text_area, colour, 0), text_area.width() * text_area.height() * 3 / 4)
            << "the closed box is not filled flat with its colour";

        combo->showPopup();
        ASSERT_TRUE(wait_until([&] { return combo->view()->isVisible(); }));
        QWidget* list = combo->view()->viewport();
        const QImage open = shown_picture(*list->window());
        const QRect third_row = combo->view()->visualRect(combo->model()->index(2, 0));
        const QRect row(list->mapTo(list->window(), third_row.topLeft()), third_row.size());
        open.save(output_file(QStringLiteral("combo-flat-open-%1.png").arg(colour.name().mid(1))));
        EXPECT_GT(pixels_near(open, row, colour, 0), row.width() * row.height() / 2)
            << "the open list is not filled with the box's colour";
        combo->hidePopup();
        settle();
    }
}

// The colour fills the box beside its text only: the arrow button's face
// reaches the box's edges, with no strip of the colour right of the arrow.
TEST_F(QtViewTest, ComboBoxColourStopsAtTheArrowButton)
{
    auto& form = show_gallery();
    auto* combo = static_cast<QComboBox*>(widget_of(form.cboKind));
    const forms::Color working_green = 48128;
    form.cboKind.set_back_color(working_green);
    const QImage closed = shown_picture(*combo->window());
    QStyleOptionComboBox option;
    option.initFrom(combo);
    const QRect arrow = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, combo);
    const QRect box(combo->mapTo(combo->window(), QPoint(0, 0)), combo->size());
    const QRect button(QPoint(box.left() + arrow.left(), box.top()), box.bottomRight());
    closed.copy(box).save(output_file(QStringLiteral("combo-arrow-button.png")));
    EXPECT_EQ(pixels_near(closed, button, to_qcolor(working_green), 60), 0)
        << "the box's colour shows beside its arrow button";
}

// Drawing a box again keeps nothing: the style caches its arrow once, not
// one picture per paint (a window with lists, opened again and again, would
// otherwise grow with every paint).
TEST_F(QtViewTest, ComboBoxesDrawnAgainKeepNothing)
{
    auto& form = show_gallery();
    auto* combo = static_cast<QComboBox*>(widget_of(form.cboKind));
    auto heap = [] {
        const struct mallinfo2 info = mallinfo2();
        return static_cast<long>(info.uordblks + info.hblkhd);
    };
    for (int i = 0; i < 20; ++i)
        combo->grab();
    constexpr int kPaints = 500;
    const long before = heap();
    for (int i = 0; i < kPaints; ++i)
        combo->grab();
    EXPECT_LT((heap() - before) / kPaints, 64) << "bytes kept per paint";
}

// Pictures loaded at run time into a hidden container, then shown with it
// at once (a wall of thumbnails), appear on the screen: the container
// repaints them in one go.
TEST_F(QtViewTest, PicturesShownWithTheirContainerAppearOnTheScreen)
{
    struct frmWall : forms::Form {
        frmWall() : Form({ .name = "frmWall" })
        {
            imgThumb.add({ .index = 0, .container = &picHolder, .width = 600, .height = 600, .visible = false });
        }
        forms::PictureBox& picHolder = add<forms::PictureBox>({ .name = "picHolder", .width = 4800, .height = 600,
            .visible = false, .border_style = 0 });
        forms::ControlArray<forms::Image>& imgThumb = add_array<forms::Image>("imgThumb");
    };
    auto& form = forms::instance<frmWall>();
    form.show();
    FormWindow* wall = m_driver->window_of(form);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(wall));
    constexpr int kThumbnails = 8;
    for (int n = 1; n <= kThumbnails; ++n) {
        forms::Image& thumbnail = form.imgThumb.load(n);
        thumbnail.set_picture(forms::load_picture(gallery::photo_path()));
        thumbnail.set_stretch(true);
        thumbnail.move(600.0f * (n - 1), 0, 600, 600);
        thumbnail.set_visible(true);
    }
    form.picHolder.set_visible(true);

    const QImage shown = shown_picture(*wall);
    for (int n = 1; n <= kThumbnails; ++n) {
        QWidget* thumbnail = wall->view_of(form.imgThumb(n))->widget();
        const QPoint top_left = thumbnail->mapTo(wall, QPoint(4, 4));
        EXPECT_EQ(shown.pixelColor(top_left), QColor(40, 140, 60)) << "thumbnail " << n << " is not shown";
    }
}

// The windows' pictures were drawn for their boxes at 15 twips a pixel. At
// 12 twips a pixel the boxes are larger in pixels: a box of its own size
// shows its picture scaled with it, filling it as before, and a box that
// takes its picture's size shows the picture's own pixels, as does an
// image that is not stretched, and so does a title box that a window moves
// for large fonts, placed for the picture's own size, where the picture
// scaled would run off the window.
TEST_F(QtViewTest, PicturesFillTheirBoxesAtEveryScale)
{
    struct frmBoxes : forms::Form {
        frmBoxes() : Form({ .name = "frmBoxes", .width = 4800, .height = 3600 }) { }
        forms::PictureBox& picEnd = add<forms::PictureBox>({ .name = "picEnd", .left = 120, .top = 120,
            .width = 405, .height = 255, .back_color = forms::rgb(220, 210, 160), .border_style = 0 });
        forms::PictureBox& picTitle = add<forms::PictureBox>({ .name = "picTitle", .left = 1200, .top = 120,
            .width = 2000, .height = 1000, .back_color = forms::rgb(220, 210, 160), .border_style = 0,
            .auto_size = true });
        forms::Image& imgPlain = add<forms::Image>({ .name = "imgPlain", .left = 120, .top = 1500 });
        forms::PictureBox& picMoved = add<forms::PictureBox>({ .name = "picMoved", .left = 1200, .top = 1500,
            .width = 1200, .height = 270, .back_color = forms::rgb(255, 255, 255), .border_style = 0 });
    };
    const QColor navy(0, 0, 128);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const auto plain = [&](const QString& name, QSize size) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(navy);
        const QString path = folder.filePath(name);
        image.save(path);
        return forms::load_picture(path.toStdString());
    };
    const forms::Picture end = plain(QStringLiteral("end.png"), { 27, 17 });
    const forms::Picture title = plain(QStringLiteral("title.png"), { 64, 20 });
    const forms::Picture badge = plain(QStringLiteral("badge.png"), { 80, 18 });

    for (int twips : { 15, 12 }) {
        SCOPED_TRACE(std::to_string(twips) + " twips a pixel");
        forms::screen().override_twips_per_pixel(twips);
        auto& form = forms::instance<frmBoxes>();
        form.picEnd.set_picture(end);
        form.picTitle.set_picture(title);
        form.imgPlain.set_picture(title);
        form.picMoved.set_picture(badge);
        if (twips == 12)
            form.picMoved.set_left(form.scale_width() - 1100); // room for the badge's own 80 pixels
        form.show();
        FormWindow* shown_window = m_driver->window_of(form);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(shown_window));
        const QImage shown = shown_picture(*shown_window);
        shown.save(output_file(QStringLiteral("pictures-in-boxes-%1.png").arg(twips)));

        const auto place = [&](const forms::Control& control) {
            QWidget* widget = shown_window->view_of(control)->widget();
            return QRect(widget->mapTo(shown_window, QPoint(0, 0)), widget->size());
        };
        const QRect box = place(form.picEnd);
        EXPECT_EQ(box.size(), QSize(to_px_x(405), to_px_y(255)));
        EXPECT_EQ(pixels_near(shown, box, navy, 0), box.width() * box.height()) << "the picture does not fill its box";
        const std::initializer_list<const forms::Control*> sized_to_picture { &form.picTitle, &form.imgPlain };
        for (const forms::Control* sized : sized_to_picture) {
            const QRect own = place(*sized);
            EXPECT_EQ(own.size(), QSize(64, 20)) << sized->name();
            EXPECT_EQ(pixels_near(shown, own, navy, 0), 64 * 20) << sized->name();
        }
        const QRect moved = place(form.picMoved);
        EXPECT_EQ(pixels_near(shown, moved.intersected(shown.rect()), navy, 0), 80 * 18) << "the badge is cut off";
        form.unload();
    }
}

}
}
