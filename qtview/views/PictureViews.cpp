#include "qtview/views/PictureViews.h"

#include "platform/forms/Image.h"
#include "platform/forms/PictureBox.h"
#include "qtview/Convert.h"
#include "qtview/PictureDecoding.h"

#include <QEvent>
#include <QFrame>
#include <QPainter>
#include <QPixmap>

namespace qtview {

// Draws a picture, natural size or stretched, inside an optional border.
// A stretched picture is decoded at the size it is shown, so a wall of
// thumbnails holds small pictures, not every file's full image; it is
// decoded again only when the shown size changes.
class PictureArea : public QFrame {
public:
    using QFrame::QFrame;

    void set_picture(const std::string& path)
    {
        m_path = qstr(path);
        forget_decoded();
    }
    void set_stretch(bool on)
    {
        if (m_stretch == on)
            return;
        m_stretch = on;
        forget_decoded();
    }

protected:
    // Qt asks every picture shown along with its container to repaint on
    // its own, and trims each such repaint by the siblings in front of it,
    // one sibling at a time: a wall of thousands of pictures shown at once
    // would take seconds. The container repainted whole draws them all in
    // one go, in their stacking order.
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::UpdateLater && parentWidget()) {
            parentWidget()->update();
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
        if (m_stretch)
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

    const QPixmap& decoded(QSize shown)
    {
        const QSize wanted = m_stretch ? shown : QSize();
        if (m_decoded && wanted == m_decoded_for)
            return m_pixmap;
        m_decoded = true;
        m_decoded_for = wanted;
        m_pixmap = QPixmap::fromImage(decode_picture(m_path, wanted));
        return m_pixmap;
    }

    QString m_path;
    QPixmap m_pixmap;
    QSize m_decoded_for;
    bool m_decoded = false;
    bool m_stretch = false;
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
        m_area->set_picture(m_box.picture().path());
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

void PictureBoxView::apply_geometry()
{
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

void ImageView::sync_kind(forms::Property property)
{
    switch (property) {
    case forms::Property::Picture:
        m_area->set_picture(m_image.picture().path());
        break;
    case forms::Property::Style:
        m_area->set_stretch(m_image.stretch());
        m_area->setFrameStyle(m_image.border_style() == 1 ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
        break;
    default:
        break;
    }
}

}
