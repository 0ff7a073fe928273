#pragma once

// Where a drawn line chart puts the value labels of its points, for tests
// that check the labels can be read: whole inside the plot, none over
// another.

#include <QChart>
#include <QFontMetricsF>
#include <QLineSeries>
#include <QList>
#include <QRectF>
#include <QVariant>

namespace keldor::testing {

// The places of the value labels the chart shows, in the chart's
// coordinates: each centred over its point, its baseline a little above it.
inline QList<QRectF> shown_point_labels(QChart& chart)
{
    QList<QRectF> labels;
    for (QAbstractSeries* series : chart.series()) {
        auto* line = qobject_cast<QLineSeries*>(series);
        if (!line || !line->pointLabelsVisible())
            continue;
        const QFontMetricsF metrics(line->pointLabelsFont());
        for (int i = 0; i < line->count(); ++i) {
            if (!line->pointConfiguration(i).value(QXYSeries::PointConfiguration::LabelVisibility, true).toBool())
                continue;
            const QPointF at = chart.mapToPosition(line->at(i), line);
            const qreal width = metrics.horizontalAdvance(QString::number(line->at(i).y()));
            labels.append(QRectF(at.x() - width / 2, at.y() - 2 - metrics.ascent(), width, metrics.height()));
        }
    }
    return labels;
}

// Expects each shown value label whole inside the plot and clear of the
// others; answers how many there are.
inline int expect_point_labels_readable(QChart& chart)
{
    const QList<QRectF> labels = shown_point_labels(chart);
    for (int i = 0; i < labels.size(); ++i) {
        EXPECT_TRUE(chart.plotArea().contains(labels[i])) << "label " << i << " is cut";
        for (int j = 0; j < i; ++j)
            EXPECT_FALSE(labels[i].intersects(labels[j])) << "labels " << j << " and " << i << " overlap";
    }
    return static_cast<int>(labels.size());
}

}
