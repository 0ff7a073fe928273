#pragma once

// The value labels a drawn line chart shows over its points, for tests
// that check the labels can be read: whole inside the plot, none over
// another, each in a colour that tells its series.

#include <gtest/gtest.h>

#include <QChart>
#include <QColor>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QList>
#include <QRectF>
#include <QString>

#include <cstdlib>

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

// Expects each shown value label whole inside the plot and clear of the
// others; answers how many there are.
inline int expect_point_labels_readable(QChart& chart)
{
    const QList<PointLabel> labels = shown_point_labels(chart);
    for (int i = 0; i < labels.size(); ++i) {
        EXPECT_TRUE(chart.plotArea().contains(labels[i].place)) << "label " << labels[i].text.toStdString() << " is cut";
        for (int j = 0; j < i; ++j)
            EXPECT_FALSE(labels[i].place.intersects(labels[j].place))
                << "labels " << labels[j].text.toStdString() << " and " << labels[i].text.toStdString() << " overlap";
    }
    return static_cast<int>(labels.size());
}

}
