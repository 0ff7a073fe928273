#include "qtview/views/PictureViews.h"

#include "platform/forms/Form.h"
#include "platform/forms/Image.h"
#include "platform/forms/Picture.h"
#include "platform/forms/PictureBox.h"
#include "qtview/Convert.h"
#include "qtview/PictureDecoding.h"

#include <QEvent>
#include <QFrame>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <memory>

namespace qtview {

// The windows were laid out, and their pictures drawn, for a screen of 15
// twips per pixel: on a screen of other twips per pixel a picture keeps its
// place in its box when drawn at its size in twips at that resolution.
constexpr int kDesignTwipsPerPixel = 15;

namespace {

// Whether any of RECT, in the coordinates of WIDGET, lies inside every
// container up to the window, so that it can be seen.
bool in_sight(const QWidget& widget, QRect rect)
{
    for (const QWidget* w = &widget; !w->isWindow() && w->parentWidget(); w = w->parentWidget()) {
        rect &= w->rect();
        if (rect.isEmpty())
            return false;
        rect.translate(w->pos());
    }
    return true;
}

}

// How a picture fills the area that shows it.
enum class PictureFit {
    Natural, // its own pixels: the area was sized to the picture
    Design,  // scaled with the window's layout, as it was drawn for it
    Stretch, // to the area's size
};

// Draws a picture inside an optional border. A picture drawn at another
// size than its own is decoded at the size it is shown, so a wall of
// thumbnails holds small pictures, not every file's full image; it is
// decoded again only when the shown size changes. A copy decoded ahead at
// the shown size is drawn as it is, with no decoding here.
class PictureArea : public QFrame {
public:
    using QFrame::QFrame;

    void set_picture(const forms::Picture& picture)
    {
        m_path = qstr(picture.path());
        m_natural = QSize(picture.width_px(), picture.height_px());
        m_ahead = std::dynamic_pointer_cast<const DecodedImage>(picture.decoded());
        forget_decoded();
    }
    void set_fit(PictureFit fit)
    {
        if (m_fit == fit)
            return;
        m_fit = fit;
        forget_decoded();
    }

protected:
    // Qt asks every picture it shows to repaint on its own, and trims each
    // such repaint by the siblings in front of it, one sibling at a time: a
    // wall of thousands of pictures shown at once would take seconds. The
    // container repaints the picture's place instead, and draws all such
    // places in one go, in their stacking order. A picture added to a wall
    // on show repaints only its own place, and nothing while its place lies
    // outside the viewport: each repaint of the wall goes over every
    // picture on it.
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::UpdateLater && parentWidget()) {
            if (in_sight(*parentWidget(), geometry()))
                parentWidget()->update(geometry());
            return true;
        }
        return QFrame::event(event);
    }

    void paintEvent(QPaintEvent* event) override
    {
        QFrame::paintEvent(event);
        const QRect inside = contentsRect();
        const QPixmap& pixmap = decoded(inside.size());
        if (pixmap.isNull())
            return;
        QPainter painter(this);
        painter.setClipRect(inside);
        if (m_fit == PictureFit::Stretch)
            painter.drawPixmap(inside, pixmap);
        else
            painter.drawPixmap(inside.topLeft(), pixmap);
    }

private:
    void forget_decoded()
    {
        m_pixmap = QPixmap();
        m_decoded_for = QSize();
        m_decoded = false;
        update();
    }

    // The size the picture is drawn at; invalid for its own size.
    QSize drawn_size(QSize shown) const
    {
        switch (m_fit) {
        case PictureFit::Stretch:
            return shown;
        case PictureFit::Design: {
            const QSize scaled(to_px_x(m_natural.width() * kDesignTwipsPerPixel),
                to_px_y(m_natural.height() * kDesignTwipsPerPixel));
            return scaled == m_natural ? QSize() : scaled;
        }
        default:
            return QSize();
        }
    }

    const QPixmap& decoded(QSize shown)
    {
        const QSize wanted = drawn_size(shown);
        if (m_decoded && wanted == m_decoded_for)
            return m_pixmap;
        m_decoded = true;
        m_decoded_for = wanted;
        const bool ahead = m_ahead && wanted.isValid() && m_ahead->image().size() == wanted;
        m_pixmap = QPixmap::fromImage(ahead ? m_ahead->image() : decode_picture(m_path, wanted));
        return m_pixmap;
    }

    QString m_path;
    QSize m_natural;
    std::shared_ptr<const DecodedImage> m_ahead;
    QPixmap m_pixmap;
    QSize m_decoded_for;
    bool m_decoded = false;
    PictureFit m_fit = PictureFit::Natural;
};

PictureBoxView::PictureBoxView(FormWindow& window, forms::PictureBox& box)
    : ControlView(window, box)
    , m_box(box)
    , m_area(new PictureArea(parent_widget()))
    , m_client(new QWidget(m_area))
{
    m_area->setAutoFillBackground(true);
    adopt(m_area);
    take_mouse();
    watch(m_client);
}

QWidget* PictureBoxView::client() const { return m_client; }

void PictureBoxView::sync_kind(forms::Property property)
{
    switch (property) {
    case forms::Property::Picture:
        m_area->set_picture(m_box.picture());
        m_area->set_fit(picture_fit());
        break;
    case forms::Property::Style:
        m_area->setFrameStyle(m_box.border_style() == 1 ? QFrame::Panel | QFrame::Sunken : QFrame::NoFrame);
        m_area->setLineWidth(2);
        apply_geometry();
        break;
    default:
        break;
    }
}

// A box that takes its picture's size shows the picture's own pixels; any
// other box shows it scaled with the window's layout, unless the picture,
// scaled, would run off the box's container: a window that moves a title
// picture for large fonts places it for the picture's own size.
PictureFit PictureBoxView::picture_fit() const
{
    if (m_box.auto_size())
        return PictureFit::Natural;
    const forms::Picture& picture = m_box.picture();
    const forms::Control* container = m_box.container();
    const forms::Twips room_width = container ? container->width() : m_box.form().scale_width();
    const forms::Twips room_height = container ? container->height() : m_box.form().scale_height();
    const forms::Twips right
        = m_box.left() + std::min<forms::Twips>(m_box.width(), picture.width_px() * kDesignTwipsPerPixel);
    const forms::Twips bottom
        = m_box.top() + std::min<forms::Twips>(m_box.height(), picture.height_px() * kDesignTwipsPerPixel);
    return right > room_width || bottom > room_height ? PictureFit::Natural : PictureFit::Design;
}

void PictureBoxView::apply_geometry()
{
    m_area->set_fit(picture_fit());
    ControlView::apply_geometry();
    m_client->setGeometry(m_area->contentsRect());
}

ImageView::ImageView(FormWindow& window, forms::Image& image)
    : ControlView(window, image)
    , m_image(image)
    , m_area(new PictureArea(parent_widget()))
{
    adopt(m_area);
    take_mouse();
}

// An image has no background of its own, and only its border takes the
// fore colour: a wall of thousands of images without borders needs no
// palette for each.
void ImageView::apply_colors()
{
    if (m_image.border_style() == 1)
        ControlView::apply_colors();
}

void ImageView::sync_kind(forms::Property property)
{
    switch (property) {
    case forms::Property::Picture:
        m_area->set_picture(m_image.picture());
        break;
    case forms::Property::Style:
        // Not stretched, an image takes its picture's size.
        m_area->set_fit(m_image.stretch() ? PictureFit::Stretch : PictureFit::Natural);
        m_area->setFrameStyle(m_image.border_style() == 1 ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
        break;
    default:
        break;
    }
}

}
