/*
 * Draws a form's shapes and lines on plain widgets that let the mouse through to what lies
 * beneath. Each view creates and adopts its widget, which keeps a reference to the model object
 * and reads it anew at every paint, so a changed style or colour needs no more than a repaint
 * request. The model object must outlive that painting.
 */
#include "qtview/views/DrawingViews.h"

#include "platform/forms/Line.h"
#include "platform/forms/Shape.h"
#include "qtview/Convert.h"

#include <QPainter>

#include <algorithm>

namespace qtview {

class ShapeArea : public QWidget {
public:
    ShapeArea(QWidget* parent, const forms::Shape& shape)
        : QWidget(parent)
        , m_shape(shape)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing, rounded_or_oval());
        int pen = std::max(1, m_shape.border_width());
        // A pen is centred on the edge it follows, so the box shrinks by half the pen's width on
        // each side to keep the border inside: 100 by 60 with a pen of 4 leaves 96 by 56.
        QRectF box = outline().adjusted(pen / 2.0, pen / 2.0, -pen / 2.0, -pen / 2.0);
        if (m_shape.back_style() == 1)
            draw(painter, box, Qt::NoPen, to_qcolor(m_shape.back_color()));
        // Painted after the background, so the fill colour covers it where both are set.
        if (m_shape.fill_style() == 0)
            draw(painter, box, Qt::NoPen, to_qcolor(m_shape.fill_color()));
        painter.setPen(QPen(to_qcolor(m_shape.border_color()), pen));
        painter.setBrush(Qt::NoBrush);
        draw_outline(painter, box);
    }

private:
    // Relies on the order of the constants: the shapes with curved edges start at vbShapeOval, and
    // those below it are drawn without smoothing.
    bool rounded_or_oval() const { return m_shape.shape() >= forms::vbShapeOval; }

    // Squares and circles take the largest square centred in the control.
    QRectF outline() const
    {
        QRectF all(rect());
        int shape = m_shape.shape();
        if (shape != forms::vbShapeSquare && shape != forms::vbShapeCircle && shape != forms::vbShapeRoundedSquare)
            return all;
        // In 100 by 60 the side is 60 and the left edge 50 - 30 = 20.
        qreal side = std::min(all.width(), all.height());
        return QRectF(all.center().x() - side / 2, all.center().y() - side / 2, side, side);
    }

    void draw(QPainter& painter, const QRectF& box, Qt::PenStyle pen, const QColor& color)
    {
        painter.setPen(pen);
        painter.setBrush(color);
        draw_outline(painter, box);
    }

    void draw_outline(QPainter& painter, const QRectF& box)
    {
        switch (m_shape.shape()) {
        case forms::vbShapeOval:
        case forms::vbShapeCircle:
            painter.drawEllipse(box);
            break;
        case forms::vbShapeRoundedRectangle:
        case forms::vbShapeRoundedSquare: {
            qreal radius = std::min(box.width(), box.height()) / 6;
            painter.drawRoundedRect(box, radius, radius);
            break;
        }
        default:
            painter.drawRect(box);
            break;
        }
    }

    const forms::Shape& m_shape;
};

class LineArea : public QWidget {
public:
    LineArea(QWidget* parent, const forms::Line& line)
        : QWidget(parent)
        , m_line(line)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(QPen(to_qcolor(m_line.border_color()), std::max(1, m_line.border_width())));
        // The line's ends are in the parent's coordinates, the painter's in the widget's own: with
        // the widget at (30, 40), an end at (90, 40) is drawn at (60, 0).
        QPoint origin = pos();
        QPoint from(to_px_x(m_line.x1()), to_px_y(m_line.y1()));
        QPoint to(to_px_x(m_line.x2()), to_px_y(m_line.y2()));
        painter.drawLine(from - origin, to - origin);
    }

private:
    const forms::Line& m_line;
};

ShapeView::ShapeView(FormWindow& window, forms::Shape& shape)
    : ControlView(window, shape)
    , m_area(new ShapeArea(parent_widget(), shape))
{
    adopt(m_area);
}

void ShapeView::sync_kind(forms::Property property)
{
    if (property == forms::Property::Style)
        m_area->update();
}

void ShapeView::apply_colors()
{
    m_area->update();
}

LineView::LineView(FormWindow& window, forms::Line& line)
    : ControlView(window, line)
    , m_line(line)
    , m_area(new LineArea(parent_widget(), line))
{
    adopt(m_area);
}

void LineView::sync_kind(forms::Property property)
{
    if (property == forms::Property::Style)
        m_area->update();
}

// The box around the two points, one pixel more each way so that a
// horizontal or vertical line has room to be drawn.
void LineView::apply_geometry()
{
    int width = std::max(1, m_line.border_width());
    QRect box = to_px(m_line.left(), m_line.top(), m_line.width(), m_line.height());
    // With a border of 3, a box of 60 by 0 becomes 63 by 3; left at no height, the widget would
    // paint nothing.
    m_area->setGeometry(box.adjusted(0, 0, width, width));
    // A line can change its slant within the same box, and then setGeometry() alone causes no
    // repaint.
    m_area->update();
}

void LineView::apply_colors()
{
    m_area->update();
}

}
