#pragma once

// The value labels a drawn line chart shows over its points, for tests
// that check the labels can be read: whole inside the plot, none over
// another, no line drawn through one, each in a colour that tells its
// series.

#include <gtest/gtest.h>

#include <QChart>
#include <QColor>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QLineF>
#include <QLineSeries>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <optional>

namespace keldor::testing {

struct PointLabel {
    QString text;
    QRectF place; // in the chart's coordinates, as the plot area
    QColor colour;
};

// The texts the chart draws over its plot that read as numbers: the value
// labels of its points (the axes' labels lie beside the plot).
inline QList<PointLabel> shown_point_labels(QChart& chart)
{
    QList<PointLabel> labels;
    const QRectF plot = chart.plotArea();
    for (QGraphicsItem* item : chart.scene()->items()) {
        auto* text = dynamic_cast<QGraphicsSimpleTextItem*>(item);
        if (!text || !text->isVisible())
            continue;
        bool number = false;
        text->text().toDouble(&number);
        const QRectF place = chart.mapRectFromScene(text->sceneBoundingRect());
        if (number && place.center().x() > plot.left() && place.center().x() < plot.right()
            && place.center().y() < plot.bottom())
            labels.append({ text->text(), place, text->brush().color() });
    }
    return labels;
}

// Which of SERIES (their colours) the colour of a label is nearest to,
// counted from 0.
inline int nearest_series(const QColor& label, const QList<QColor>& series)
{
    auto distance = [&](const QColor& c) {
        return std::abs(c.red() - label.red()) + std::abs(c.green() - label.green()) + std::abs(c.blue() - label.blue());
    };
    int nearest = 0;
    for (int i = 1; i < series.size(); ++i)
        if (distance(series[i]) < distance(series[nearest]))
            nearest = i;
    return nearest;
}

// The colours of a line chart's lines, in their order.
inline QList<QColor> line_colours(QChart& chart)
{
    QList<QColor> colours;
    for (QAbstractSeries* series : chart.series())
        colours.append(static_cast<QLineSeries*>(series)->color());
    return colours;
}

// The line a shown value label belongs to (by its colour), and the point of
// that line it stands straight over or under, if any.
struct LabelledPoint {
    int line = 0;
    std::optional<QPointF> point; // as drawn, in the chart's coordinates
    qreal value = 0;
};

inline LabelledPoint point_of(QChart& chart, const PointLabel& label, const QList<QColor>& colours)
{
    LabelledPoint found;
    found.line = nearest_series(label.colour, colours);
    auto* series = static_cast<QLineSeries*>(chart.series()[found.line]);
    for (const QPointF& point : series->points()) {
        const QPointF drawn = chart.mapToPosition(point, series);
        if (std::abs(drawn.x() - label.place.center().x()) < 1.5) {
            found.point = drawn;
            found.value = point.y();
        }
    }
    return found;
}

// The line other than the label's own (counted from 0) that is drawn
// between a label and the point it stands over or under, so that a reader
// would take the label for that line's; -1 when none is. A line through
// the point itself, where lines meet, is not between them.
inline int line_between(QChart& chart, const PointLabel& label, const LabelledPoint& labelled)
{
    if (!labelled.point)
        return -1;
    const QPointF at = *labelled.point;
    const qreal near = label.place.center().y() < at.y() ? label.place.bottom() : label.place.top();
    const QList<QAbstractSeries*> series = chart.series();
    for (int s = 0; s < series.size(); ++s) {
        auto* line = qobject_cast<QLineSeries*>(series[s]);
        if (s == labelled.line || !line || !line->isVisible())
            continue;
        const QList<QPointF> points = line->points();
        for (int i = 0; i + 1 < points.size(); ++i) {
            const QPointF from = chart.mapToPosition(points[i], line);
            const QPointF to = chart.mapToPosition(points[i + 1], line);
            if (at.x() < from.x() || at.x() > to.x())
                continue;
            const qreal y = from.x() == to.x()
                ? from.y()
                : from.y() + (to.y() - from.y()) * (at.x() - from.x()) / (to.x() - from.x());
            if (std::abs(y - at.y()) > 1 && std::min(near, at.y()) < y && y < std::max(near, at.y()))
                return s;
        }
    }
    return -1;
}

// Whether the straight segment from A to B runs through BOX.
inline bool runs_through(const QPointF& a, const QPointF& b, const QRectF& box)
{
    if (box.contains(a) || box.contains(b))
        return true;
    const QLineF segment(a, b);
    const QLineF edges[] = { { box.topLeft(), box.topRight() }, { box.topRight(), box.bottomRight() },
        { box.bottomRight(), box.bottomLeft() }, { box.bottomLeft(), box.topLeft() } };
    return std::any_of(std::begin(edges), std::end(edges),
        [&](const QLineF& edge) { return segment.intersects(edge, nullptr) == QLineF::BoundedIntersection; });
}

// The series (counted from 0) whose drawn line runs through BOX, or -1.
inline int line_through(QChart& chart, const QRectF& box)
{
    const QList<QAbstractSeries*> series = chart.series();
    for (int s = 0; s < series.size(); ++s) {
        auto* line = qobject_cast<QLineSeries*>(series[s]);
        if (!line || !line->isVisible())
            continue;
        const QList<QPointF> points = line->points();
        for (int i = 0; i + 1 < points.size(); ++i)
            if (runs_through(chart.mapToPosition(points[i], line), chart.mapToPosition(points[i + 1], line), box))
                return s;
    }
    return -1;
}

// Expects each shown value label whole inside the plot, clear of the
// others and with no line of the chart drawn through it; answers how many
// there are.
inline int expect_point_labels_readable(QChart& chart)
{
    const QList<PointLabel> labels = shown_point_labels(chart);
    for (int i = 0; i < labels.size(); ++i) {
        EXPECT_TRUE(chart.plotArea().contains(labels[i].place)) << "label " << labels[i].text.toStdString() << " is cut";
        for (int j = 0; j < i; ++j)
            EXPECT_FALSE(labels[i].place.intersects(labels[j].place))
                << "labels " << labels[j].text.toStdString() << " and " << labels[i].text.toStdString() << " overlap";
        EXPECT_EQ(line_through(chart, labels[i].place), -1)
            << "a line runs through label " << labels[i].text.toStdString();
    }
    return static_cast<int>(labels.size());
}

}
